// twinpath-sim: plays whole games headless with the autoplayer and sums them up. See SimUsage().
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/ads/AdSettings.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimSession.h"

namespace {

// Prints the games in order as they complete, and the progress bar on a terminal.
class Output {
  public:
    Output(const sim::SimOptions& o, std::vector<sim::GameRecord>& games)
        : opt_(o),
          games_(games),
          done_(games.size(), false),
          bar_(o.progress && ::isatty(STDERR_FILENO)),
          start_(Clock::now()) {}

    void finished(size_t i) {
        std::lock_guard<std::mutex> lock(m_);
        done_[i] = true;
        ++count_;
        clearBar();
        for (; next_ < games_.size() && done_[next_]; ++next_)
            if (opt_.json) std::printf("%s\n", sim::JsonLine(games_[next_]).c_str());
        if (opt_.json) std::fflush(stdout);
        drawBar();
    }
    void end() {
        std::lock_guard<std::mutex> lock(m_);
        clearBar();
    }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  private:
    using Clock = std::chrono::steady_clock;
    void clearBar() {
        if (bar_) std::fprintf(stderr, "\r\033[K");
    }
    void drawBar() {
        if (!bar_) return;
        const size_t total = games_.size(), width = 40;
        const size_t full = total ? count_ * width / total : width;
        const double s = seconds();
        std::fprintf(stderr, "\r[%s%s] %zu/%zu games  %.1f games/s", std::string(full, '#').c_str(),
                     std::string(width - full, '.').c_str(), count_, total,
                     s > 0 ? static_cast<double>(count_) / s : 0.0);
        std::fflush(stderr);
    }

    const sim::SimOptions& opt_;
    std::vector<sim::GameRecord>& games_;
    std::vector<bool> done_;
    size_t next_ = 0, count_ = 0;
    bool bar_;
    Clock::time_point start_;
    std::mutex m_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        const bool help = error == "help";
        if (!help) std::fprintf(stderr, "twinpath-sim: %s\n\n", error.c_str());
        std::fputs(sim::SimUsage().c_str(), help ? stdout : stderr);
        return help ? 0 : 2;
    }
    const sim::SimOptions o = *parsed;
    const int jobs = std::max(
        1, std::min(o.jobs > 0 ? o.jobs : static_cast<int>(std::thread::hardware_concurrency()),
                    std::max(1, o.games)));

    // Read once: every game of the run plays with the same settings.
    const eng::AdSettings adSettings = eng::LoadAdSettings(
        [](const std::string& l) { std::fprintf(stderr, "twinpath-sim: %s\n", l.c_str()); });
    std::vector<sim::GameRecord> games(static_cast<size_t>(o.games));
    Output out(o, games);
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i; (i = next++) < o.games;) {
            sim::GameRecord& g = games[static_cast<size_t>(i)];
            g.index = i;
            g.seed = sim::SeedOfGame(o.seed, i);
            sim::SessionOptions so;
            so.seed = g.seed;
            so.fps = o.fps;
            so.recordAllCount = o.records;
            so.checkInvariants = o.check;
            so.adSettings = adSettings;
            sim::Session session(so);
            g.stats = session.playGame(sim::ModeOfGame(o, i));
            out.finished(static_cast<size_t>(i));
        }
    };
    std::vector<std::thread> threads;
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(worker);
    for (auto& t : threads)
        t.join();
    out.end();

    const sim::Summary s = sim::Summarise(games);
    std::FILE* to = o.json ? stderr : stdout;
    std::fputs(sim::SummaryText(s, o.fps, out.seconds()).c_str(), to);
    for (const auto& g : games) {
        if (!g.stats.failure.empty())
            std::fprintf(stderr, "game %d (seed %llu): %s\n", g.index,
                         static_cast<unsigned long long>(g.seed), g.stats.failure.c_str());
        for (const auto& v : g.stats.violations)
            std::fprintf(stderr, "game %d (seed %llu): %s\n", g.index,
                         static_cast<unsigned long long>(g.seed), v.c_str());
    }
    return s.failures > 0 || s.violations > 0 ? 1 : 0;
}
