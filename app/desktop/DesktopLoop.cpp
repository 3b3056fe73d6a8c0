#include "app/desktop/DesktopLoop.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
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
    d.playToEnd = o.autoplay || o.games > 0 || o.shots.count("final") || o.shots.count("record");
    d.games = o.games;
    d.cursor = o.shots.count("cursor") != 0;
    d.pause = o.shots.count("paused") != 0;
    d.tapPair = d.tapPair || d.pause;
    if (o.shots.count("menu_later")) d.menuSeconds = 4.8f;
    d.showHelp = o.shots.count("help") != 0;
    return d;
}

double Milliseconds(std::chrono::steady_clock::time_point a,
                    std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

std::vector<DesktopLoop::Shot> DesktopLoop::ShotsOf(const Options& options) {
    std::vector<Shot> shots;
    for (const auto& [moment, file] : options.shots)
        shots.push_back({moment, file, MomentNamed(moment), FrameOfShot(moment)});
    return shots;
}

DesktopLoop::DesktopLoop(eng::Engine& engine, LoopWindow& window, LoopRenderer& renderer,
                         const Options& options, LoopObserver* observer)
    : engine_(engine),
      window_(window),
      renderer_(renderer),
      opt_(options),
      observer_(observer),
      driver_(engine, DriverOptionsOf(options)),
      clock_(window.now()),
      shotsLeft_(ShotsOf(options)),
      lastDrawn_(-kKeepAliveSeconds) {}

int DesktopLoop::run() {
    if (observer_) observer_->windowOpened(window_.nativeId());
    while (pass()) {
    }
    for (const Shot& shot : shotsLeft_) {
        std::fprintf(stderr, "twinpath: moment %s never came\n", shot.moment.c_str());
        status_ = 1;
    }
    return status_;
}

bool DesktopLoop::pass() {
    window_.pollEvents();
    if (window_.closeRequested()) return false;
    const double now = window_.now();
    float dt = static_cast<float>(clock_.advance(now));
    if (window_.iconified()) {
        // Game time stands still while the window is minimised.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        clock_.resume(window_.now());
        return true;
    }
    if (opt_.fixedDt) dt = *opt_.fixedDt;
    if (observer_) observer_->beforeFrame();
    driver_.beforeFrame(dt);
    if (const int games = driver_.gamesFinished(); games != gamesFinished_) {
        gamesFinished_ = games;
        if (observer_) observer_->gameFinished(games);
    }

    const auto t0 = Clock::now();
    const double cpu0 = measuring_ ? Measure::ProcessMs() : -1;
    engine_.frame(dt);
    if (engine_.quitRequested()) return false;
    const int w = window_.framebufferWidth(), h = window_.framebufferHeight();
    const Moments moments = driver_.takeMoments();
    const bool mayDraw = wantsDrawing(now, moments);
    const bool lastFrame = isLastFrame();
    // A screenshot reads the frame just drawn, so a frame with one is drawn whatever changed.
    const bool shot = (lastFrame && !opt_.screenshot.empty()) ||
                      std::any_of(shotsLeft_.begin(), shotsLeft_.end(),
                                  [&](const Shot& s) { return due(s, moments); });
    const auto tUpdated = Clock::now();
    if (mayDraw) renderer_.build(engine_);
    const auto tBuilt = Clock::now();
    // A frame that would show nothing new is not drawn: the window keeps showing the last one.
    const bool lost = window_.takeRefresh();
    const bool drawn = mayDraw && (lost || shot || renderer_.needsDrawing(w, h));
    if (drawn) {
        lastDrawn_ = now;
        renderer_.submit(w, h, true);
    }
    const auto t1 = Clock::now();

    takeShots(moments, w, h);
    if (measuring_) measureFrame(t0, tUpdated, tBuilt, t1);
    ++frames_;
    if (lastFrame && !opt_.screenshot.empty() && !renderer_.screenshot(opt_.screenshot, w, h))
        status_ = 1;
    if (drawn) window_.swap();
    if (measuring_ && !measureYardstick(w, h, cpu0 >= 0 ? Measure::ProcessMs() - cpu0 : -1, drawn))
        return false;
    if (lastFrame) return false;
    if (opt_.exitAfterShots && !opt_.shots.empty() && shotsLeft_.empty()) return false;
    pace(now);
    return true;
}

bool DesktopLoop::isLastFrame() const {
    // The frame count asked for, or the last game's final panel seen for its moment.
    return (opt_.frames > 0 && frames_ + 1 >= opt_.frames) ||
           (opt_.games > 0 && gamesFinished_ >= opt_.games);
}

bool DesktopLoop::due(const Shot& shot, Moments moments) const {
    // Frame numbers count as moments too.
    return shot.named ? moments.has(*shot.named) : shot.frame == frames_ + 1;
}

bool DesktopLoop::wantsDrawing(double now, Moments moments) const {
    // A scene built at the end of this frame is drawn once its behaviours have set it up.
    if (!engine_.sceneStarted()) return false;
    // Unpaced runs draw a frame only when a picture is due: the game runs every frame either way.
    // The moments of the first game (the menu, the board, the final panel) are drawn too, so
    // the window has shown every screen of a game, whatever the machine's speed.
    if (!opt_.fast || measuring_) return true;
    if (now - lastDrawn_ >= kKeepAliveSeconds || !moments.empty()) return true;
    if (isLastFrame()) return true;
    return std::any_of(shotsLeft_.begin(), shotsLeft_.end(),
                       [&](const Shot& shot) { return due(shot, moments); });
}

void DesktopLoop::takeShots(Moments moments, int w, int h) {
    if (opt_.measure && moments.has(Moment::Play)) measuring_ = true;
    for (auto it = shotsLeft_.begin(); it != shotsLeft_.end();) {
        if (!due(*it, moments)) {
            ++it;
            continue;
        }
        if (!renderer_.screenshot(it->file, w, h)) status_ = 1;
        if (observer_) observer_->shotWritten(it->moment);
        std::printf("shot %s %s %d %d\n", it->moment.c_str(), it->file.c_str(), w, h);
        std::fflush(stdout);
        it = shotsLeft_.erase(it);
    }
}

void DesktopLoop::measureFrame(Clock::time_point start, Clock::time_point updated,
                               Clock::time_point built, Clock::time_point end) {
    measure_.add({Milliseconds(start, end), Milliseconds(start, updated),
                  Milliseconds(updated, built), Milliseconds(built, end)},
                 renderer_.drawCalls());
}

bool DesktopLoop::measureYardstick(int w, int h, double frameCpuMs, bool drawn) {
    // The yardstick: the same quads, drawn again from what the GPU already holds. One after
    // each measured frame, so that both series see the same state of a shared machine.
    if (measure_.warmingUp()) return true;
    const double cpu0 = Measure::ProcessMs();
    const auto t0 = Clock::now();
    renderer_.submit(w, h, false);
    measure_.addYardstick(Milliseconds(t0, Clock::now()));
    window_.swap();
    if (frameCpuMs >= 0) measure_.addProcess(frameCpuMs, Measure::ProcessMs() - cpu0, drawn);
    if (!measure_.done()) return true;
    measure_.print();
    return false;
}

void DesktopLoop::pace(double frameStart) const {
    if (opt_.fast) return;
    const double left = frameStart + kFrameSeconds - window_.now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace app
