// The advertising step machine of the start-up object, against the simulated ad client.
#include <gtest/gtest.h>

#include "menu/StartScript.h"
#include "platform/ads/SimulatedAdClient.h"
#include "platform/headless/Headless.h"
#include "scenes/Boot.h"
#include "tests/support/GameFixture.h"

namespace {

// The simulated client's settings with its history kept, which these tests read.
eng::SimulatedAdConfig Recorded() {
    eng::SimulatedAdConfig cfg;
    cfg.keepHistory = true;
    return cfg;
}

// A start-up object alone on an engine with the simulated client; no scene switch.
struct AdRig {
    explicit AdRig(eng::SimulatedAdConfig cfg = Recorded()) {
        eng::HeadlessConfig hc;
        hc.frameTime = 1.0f / 32.0f;
        app = std::make_unique<eng::HeadlessApp>(hc);
        auto c = std::make_unique<eng::SimulatedAdClient>(app->engine(), cfg);
        client = c.get();
        app->engine().setAds(std::move(c));
        ApplyAdSettings(app->engine(), eng::AdSettings{});
        eng::GameObject* o = app->engine().createObject("StartScript");
        start = &o->addComponent<StartScript>();
        start->StartTime = -1;  // no menu switch here
    }
    GameState& shared() { return SharedState(app->engine()); }
    // Frame numbers (counted from now) at which the client recorded `action` for `kind`.
    std::vector<int> framesOf(const std::string& kind, const std::string& action) const {
        std::vector<int> out;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].first.kind == kind && frames[i].first.action == action)
                out.push_back(frames[i].second);
        return out;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            size_t before = client->history().size();
            app->step();
            for (size_t k = before; k < client->history().size(); ++k)
                frames.push_back({client->history()[k], frame});
            ++frame;
        }
    }
    std::unique_ptr<eng::HeadlessApp> app;
    eng::SimulatedAdClient* client = nullptr;
    StartScript* start = nullptr;
    std::vector<std::pair<eng::SimulatedAdClient::Record, int>> frames;
    int frame = 0;
};

}  // namespace

TEST(Ads, InitialisationQueuesTheFirstBannerOnTheFrameThread) {
    AdRig r;
    r.run(1);
    EXPECT_TRUE(r.client->pauseOnBackground());
    EXPECT_EQ(r.client->requestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "TEST_ID"}));
    EXPECT_EQ(r.client->requestConfiguration().childDirected,
              eng::RequestConfiguration::ChildDirected::Unspecified);
    r.run(32);  // 0.5 s to initialise, then one more frame for the queued request
    ASSERT_EQ(r.framesOf("banner", "create").size(), 1u);
    EXPECT_TRUE(r.client->initialized());
    EXPECT_EQ(r.client->history()[0].unitId, r.shared().StartScript.AD_BANNER_ID);
}

TEST(Ads, OneFlagPerFrameInPriorityOrderWithTheirWaits) {
    AdRig r;
    r.run(40);  // past the first banner
    r.frames.clear();
    r.frame = 0;
    r.shared().StartScript.BannerViewReloadFlag = true;
    r.shared().StartScript.InterstitialReloadFlag = true;
    r.shared().StartScript.InterstitialReloadFlag = true;  // raised twice: one action
    r.run(20);
    auto inter = r.framesOf("interstitial", "create");
    auto banner = r.framesOf("banner", "create");
    ASSERT_EQ(inter.size(), 1u);
    ASSERT_EQ(banner.size(), 1u);
    // 0.1 s is 3.2 frames: the reload fires in the 4th frame after the flag was taken, and the
    // banner's flag is taken only in the frame after that.
    EXPECT_EQ(inter[0], 4);
    EXPECT_EQ(banner[0], inter[0] + 5);
    EXPECT_EQ(r.framesOf("banner", "destroy").size(), 1u);  // the request replaces the old one
}

TEST(Ads, ShowWaitsForAReloadAndShowsOnlyALoadedInterstitial) {
    AdRig r;
    r.run(40);
    r.shared().StartScript.InterstitialReloadFlag = true;
    r.run(1);
    r.shared().StartScript.InterstitialShowFlag = true;  // while the reload waits
    r.run(10);
    // Served after the reload, while the new one still loads: nothing shows, no retry.
    EXPECT_TRUE(r.framesOf("interstitial", "show").empty());
    EXPECT_FALSE(r.shared().StartScript.InterstitialShowFlag);
    r.run(60);
    EXPECT_TRUE(r.framesOf("interstitial", "show").empty());
    r.shared().StartScript.InterstitialShowFlag = true;
    r.run(1);
    ASSERT_EQ(r.framesOf("interstitial", "show").size(), 1u);
    EXPECT_NE(r.app->engine().find("TestAdInterstitial"), nullptr);
    // Closing raises the listeners; the closed ad is not reloaded.
    int closed = 0;
    r.start->OnAdClosedEvent.push_back([&] { ++closed; });
    r.app->tap({500, 500});
    r.run(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(r.app->engine().find("TestAdInterstitial"), nullptr);
    EXPECT_EQ(r.framesOf("interstitial", "create").size(), 1u);
}

TEST(Ads, FailedLoadsRaiseTheListenersAndAreNotRetried) {
    eng::SimulatedAdConfig cfg = Recorded();
    cfg.failLoads = true;
    AdRig r(cfg);
    int failed = 0, loaded = 0;
    r.start->OnAdFailedToLoadEvent.push_back([&] { ++failed; });
    r.start->OnAdLoadedEvent.push_back([&] { ++loaded; });
    r.shared().StartScript.InterstitialReloadFlag = true;
    r.run(200);
    EXPECT_EQ(failed, 2);  // the first banner and the interstitial
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(r.framesOf("banner", "load").size(), 1u);
    EXPECT_EQ(r.framesOf("interstitial", "load").size(), 1u);
    EXPECT_EQ(r.app->engine().find("TestAdBanner"), nullptr);
}

TEST(Ads, CloseFlagsAndTheRewardedOperations) {
    AdRig r;
    r.run(100);
    ASSERT_TRUE(r.start->holdsBanner());
    ASSERT_NE(r.app->engine().find("TestAdBanner"), nullptr);
    r.shared().StartScript.BannerViewCloseFlag = true;
    r.shared().StartScript.InterstitialCloseFlag = true;  // taken first, with nothing held
    r.run(3);
    EXPECT_FALSE(r.start->holdsBanner());
    EXPECT_EQ(r.app->engine().find("TestAdBanner"), nullptr);
    EXPECT_TRUE(r.app->logged("Reload  Interstitial "));
    // The rewarded unit is empty by default and is passed on as it is.
    int earned = 0;
    r.start->OnUserEarnedRewardEvent.push_back([&] { ++earned; });
    r.start->RequestAndLoadRewardedAd();
    EXPECT_EQ(r.client->history().back().unitId, "");
    EXPECT_EQ(r.client->history().back().testDevices,
              (std::vector<std::string>{"SIMULATOR", r.shared().StartScript.TEST_ID}));
    r.run(40);
    r.start->ShowRewardedAd();
    r.app->tap({10, 10});
    r.run(2);
    EXPECT_EQ(earned, 1);
}

TEST(Ads, BannerIsALabelledTestStripThatStaysAcrossScenes) {
    gametest::Game g;
    ASSERT_TRUE(g.runUntilScene("Menu"));
    g.app().stepSeconds(2.0f);
    eng::GameObject* strip = g.engine().find("TestAdBanner");
    ASSERT_NE(strip, nullptr);
    auto* label = strip->find("Label")->getComponent<eng::UiText>();
    EXPECT_NE(label->text.find("Test ad"), std::string::npos);
    eng::Rect r = eng::ResolveUiRect(*strip, eng::Screen{1080, 1920});
    EXPECT_FLOAT_EQ(r.y + r.h, 1920);  // at the bottom
    // Starting a game shows the interstitial, then the play screen removes the banner.
    ASSERT_TRUE(g.startGame(0));
    g.app().step(3);
    EXPECT_NE(g.engine().find("TestAdInterstitial"), nullptr);
    EXPECT_EQ(g.engine().find("TestAdBanner"), nullptr);
    // The cover takes the tap; the game goes on underneath.
    g.app().tap({540, 900});
    g.app().step();
    EXPECT_EQ(g.engine().find("TestAdInterstitial"), nullptr);
    EXPECT_EQ(g.engine().sceneName(), "MainGame");
}

// What the client was asked for is kept for tests alone: a player's client, however long the
// game runs, keeps nothing of it; one that keeps it keeps the latest requests, two thousand at
// most.
TEST(Ads, OnlyAClientAskedToKeepsARecordOfItsRequests) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "a player's");
        eng::HeadlessApp app;
        eng::SimulatedAdConfig cfg;
        cfg.keepHistory = keep;
        eng::SimulatedAdClient client(app.engine(), cfg);
        for (int i = 0; i < 1500; ++i) {
            auto banner = client.createBanner("unit-" + std::to_string(i), eng::AdSize::SmartBanner,
                                              eng::AdPosition::Bottom);
            banner->load({});
            banner->destroy();
        }
        if (!keep) {
            EXPECT_TRUE(client.history().empty());
            continue;
        }
        EXPECT_GE(client.history().size(), 1000u);
        EXPECT_LE(client.history().size(), 2000u);
        EXPECT_EQ(client.history().back().unitId, "unit-1499");
        EXPECT_EQ(client.history().back().action, "destroy");
    }
}
