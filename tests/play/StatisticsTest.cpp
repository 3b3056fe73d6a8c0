// The statistics kept per mode: started and finished games, the best time, the latest times with
// their dates and their median, read back from what a store holds (also a store changed by hand).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/MemoryPrefs.h"
#include "play/Statistics.h"

namespace {

stats::ModeStatistics AfterGames(const std::vector<float>& times, int mode = 0) {
    eng::MemoryPrefs p;
    for (size_t i = 0; i < times.size(); ++i)
        stats::AddFinished(p, mode, times[i], 20260101 + static_cast<int>(i));
    return stats::Read(p, mode);
}

}  // namespace

TEST(Statistics, MedianOfTheKeptTimes) {
    const struct {
        std::vector<float> times;
        float median;
    } cases[] = {{{}, 0}, {{50}, 50}, {{50, 70}, 60}, {{90, 30, 60}, 60}, {{40, 10, 30, 20}, 25}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AfterGames(c.times).median(), c.median) << c.times.size();
}

TEST(Statistics, TheLatestTwentyAreKeptNewestFirstAndTheBestOfAll) {
    std::vector<float> times;
    for (int i = 0; i < 25; ++i)
        times.push_back(100.0f + static_cast<float>(i));  // the fastest is the first
    const stats::ModeStatistics s = AfterGames(times);
    EXPECT_EQ(s.finished, 25);
    EXPECT_FLOAT_EQ(s.best, 100);  // no longer among the kept
    ASSERT_EQ(s.latest.size(), static_cast<size_t>(stats::kKept));
    for (int i = 0; i < stats::kKept; ++i) {
        EXPECT_FLOAT_EQ(s.latest[static_cast<size_t>(i)].time, 124.0f - static_cast<float>(i));
        EXPECT_EQ(s.latest[static_cast<size_t>(i)].date, 20260125 - i);
    }
    EXPECT_FLOAT_EQ(s.median(), 114.5f);  // of 105 .. 124
    EXPECT_EQ(AfterGames(times, 1).finished, 25);
    eng::MemoryPrefs other;
    EXPECT_EQ(stats::Read(other, 1).finished, 0);
}

TEST(Statistics, ModesAreKeptApartAndStartsCountedOnTheirOwn) {
    eng::MemoryPrefs p;
    stats::AddStarted(p, 1);
    stats::AddStarted(p, 1);
    stats::AddStarted(p, 0);
    stats::AddFinished(p, 1, 200, 20261223);
    const stats::ModeStatistics easy = stats::Read(p, 0), hard = stats::Read(p, 1);
    EXPECT_EQ(easy.started, 1);
    EXPECT_EQ(easy.finished, 0);
    EXPECT_TRUE(easy.latest.empty());
    EXPECT_EQ(easy.best, 0);
    EXPECT_EQ(hard.started, 2);
    EXPECT_EQ(hard.finished, 1);
    EXPECT_FLOAT_EQ(hard.best, 200);
    EXPECT_EQ(stats::DateText(hard.latest.at(0).date), "2026-12-23");
    // An unknown mode keeps nothing and reads as nothing.
    stats::AddStarted(p, 2);
    stats::AddFinished(p, -1, 50, 0);
    EXPECT_EQ(stats::Read(p, 2).started, 0);
    EXPECT_FALSE(p.hasKey("StatStarted0_2"));
}

TEST(Statistics, AStoreChangedByHandReadsAsWhatAGameCouldHaveLeft) {
    eng::MemoryPrefs p;
    p.setInt("StatStarted0_0", -4);
    p.setInt("StatFinished0_0", 3);
    p.setFloat("StatBest0_0", -1);
    p.setFloat("StatTime0_0_2", 80);
    p.setFloat("StatTime0_0_1", std::numeric_limits<float>::quiet_NaN());
    p.setFloat("StatTime0_0_0", -5);
    p.setInt("StatDate0_0_2", -7);
    const stats::ModeStatistics s = stats::Read(p, 0);
    EXPECT_EQ(s.started, 0);
    EXPECT_EQ(s.best, 0);
    ASSERT_EQ(s.latest.size(), 1u);  // the times no game took are passed over
    EXPECT_FLOAT_EQ(s.latest[0].time, 80);
    EXPECT_EQ(s.latest[0].date, 0);
    EXPECT_EQ(stats::DateText(0), "");
    // Counting on from a count at the top of its range does not overflow.
    p.setInt("StatFinished0_0", std::numeric_limits<int>::max());
    stats::AddFinished(p, 0, 60, 20260101);
    EXPECT_EQ(stats::Read(p, 0).finished, std::numeric_limits<int>::max());
    EXPECT_FLOAT_EQ(stats::Read(p, 0).best, 60);  // the hand-made best was none
}

TEST(Statistics, ClearingSetsBackWhatIsThereAndAddsNothing) {
    eng::MemoryPrefs p;
    p.setInt("RecordAllCount", 3);
    stats::AddStarted(p, 0);
    stats::AddFinished(p, 0, 90, 20261223);
    stats::Clear(p);
    const stats::ModeStatistics s = stats::Read(p, 0);
    EXPECT_EQ(s.started, 0);
    EXPECT_EQ(s.finished, 0);
    EXPECT_EQ(s.best, 0);
    EXPECT_TRUE(s.latest.empty());
    EXPECT_EQ(p.getInt("RecordAllCount"), 3);  // a record, not a statistic
    EXPECT_FALSE(p.hasKey("StatStarted0_1"));
    EXPECT_FALSE(p.hasKey("StatTime0_0_1"));
    // Counting starts again at the first slot.
    stats::AddFinished(p, 0, 70, 20261224);
    EXPECT_EQ(stats::Read(p, 0).latest.size(), 1u);
    EXPECT_FLOAT_EQ(stats::Read(p, 0).best, 70);
}
