#include "app/desktop/DesktopLoop.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace app {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Unpaced runs (tests) still draw a few times a second, so the window keeps showing the game.
constexpr double kKeepAliveSeconds = 0.25;

DriverOptions DriverOptionsOf(const Options& o) {
    DriverOptions d;
    d.mode = o.mode;
    d.tapPair =
        o.demo || o.shots.count("selected") || o.shots.count("line") || o.shots.count("hint");
    d.playToEnd = o.autoplay || o.shots.count("final") || o.shots.count("record");
    if (o.shots.count("menu_later")) d.menuSeconds = 4.8f;
    return d;
}

double Milliseconds(std::chrono::steady_clock::time_point a,
                    std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

DesktopLoop::DesktopLoop(eng::Engine& engine, desk::GlfwWindow& window, gl::GlRenderer& renderer,
                         const Options& options, LoopObserver* observer)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      opt_(options),
      observer_(observer),
      driver_(engine, DriverOptionsOf(options)),
      clock_(desk::GlfwWindow::now()),
      shotsLeft_(options.shots),
      lastDrawn_(-kKeepAliveSeconds) {}

int DesktopLoop::run() {
    if (observer_) observer_->windowOpened(window_.nativeId());
    while (pass()) {
    }
    for (auto& [moment, file] : shotsLeft_) {
        std::fprintf(stderr, "twinpath: moment %s never came\n", moment.c_str());
        status_ = 1;
    }
    return status_;
}

bool DesktopLoop::pass() {
    window_.pollEvents();
    if (window_.closeRequested()) return false;
    const double now = desk::GlfwWindow::now();
    float dt = clock_.advance(now);
    if (window_.iconified()) {
        // Game time stands still while the window is minimised.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        clock_.resume(desk::GlfwWindow::now());
        return true;
    }
    if (opt_.fixedDt) dt = *opt_.fixedDt;
    if (observer_) observer_->beforeFrame();
    driver_.beforeFrame(dt);

    const auto t0 = Clock::now();
    engine_.frame(dt);
    if (engine_.quitRequested()) return false;
    const int w = window_.framebufferWidth(), h = window_.framebufferHeight();
    std::set<std::string> moments = driver_.takeMoments();
    moments.insert("f" + std::to_string(frames_ + 1));  // frame numbers count as moments too
    const bool drawn = wantsDrawing(now, moments);
    if (drawn) lastDrawn_ = now;
    const auto tUpdated = Clock::now();
    if (drawn) renderer_.build(engine_);
    const auto tBuilt = Clock::now();
    if (drawn) renderer_.submit(w, h);
    const auto t1 = Clock::now();

    takeShots(moments, w, h);
    if (measuring_) measureFrame(t0, tUpdated, tBuilt, t1);
    ++frames_;
    const bool lastFrame = opt_.frames > 0 && frames_ >= opt_.frames;
    if (lastFrame && !opt_.screenshot.empty() && !renderer_.screenshot(opt_.screenshot, w, h))
        status_ = 1;
    if (drawn) window_.swap();
    if (measuring_ && !measureYardstick(w, h)) return false;
    if (lastFrame) return false;
    if (opt_.exitAfterShots && !opt_.shots.empty() && shotsLeft_.empty()) return false;
    pace(now);
    return true;
}

bool DesktopLoop::wantsDrawing(double now, const std::set<std::string>& moments) const {
    // A scene built at the end of this frame is drawn once its behaviours have set it up.
    if (!engine_.sceneStarted()) return false;
    // Unpaced runs draw a frame only when a picture is due: the game runs every frame either way.
    if (!opt_.fast || measuring_) return true;
    if (now - lastDrawn_ >= kKeepAliveSeconds) return true;
    if (opt_.frames > 0 && frames_ + 1 >= opt_.frames) return true;
    return std::any_of(moments.begin(), moments.end(),
                       [&](const std::string& m) { return shotsLeft_.count(m) != 0; });
}

void DesktopLoop::takeShots(const std::set<std::string>& moments, int w, int h) {
    for (const std::string& m : moments) {
        if (m == "play" && opt_.measure) measuring_ = true;
        auto it = shotsLeft_.find(m);
        if (it == shotsLeft_.end()) continue;
        if (!renderer_.screenshot(it->second, w, h)) status_ = 1;
        if (observer_) observer_->shotWritten(m);
        std::printf("shot %s %s %d %d\n", m.c_str(), it->second.c_str(), w, h);
        std::fflush(stdout);
        shotsLeft_.erase(it);
    }
}

void DesktopLoop::measureFrame(Clock::time_point start, Clock::time_point updated,
                               Clock::time_point built, Clock::time_point end) {
    measure_.add({Milliseconds(start, end), Milliseconds(start, updated),
                  Milliseconds(updated, built), Milliseconds(built, end)},
                 renderer_.drawCalls());
}

bool DesktopLoop::measureYardstick(int w, int h) {
    // The yardstick: the same quads, drawn again from what the GPU already holds. One after
    // each measured frame, so that both series see the same state of a shared machine.
    if (measure_.warmingUp()) return true;
    const auto t0 = Clock::now();
    renderer_.submit(w, h, false);
    measure_.addYardstick(Milliseconds(t0, Clock::now()));
    window_.swap();
    if (!measure_.done()) return true;
    measure_.print();
    return false;
}

void DesktopLoop::pace(double frameStart) const {
    if (opt_.fast) return;
    const double left = frameStart + kFrameSeconds - desk::GlfwWindow::now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace app
