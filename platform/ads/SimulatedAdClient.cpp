/*
 * Plays the part of an ad network inside the engine: ads load after a delay, appear as plain
 * placeholders and fire their events to the game. The client and its ads share a Registry with the
 * engine, the settings, the list of living ads and the history; an ad enters the list when
 * constructed and leaves it when destroyed. Loading only starts a countdown, and the client's
 * tick() moves everything on: first its own initialization, then each ad's load timer and open
 * cover. Load results, closing and rewards are thus reported from a tick, while opening is
 * reported from within show().
 */
#include "platform/ads/SimulatedAdClient.h"

#include <algorithm>

#include "platform/Engine.h"

namespace eng {

namespace {

constexpr Color kBannerBack{0.95f, 0.85f, 0.25f, 1};
constexpr Color kCoverBack{0.08f, 0.08f, 0.1f, 0.94f};
constexpr Color kLabel{0.1f, 0.1f, 0.1f, 1};
constexpr Color kCoverLabel{1, 1, 1, 1};

void Fire(const std::function<void()>& fn) {
    if (fn) fn();
}

// Removes a placeholder at the start of the next frame. Used from destructors, which may run
// while the engine itself is tearing its objects down: queued work never runs then.
void DropLater(Engine* e, ObjRef obj) {
    if (!e || !obj) return;
    // The reference is tested again when the job runs, since the object may have gone in the
    // meantime.
    e->executor().post([e, obj] {
        if (obj) e->destroy(obj.get());
    });
}

// A placeholder drawn by the engine, kept across scene switches.
GameObject* Placeholder(Engine& e, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 offsetMin, Vec2 offsetMax, Color back, const std::string& label,
                        Color labelColor, float fontSize) {
    GameObject* o = e.createObject(name);
    auto& r = o->addComponent<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.offsetMin = offsetMin;
    r.offsetMax = offsetMax;
    o->addComponent<UiImage>().color = back;
    GameObject* text = e.createObject("Label", o);
    text->addComponent<UiRect>();
    auto& t = text->addComponent<UiText>();
    t.text = label;
    t.fontSize = fontSize;
    t.color = labelColor;
    e.dontDestroyOnLoad(o);
    return o;
}

}  // namespace

// One simulated ad: its load timer and what it shows.
class SimAd {
  public:
    SimAd(std::shared_ptr<SimulatedAdClient::Registry> reg, std::string kind, std::string unit);
    virtual ~SimAd();
    void startLoad(const AdRequest& request);
    void record(const std::string& action, const std::vector<std::string>& devices = {});
    virtual void tick(float dt);
    virtual AdEvents& ev() = 0;
    virtual void onLoaded() {}

    std::shared_ptr<SimulatedAdClient::Registry> reg_;
    std::string kind_, unit_;
    // Seconds until the running load ends; below zero means that no load is running.
    float loadLeft_ = -1;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// Held jointly by the client and its ads, so an ad destroyed after the client can still take
// itself off the list. The pointers in `ads` own nothing, and `engine` and `settings` are null
// once the client is gone.
struct SimulatedAdClient::Registry {
    Engine* engine = nullptr;
    SimulatedAdConfig* settings = nullptr;
    std::vector<SimAd*> ads;
    std::vector<Record> history;
};

SimAd::SimAd(std::shared_ptr<SimulatedAdClient::Registry> reg, std::string kind, std::string unit)
    : reg_(std::move(reg)), kind_(std::move(kind)), unit_(std::move(unit)) {
    reg_->ads.push_back(this);
    record("create");
}

SimAd::~SimAd() {
    reg_->ads.erase(std::remove(reg_->ads.begin(), reg_->ads.end(), this), reg_->ads.end());
}

void SimAd::record(const std::string& action, const std::vector<std::string>& devices) {
    if (!reg_->settings || !reg_->settings->keepHistory) return;
    // The app may run for days: keep the recent requests only.
    constexpr size_t kKeep = 1000;
    auto& h = reg_->history;
    // Trimming waits until 2000 records have gathered and then drops the oldest 1000 at once, so
    // the cost of moving the rest is paid once in a thousand records and not on each one.
    if (h.size() >= 2 * kKeep) h.erase(h.begin(), h.begin() + static_cast<long>(kKeep));
    h.push_back({kind_, unit_, action, devices});
}

void SimAd::startLoad(const AdRequest& request) {
    // A destroyed ad ignores further loads. Otherwise a new load discards an ad that was ready and
    // restarts the countdown, even if one was already running.
    if (destroyed_) return;
    record("load", request.testDevices);
    loaded_ = false;
    loadLeft_ = reg_->settings ? reg_->settings->loadDelay : 1.0f;
}

// With a delay of 1 second and ticks of 0.25, the load ends in the fourth tick. A delay of 0 ends
// in the next tick, not inside load().
void SimAd::tick(float dt) {
    if (loadLeft_ < 0 || destroyed_) return;
    loadLeft_ -= dt;
    if (loadLeft_ > 0) return;
    // Reset before any event fires: a handler may call load() again, and its new countdown must
    // not be overwritten.
    loadLeft_ = -1;
    if (reg_->settings && reg_->settings->failLoads) {
        Fire(ev().failedToLoad);  // nothing retries
        return;
    }
    // Set before the event, so a handler of `loaded` can show the ad straight away.
    loaded_ = true;
    onLoaded();
    Fire(ev().loaded);
}

namespace {

// A banner has no show step: it appears by itself when its load ends, and stays until the next
// load, destroy() or its destructor.
class SimBanner : public BannerAd, public SimAd {
  public:
    using SimAd::SimAd;
    ~SimBanner() override { DropLater(reg_->engine, strip_); }
    void load(const AdRequest& request) override {
        // The old strip goes as soon as a new load starts, so there is no banner during the wait,
        // nor afterwards if the load fails.
        removeStrip();
        startLoad(request);
    }
    void destroy() override {
        if (destroyed_) return;
        record("destroy");
        removeStrip();
        destroyed_ = true;
    }
    AdEvents& ev() override { return events; }
    void onLoaded() override {
        Engine& e = *reg_->engine;
        const SimulatedAdConfig defaults;
        const SimulatedAdConfig& c = reg_->settings ? *reg_->settings : defaults;
        strip_ = Placeholder(e, "TestAdBanner", {0, 1}, {1, 1}, {0, -c.bannerHeight}, {0, 0},
                             kBannerBack, "Test ad - banner", kLabel, 40);
        // A second placement with its own height, for a sideways screen; bannerHeight() chooses
        // between the same two settings.
        strip_->getComponent<UiRect>()->sideways =
            UiPlacement{{0, 1}, {1, 1}, {0, -c.bannerHeightSideways}, {0, 0}};
        record("show");
    }

  private:
    void removeStrip() {
        if (strip_ && reg_->engine) reg_->engine->destroy(strip_.get());
        strip_.reset();
    }
    ObjRef strip_;
};

// The full-screen cover of interstitial and rewarded ads.
class Cover {
  public:
    void open(Engine& e, const std::string& label, float seconds) {
        // Removes a cover still standing, so that one Cover never leaves two objects on the
        // screen.
        close(&e);
        obj_ = Placeholder(e, "TestAdInterstitial", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kCoverBack,
                           label, kCoverLabel, 64);
        obj_->getComponent<UiRect>()->fillScreen = true;  // a cover leaves no strip uncovered
        left_ = seconds;
        open_ = true;
    }
    // True when the cover was closed in this tick (tapped or timed out).
    bool tick(Engine& e, float dt) {
        if (!open_) return false;
        // While it covers the screen it takes every press, so nothing below reacts.
        bool tapped = e.input().pointerDown();
        if (tapped) e.input().consumePointer();
        left_ -= dt;
        if (!tapped && left_ > 0) return false;
        // Closed before the caller hears of it, so isOpen() is already false when the `closed`
        // handlers run.
        close(&e);
        return true;
    }
    void dropLater(Engine* e) {
        DropLater(e, obj_);
        obj_.reset();
        open_ = false;
    }
    void close(Engine* e) {
        if (obj_ && e) e->destroy(obj_.get());
        obj_.reset();
        open_ = false;
    }
    bool isOpen() const { return open_; }

  private:
    ObjRef obj_;
    float left_ = 0;
    bool open_ = false;
};

class SimInterstitial : public InterstitialAd, public SimAd {
  public:
    using SimAd::SimAd;
    ~SimInterstitial() override { cover_.dropLater(reg_->engine); }
    void load(const AdRequest& request) override { startLoad(request); }
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    void show() override {
        // Showing an ad that is not ready, or already on screen, does nothing and fires no event;
        // the rewarded ad reports failedToShow instead.
        if (!isLoaded() || cover_.isOpen()) return;
        record("show");
        loaded_ = false;  // one showing per load
        float secs = reg_->settings ? reg_->settings->interstitialSeconds : 5;
        cover_.open(*reg_->engine, "Test ad - tap to close", secs);
        Fire(events.opening);
    }
    void destroy() override {
        if (destroyed_) return;
        record("destroy");
        cover_.close(reg_->engine);
        destroyed_ = true;
    }
    AdEvents& ev() override { return events; }
    void tick(float dt) override {
        // The load timer runs first. If a `loaded` handler shows the ad, its cover is ticked in
        // this same call and loses one `dt` of its time at once.
        SimAd::tick(dt);
        if (cover_.tick(*reg_->engine, dt)) Fire(events.closed);
    }

  private:
    Cover cover_;
};

class SimRewarded : public RewardedAd, public SimAd {
  public:
    using SimAd::SimAd;
    ~SimRewarded() override { cover_.dropLater(reg_->engine); }
    void load(const AdRequest& request) override { startLoad(request); }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        // After a showing, `loaded_` is false until another load completes, so a second show()
        // without a load ends here too.
        if (!loaded_ || cover_.isOpen()) {
            Fire(events.failedToShow);
            return;
        }
        record("show");
        loaded_ = false;
        float secs = reg_->settings ? reg_->settings->interstitialSeconds : 5;
        cover_.open(*reg_->engine, "Test ad (rewarded) - tap to close", secs);
        Fire(events.opening);
    }
    AdEvents& ev() override { return events; }
    void tick(float dt) override {
        SimAd::tick(dt);
        if (cover_.tick(*reg_->engine, dt)) {
            // The reward comes before `closed`, so a `closed` handler can already count on it. It
            // is given whether the cover was tapped away or timed out.
            Fire(events.userEarnedReward);
            Fire(events.closed);
        }
    }

  private:
    Cover cover_;
};

}  // namespace

SimulatedAdClient::SimulatedAdClient(Engine& engine, SimulatedAdConfig config)
    : engine_(engine), settings_(config), registry_(std::make_shared<Registry>()) {
    registry_->engine = &engine_;
    registry_->settings = &settings_;
}

SimulatedAdClient::~SimulatedAdClient() {
    // Ads that outlive the client stop reaching the engine and these settings.
    registry_->engine = nullptr;
    registry_->settings = nullptr;
}

// Only stores the callback and starts the countdown; the answer comes from tick(), even with a
// delay of 0. Calling again before that replaces the callback and starts the wait anew. Loading
// does not depend on it: ads load whether or not initialization is done.
void SimulatedAdClient::initialize(std::function<void(const InitializationStatus&)> onComplete) {
    onInit_ = std::move(onComplete);
    initLeft_ = settings_.initDelay;
    initDone_ = false;
}

// The size and position asked for are not used: the strip spans the full width along one fixed
// edge, with its height taken from the settings.
std::unique_ptr<BannerAd> SimulatedAdClient::createBanner(const std::string& unitId, AdSize,
                                                          AdPosition) {
    return std::make_unique<SimBanner>(registry_, "banner", unitId);
}

std::unique_ptr<InterstitialAd> SimulatedAdClient::createInterstitial(const std::string& unitId) {
    return std::make_unique<SimInterstitial>(registry_, "interstitial", unitId);
}

std::unique_ptr<RewardedAd> SimulatedAdClient::createRewarded(const std::string& unitId) {
    return std::make_unique<SimRewarded>(registry_, "rewarded", unitId);
}

const std::vector<SimulatedAdClient::Record>& SimulatedAdClient::history() const {
    return registry_->history;
}

// The settings give heights in the units of the UI layout, and UiScale turns them into those of
// the screen: 100 at a scale of 1.5 gives 150. The result does not depend on whether a banner is
// showing.
float SimulatedAdClient::bannerHeight(const Screen& screen) const {
    return (Sideways(screen) ? settings_.bannerHeightSideways : settings_.bannerHeight) *
           UiScale(screen);
}

void SimulatedAdClient::tick(float dt) {
    if (initLeft_ >= 0) {
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            // The countdown is ended and the callback moved out before the call, so a callback
            // that calls initialize() again starts a fresh wait that nothing here undoes.
            initLeft_ = -1;
            initDone_ = true;
            if (auto cb = std::move(onInit_)) cb(InitializationStatus{});
        }
    }
    // An event handler may create or destroy ads: walk a copy, skipping the ones gone since.
    ticking_.assign(registry_->ads.begin(), registry_->ads.end());
    // Each pointer is looked up in the live list before use, because an earlier ad's handler may
    // have destroyed it. Ads created during the walk are not in the copy and get their first tick
    // next time.
    for (SimAd* ad : ticking_)
        if (std::find(registry_->ads.begin(), registry_->ads.end(), ad) != registry_->ads.end())
            ad->tick(dt);
}

}  // namespace eng
