#include "app/desktop/Options.h"

#include <cstdlib>

namespace app {

const char* Usage() {
    return "usage: twinpath [--width W] [--height H] [--scene NAME] [--frames N] [--fixed-dt [S]]\n"
           "                [--fast] [--screenshot FILE] [--shot MOMENT=FILE]... "
           "[--exit-after-shots]\n"
           "                [--play easy|hard] [--demo] [--autoplay] [--test-hook] [--measure]\n"
           "                [--assets DIR] [--seed N] [--quiet] [--log]\n"
           "moments: menu play selected line hint final, or fN for frame N\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    auto number = [&](int& i, double& out) {
        if (i + 1 >= argc) return false;
        char* end = nullptr;
        out = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end) return false;
        ++i;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        double v = 0;
        auto need = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (a == "--width" || a == "--height" || a == "--frames") {
            if (!number(i, v) || v < 0 || v > 100000) {
                error = a + " needs a number";
                return std::nullopt;
            }
            (a == "--width"    ? o.width
             : a == "--height" ? o.height
                               : o.frames) = static_cast<int>(v);
        } else if (a == "--fixed-dt") {
            o.fixedDt = 1.0f / 60.0f;
            if (i + 1 < argc && argv[i + 1][0] != '-' && number(i, v) && v > 0 && v <= 0.1)
                o.fixedDt = static_cast<float>(v);
        } else if (a == "--seed") {
            if (!number(i, v) || v < 0) {
                error = "--seed needs a number";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned long long>(v);
        } else if (a == "--scene" || a == "--screenshot" || a == "--assets" || a == "--play" ||
                   a == "--shot") {
            auto val = need();
            if (!val) {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (a == "--scene") o.scene = *val;
            if (a == "--screenshot") o.screenshot = *val;
            if (a == "--assets") o.assets = *val;
            if (a == "--play") {
                if (*val != "easy" && *val != "hard") {
                    error = "--play takes easy or hard";
                    return std::nullopt;
                }
                o.mode = *val == "easy" ? 0 : 1;
            }
            if (a == "--shot") {
                auto eq = val->find('=');
                if (eq == std::string::npos || eq == 0 || eq + 1 == val->size()) {
                    error = "--shot takes MOMENT=FILE";
                    return std::nullopt;
                }
                o.shots[val->substr(0, eq)] = val->substr(eq + 1);
            }
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--exit-after-shots") {
            o.exitAfterShots = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--test-hook") {
            o.testHook = true;
        } else if (a == "--measure") {
            o.measure = true;
        } else if (a == "--quiet") {
            o.logToStderr = false;
        } else if (a == "--log") {
            o.logDiagnostics = true;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.width < 64 || o.height < 64) {
        error = "the window must be at least 64 x 64";
        return std::nullopt;
    }
    if (o.measure && o.mode < 0) o.mode = 1;
    return o;
}

}  // namespace app
