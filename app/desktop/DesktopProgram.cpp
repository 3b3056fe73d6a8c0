/*
 * Turns a command line into a running desktop game and an exit status. Options and assets are
 * checked first, then the engine, window and renderer are built in that order, the game is booted
 * with its services, and the loop runs until it ends. The loop sees the window and renderer only
 * through two thin adapters that forward each call. Nearly everything lives as a local of one
 * function, so declaration order decides what outlives what.
 */
#include "app/desktop/DesktopProgram.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/common/ProgramClock.h"
#include "app/desktop/AssetCheck.h"
#include "app/desktop/AssetFolder.h"
#include "app/desktop/DesktopLoop.h"
#include "app/desktop/Options.h"
#include "platform/Engine.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/SimulatedAdClient.h"
#include "platform/audio/OpenAlAudio.h"
#include "platform/desktop/GlfwWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/system/FilePrefs.h"
#include "platform/system/Locale.h"
#include "scenes/Boot.h"

namespace {

// The asset folder, or empty (with the reason on standard error) when none can be named.
std::string AssetDir(const app::Options& o) {
    // getenv may return null, which AssetFolder treats as not set.
    const std::string dir = app::AssetFolder(o.assets, std::getenv("TWINPATH_ASSETS"),
                                             app::RunningProgram(), TP_DATA_FROM_PROGRAM);
    if (dir.empty())
        std::fprintf(stderr,
                     "twinpath: cannot tell which folder the program lies in, to find its data "
                     "there (give the asset folder with --assets DIR or TWINPATH_ASSETS)\n");
    return dir;
}

// Warnings and errors go to standard error; diagnostic lines only when asked for.
void ShowLog(eng::Engine& engine, const app::Options& o) {
    if (!o.logToStderr) return;
    // Copied by value, because the sink is called long after this function and its options
    // reference are gone.
    const bool diagnostics = o.logDiagnostics;
    engine.log().sink = [diagnostics](eng::LogLevel level, const std::string& line) {
        if (level != eng::LogLevel::Diagnostic || diagnostics)
            std::fprintf(stderr, "%s\n", line.c_str());
    };
}

void DescribeSystem(eng::Engine& engine, const app::Options& o) {
    // A given seed makes the random sequence repeatable; otherwise the clock's seconds are used,
    // so two starts within one second share a seed.
    engine.random().reseed(o.seed ? *o.seed : static_cast<unsigned long long>(std::time(nullptr)));
    engine.system().language = eng::SystemLanguageName();
    engine.system().date = app::Today();
}

// The callbacks hold the engine by reference, so it must outlive whichever service keeps one.
GameServices DesktopServices(eng::Engine& engine, const std::string& assets) {
    auto warn = [&engine](const std::string& line) { engine.log().warn(line); };
    auto note = [&engine](const std::string& line) { engine.log().write(line); };
    GameServices s;
    s.prefs = eng::FilePrefs::OpenDefault(warn, note);
    s.audio = std::make_unique<eng::OpenAlAudio>(assets, warn);
    s.ads = std::make_unique<eng::SimulatedAdClient>(engine);
    s.adSettings = eng::LoadAdSettings(warn);
    return s;
}

// The loop's window and renderer: the GLFW window and the OpenGL renderer.
class GlfwLoopWindow final : public app::LoopWindow {
  public:
    // Borrows the window, which the caller must keep alive as long as this adapter.
    explicit GlfwLoopWindow(desk::GlfwWindow& window) : window_(window) {}
    void pollEvents() override { window_.pollEvents(); }
    bool closeRequested() const override { return window_.closeRequested(); }
    bool iconified() const override { return window_.iconified(); }
    int framebufferWidth() const override { return window_.framebufferWidth(); }
    int framebufferHeight() const override { return window_.framebufferHeight(); }
    void swap() override { window_.swap(); }
    bool takeRefresh() override { return window_.takeRefresh(); }
    unsigned long nativeId() const override { return window_.nativeId(); }
    double now() const override { return desk::GlfwWindow::now(); }

  private:
    desk::GlfwWindow& window_;
};

class GlLoopRenderer final : public app::LoopRenderer {
  public:
    explicit GlLoopRenderer(gl::GlRenderer& renderer) : renderer_(renderer) {}
    void build(eng::Engine& engine) override { renderer_.build(engine); }
    bool needsDrawing(int width, int height) const override {
        return renderer_.needsDrawing(width, height);
    }
    void submit(int width, int height, bool send) override {
        renderer_.submit(width, height, send);
    }
    // Turns the renderer's error text into a yes or no: an empty text is success. On false the
    // loop goes on, but its exit status becomes 1.
    bool screenshot(const std::string& path, int width, int height) override {
        const std::string error = renderer_.screenshot(path, width, height);
        if (error.empty()) return true;
        std::fprintf(stderr, "twinpath: could not write the picture %s (%s)\n", path.c_str(),
                     error.c_str());
        return false;
    }
    int drawCalls() const override { return renderer_.drawCalls(); }

  private:
    gl::GlRenderer& renderer_;
};

}  // namespace

namespace app {

// Returns 2 for bad options or an unknown scene, 1 when the assets, window or renderer fail, 0
// after help or version, and otherwise the loop's own status.
int RunDesktopProgram(int argc, char** argv, const ObserverFactory& makeObserver) {
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "twinpath: %s\n(twinpath --help lists the options)\n", error.c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (parsed->version) {
        std::fputs("twinpath " TP_VERSION "\n", stdout);
        return 0;
    }
    // The loop keeps a reference to these options, so parsed has to stay alive until it has
    // finished.
    const Options& opt = *parsed;
    const std::string assets = AssetDir(opt);
    // Checked before anything is opened, so an incomplete folder ends in a message rather than a
    // window. AssetDir has already explained an empty name.
    if (assets.empty() || !CheckAssetFolder(assets)) return 1;

    eng::Engine engine;
    // Comes before the window, renderer and services, so that the warnings they log while being
    // set up are already shown.
    ShowLog(engine, opt);
    DescribeSystem(engine, opt);

    desk::GlfwWindow window(engine);
    desk::GlfwWindow::Options windowOptions;
    windowOptions.width = opt.width;
    windowOptions.height = opt.height;
    windowOptions.windowClass = TP_APP_ID;
    if (!window.open(windowOptions)) {
        std::fprintf(
            stderr,
            "twinpath: cannot open a window (is there a display? try: xvfb-run -a twinpath)\n");
        return 1;
    }
    // OpenGL needs a current context, so the window is opened first. Being declared later, the
    // renderer is also destroyed before the window and the engine.
    gl::GlRenderer renderer(assets, [&engine](const std::string& l) { engine.log().warn(l); });
    if (!renderer.ok()) return 1;

    if (!BootGame(engine, DesktopServices(engine, assets), opt.scene)) {
        std::fprintf(stderr, "twinpath: no scene named %s\n", opt.scene.c_str());
        return 2;
    }
    // An empty factory gives no observer, which the loop accepts. The pointer stays owned here and
    // the loop only borrows it.
    std::unique_ptr<LoopObserver> observer = makeObserver ? makeObserver(engine) : nullptr;
    GlfwLoopWindow loopWindow(window);
    GlLoopRenderer loopRenderer(renderer);
    // The loop is a temporary, gone by the end of this statement, so the quit steps run after its
    // driver is destroyed but while the engine, window and renderer still exist.
    int status = DesktopLoop(engine, loopWindow, loopRenderer, opt, observer.get()).run();
    engine.runQuitSteps();
    return status;
}

}  // namespace app
