/*
 * Boots the whole app on a headless engine and plays it frame by frame. The constructor wires the
 * log, the preferences store and the simulated ads before booting, then attaches the autoplayer.
 * From there startGame goes through the menu to the play scene, and playUntil lets the autoplayer
 * act ahead of each frame. Log lines gather in the timeline with their game time, for timeOf to
 * search.
 */
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/core/MemoryPrefs.h"
#include "platform/system/FilePrefs.h"
#include "scenes/Boot.h"

namespace gametest {

TempDir::TempDir() {
    // The process id keeps parallel test programs apart, the counter keeps folders within one
    // program apart, even across threads.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    path_ =
        (base / ("twinpath-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
            .string();
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which would end the program from a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

Game::Game(const GameOptions& o) {
    eng::HeadlessConfig cfg;
    cfg.seed = o.seed;
    cfg.frameTime = o.frameTime;
    cfg.width = o.width;
    cfg.height = o.height;
    cfg.language = o.language;
    cfg.shuffleSeed = o.shuffleSeed;
    cfg.startTime = o.startTime;
    cfg.vibration = o.vibration;
    cfg.reducedMotion = o.reducedMotion;
    app_ = std::make_unique<eng::HeadlessApp>(cfg);
    eng::Engine& e = app_->engine();
    // Set before the boot so that its lines are recorded as well. The sink keeps this, so a Game
    // must stay at the address where it was built.
    e.log().sink = [this, &e](eng::LogLevel, const std::string& l) {
        timeline.push_back({e.time(), l});
    };
    GameServices services;
    // A store from prefsStore wins over prefsFile; with neither, prefs stays null here.
    if (o.prefsStore)
        services.prefs = o.prefsStore();
    else if (!o.prefsFile.empty())
        services.prefs = std::make_unique<eng::FilePrefs>(
            o.prefsFile, [&e](const std::string& l) { e.log().warn(l); });
    // Runs before the boot, so the game finds these values as if an earlier run had saved them. It
    // needs a store to write to, hence the one in memory.
    if (o.stored) {
        if (!services.prefs) services.prefs = std::make_unique<eng::MemoryPrefs>();
        o.stored(*services.prefs);
    }
    auto ads = std::make_unique<eng::SimulatedAdClient>(e, o.ads);
    // Ownership moves on to the services below, so the plain pointer for ads() is taken first.
    ads_ = ads.get();
    services.ads = std::move(ads);
    BootGame(e, std::move(services), "Start",
             o.templatesLater ? Templates::Later : Templates::AtBoot);
    player_ = std::make_unique<autoplay::AutoPlayer>(e);
}

bool Game::runUntilScene(const std::string& name, int maxFrames) {
    if (engine().sceneName() == name) return true;
    return app_->runUntil([&] { return engine().sceneName() == name; }, maxFrames);
}

bool Game::playUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested after each frame, so at least one frame runs even if it already
    // holds, unless the app has quit or maxFrames is 0.
    for (int i = 0; i < maxFrames && !app_->quit(); ++i) {
        player_->beforeFrame(app_->frameTime());
        app_->step();
        if (done()) return true;
    }
    return false;
}

bool Game::pressUi(const std::string& path) {
    if (!player_->tapUi(path)) return false;
    app_->step();
    return true;
}

bool Game::startGame(int mode) {
    if (!runUntilScene("Menu")) return false;
    // The menu's first frame must have run before its buttons do anything.
    app_->step(2);
    MenuScript* m = menu();
    if (!m) return false;
    app_->runUntil([&] { return m->keyBusyTime() <= 0; }, 600);
    if (!pressUi(mode == 1 ? "MenuGroup/Canvas/PbHard" : "MenuGroup/Canvas/PbEasy")) return false;
    return runUntilScene("MainGame", 5);
}

double Game::timeOf(const std::string& line, size_t from) const {
    for (size_t i = from; i < timeline.size(); ++i)
        if (timeline[i].line == line) return timeline[i].time;
    return -1;
}

bool Game::playToFinalPanel(int maxFrames) {
    // play() is null while no PlayScript exists, so it is tested before the type is read.
    return playUntil([&] { return play() && play()->gameOverType() == 2900; }, maxFrames);
}

bool Game::playWholeGame(int mode) {
    return startGame(mode) && playToFinalPanel();
}

std::string Game::label(const std::string& path) const {
    eng::GameObject* o = app_->engine().find(path);
    auto* t = o ? o->getComponent<eng::UiText>() : nullptr;
    return t ? t->text : "<missing>";
}

}  // namespace gametest
