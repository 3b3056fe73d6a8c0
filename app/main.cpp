// The desktop program: the game in a GLFW window, drawn with OpenGL ES, heard through OpenAL,
// with its preferences in a file under the user's data folder.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <thread>
#include <vector>

#include "app/GameDriver.h"
#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/ads/SimulatedAdClient.h"
#include "platform/desktop/GlfwWindow.h"
#include "platform/desktop/OpenAlAudio.h"
#include "platform/gl/GlRenderer.h"
#include "platform/system/FilePrefs.h"
#include "platform/system/Locale.h"
#include "scenes/Scenes.h"

#ifndef TP_DEFAULT_ASSET_DIR
#define TP_DEFAULT_ASSET_DIR "assets"
#endif

namespace {

// The option wins, then the environment variable, then the built-in folder. A variable that is set
// but empty counts as unset.
std::string AssetDir(const app::Options& o) {
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("TWINPATH_ASSETS"); env && *env) return env;
    return TP_DEFAULT_ASSET_DIR;
}

eng::Date Today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so a tm_year of 124 and a tm_mon of 0 become
    // 2024 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

double PeakMemoryMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Figures of the measuring run: CPU per frame (update plus building and submitting the draw
// lists, and each of the three apart) and draw calls, over frames of the board in play.
struct Measure {
    static constexpr int kWarmup = 30, kFrames = 300;
    struct Frame {
        double total, update, build, submit;
    };
    int seen = 0;
    std::vector<Frame> frames;
    std::vector<int> calls;
    bool done() const { return static_cast<int>(frames.size()) >= kFrames; }
    void add(Frame f, int drawCalls) {
        // The first 30 frames are counted but not kept, so a full run takes 330 calls. This also
        // drops the frame on which measuring starts, which may not have been drawn.
        if (++seen <= kWarmup) return;
        frames.push_back(f);
        calls.push_back(drawCalls);
    }
    // Sorts a copy of one timing, picked by member pointer, and takes the value at index size * q
    // without interpolating: 300 frames and q = 0.5 give index 150. The min keeps q = 1 on the
    // last element, and no frames give 0.
    double quantile(double Frame::*part, double q) const {
        std::vector<double> v;
        for (const Frame& f : frames)
            v.push_back(f.*part);
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
    }
    void print() const {
        int maxCalls = calls.empty() ? 0 : *std::max_element(calls.begin(), calls.end());
        std::printf(
            "measure frames=%zu cpu_ms_median=%.3f cpu_ms_p95=%.3f update_ms_median=%.3f "
            "build_ms_median=%.3f submit_ms_median=%.3f draw_calls_max=%d peak_memory_mb=%.1f\n",
            frames.size(), quantile(&Frame::total, 0.5), quantile(&Frame::total, 0.95),
            quantile(&Frame::update, 0.5), quantile(&Frame::build, 0.5),
            quantile(&Frame::submit, 0.5), maxCalls, PeakMemoryMb());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = app::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    const app::Options& opt = *parsed;
    const std::string assets = AssetDir(opt);

    eng::Engine engine;
    if (opt.logToStderr)
        engine.log().sink = [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); };
    // Without a seed option the clock's whole seconds are used, so two runs started within the
    // same second get the same seed.
    engine.random().reseed(opt.seed ? *opt.seed
                                    : static_cast<unsigned long long>(std::time(nullptr)));
    engine.system().language = eng::SystemLanguageName();
    engine.system().date = Today();
    engine.setPrefs(std::make_unique<eng::FilePrefs>(
        eng::FilePrefs::DefaultPath(), [&engine](const std::string& l) { engine.log(l); }));

    desk::GlfwWindow window(engine);
    desk::GlfwWindow::Options wo;
    wo.width = opt.width;
    wo.height = opt.height;
    if (!window.open(wo)) {
        std::fprintf(
            stderr,
            "twinpath: cannot open a window (is there a display? try: xvfb-run -a twinpath)\n");
        return 1;
    }
    // Declared after the window, so it is destroyed first, while the window still exists. The
    // engine, declared before both, outlives them.
    gl::GlRenderer renderer(assets, [&engine](const std::string& l) { engine.log(l); });
    if (!renderer.ok()) return 1;
    engine.setAudio(std::make_unique<desk::OpenAlAudio>(
        assets, [&engine](const std::string& l) { engine.log(l); }));
    engine.setAds(std::make_unique<eng::SimulatedAdClient>(engine));

    // Scenes have to be registered before the name is checked. An unknown scene ends with 2, like
    // a bad option, while a window or renderer that fails gives 1.
    RegisterEverything(engine);
    if (!engine.hasScene(opt.scene)) {
        std::fprintf(stderr, "twinpath: no scene named %s\n", opt.scene.c_str());
        return 2;
    }
    engine.loadSceneNow(opt.scene);

    app::DriverOptions dopt;
    dopt.mode = opt.mode;
    // Some pictures need the driver to act: asking for "line" turns on pair tapping even without
    // the demo option, as "final" turns on playing to the end.
    dopt.tapPair = opt.demo || opt.shots.count("selected") || opt.shots.count("line") ||
                   opt.shots.count("hint");
    dopt.playToEnd = opt.autoplay || opt.shots.count("final");
    dopt.testHook = opt.testHook;
    app::GameDriver driver(engine, dopt);
    if (opt.testHook) {
        std::printf("window %lu\n", window.nativeId());
        std::fflush(stdout);
    }

    // A working copy from which pictures are struck off. opt.shots stays whole, so an empty copy
    // can be told from a run that asked for none.
    std::map<std::string, std::string> shotsLeft = opt.shots;
    Measure measure;
    bool measuring = false;
    const double frameSeconds = 1.0 / 60.0;
    double last = desk::GlfwWindow::now();
    constexpr double kKeepAliveSeconds = 0.25;
    // One interval in the past, so the keep-alive test already holds on the first frame for a
    // clock reading of 0 or more.
    double lastDrawn = -kKeepAliveSeconds;
    int frames = 0;
    int status = 0;
    while (true) {
        window.pollEvents();
        if (window.closeRequested()) break;
        double now = desk::GlfwWindow::now();
        // A stall counts as at most 0.1 s of play: a gap of 3 s gives 0.1. A fixed frame time
        // replaces this value afterwards, unclamped.
        float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.1));
        last = now;
        if (window.iconified()) {
            // Game time stands still while the window is minimised.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Restarting the interval here keeps the sleep out of the next dt.
            last = desk::GlfwWindow::now();
            continue;
        }
        if (opt.fixedDt) dt = *opt.fixedDt;
        driver.beforeFrame(dt);

        auto t0 = std::chrono::steady_clock::now();
        engine.frame(dt);
        if (engine.quitRequested()) break;
        int w = window.framebufferWidth(), h = window.framebufferHeight();
        // Collected after the engine's frame but before drawing, so a picture due now forces this
        // very frame to be drawn.
        std::set<std::string> moments = driver.takeMoments();
        moments.insert("f" + std::to_string(frames + 1));  // frame numbers count as moments too
        bool wanted = std::any_of(moments.begin(), moments.end(),
                                  [&](const std::string& m) { return shotsLeft.count(m) != 0; });
        // Unpaced runs (tests) draw a frame only when a picture is due, and a few times a second
        // so the window keeps showing the game: the game itself runs every frame either way.
        bool keepAlive = now - lastDrawn >= kKeepAliveSeconds;
        // The limit is tested with frames + 1 because the counter goes up only after drawing. This
        // clause makes sure the last frame is drawn for the final screenshot.
        bool drawn = !opt.fast || wanted || measuring || keepAlive ||
                     (opt.frames > 0 && frames + 1 >= opt.frames);
        if (drawn) lastDrawn = now;
        auto tUpdated = std::chrono::steady_clock::now();
        if (drawn) renderer.build(engine);
        auto tBuilt = std::chrono::steady_clock::now();
        if (drawn) renderer.submit(w, h);
        auto t1 = std::chrono::steady_clock::now();

        for (const std::string& m : moments) {
            // Once on, measuring stays on, and from the next frame it forces drawing even in
            // unpaced runs.
            if (m == "play" && opt.measure) measuring = true;
            auto it = shotsLeft.find(m);
            if (it == shotsLeft.end()) continue;
            // A failed picture sets the exit status but is still struck off, so it is neither
            // tried again nor reported below as a moment that never came.
            if (!renderer.screenshot(it->second, w, h)) status = 1;
            if (opt.testHook) driver.printLayout(m);
            std::printf("shot %s %s %d %d\n", m.c_str(), it->second.c_str(), w, h);
            std::fflush(stdout);
            shotsLeft.erase(it);
        }
        if (measuring) {
            auto ms = [](auto a, auto b) {
                return std::chrono::duration<double, std::milli>(b - a).count();
            };
            // The driver's work before the frame precedes t0, and screenshots, swap and pacing
            // sleep follow t1, so none of them is in these figures.
            measure.add({ms(t0, t1), ms(t0, tUpdated), ms(tUpdated, tBuilt), ms(tBuilt, t1)},
                        renderer.drawCalls());
            if (measure.done()) {
                measure.print();
                break;
            }
        }
        ++frames;
        bool lastFrame = opt.frames > 0 && frames >= opt.frames;
        if (lastFrame && !opt.screenshot.empty() && !renderer.screenshot(opt.screenshot, w, h))
            status = 1;
        // Swapped only after the screenshots, since a swap may leave the back buffer's contents
        // undefined.
        if (drawn) window.swap();
        if (lastFrame) break;
        if (opt.exitAfterShots && !opt.shots.empty() && shotsLeft.empty()) break;
        if (!opt.fast) {
            // Aims at 1/60 s from this frame's start: 5 ms of work leaves about 11.7 ms to sleep.
            // A late frame skips the sleep, and its delay is not made up later.
            double next = now + frameSeconds;
            double left = next - desk::GlfwWindow::now();
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    // Every break out of the loop arrives here, so the quit steps run whether the window was
    // closed, the game quit or a limit was reached.
    engine.runQuitSteps();
    if (!shotsLeft.empty()) {
        for (auto& [m, f] : shotsLeft)
            std::fprintf(stderr, "twinpath: moment %s never came\n", m.c_str());
        status = 1;
    }
    return status;
}
