// twinpath-sim: plays whole games headless with the autoplayer and sums them up. See SimUsage().
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/ads/AdSettings.h"
#include "tools/sim/SimOptions.h"
#include "tools/sim/SimReport.h"
#include "tools/sim/SimSession.h"

namespace {

// Set by Ctrl-C: no further game starts, and the games finished so far are summed up.
std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
    g_interrupted = true;
}

void StopOnInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sa.sa_flags = SA_RESETHAND;  // a second Ctrl-C ends the program at once
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
}

// Takes the games as they complete, in any order, and passes them on in game order: the JSON
// line, the problems of the game and the tally. Only games that finished before an earlier one
// wait here; nothing else of the run is kept.
class Output {
  public:
    explicit Output(const sim::SimOptions& o)
        : opt_(o), bar_(o.progress && ::isatty(STDERR_FILENO)), start_(Clock::now()) {}

    void finished(sim::GameRecord g) {
        std::lock_guard<std::mutex> lock(m_);
        ++count_;
        clearBar();
        waiting_.emplace(g.index, std::move(g));
        for (auto it = waiting_.find(next_); it != waiting_.end(); it = waiting_.find(next_)) {
            emit(it->second);
            waiting_.erase(it);
            ++next_;
        }
        if (opt_.json) flush();
        drawBar();
    }
    // The results reached standard output (a full disk, a closed pipe say otherwise): 0, or the
    // errno of the first write that failed.
    int writeError() {
        std::lock_guard<std::mutex> lock(m_);
        flush();
        return writeError_;
    }
    void end() {
        std::lock_guard<std::mutex> lock(m_);
        clearBar();
    }
    int played() const { return next_; }
    sim::Summary summary() const { return tally_.summary(); }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

  private:
    using Clock = std::chrono::steady_clock;
    void emit(const sim::GameRecord& g) {
        if (opt_.json) std::printf("%s\n", sim::JsonLine(g).c_str());
        auto problem = [&](const std::string& what) {
            std::fprintf(stderr, "game %d (seed %llu): %s\n", g.index,
                         static_cast<unsigned long long>(g.seed), what.c_str());
        };
        if (!g.stats.failure.empty()) problem(g.stats.failure);
        for (const auto& v : g.stats.violations)
            problem(v);
        tally_.add(g);
    }
    void flush() {
        errno = 0;
        if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && writeError_ == 0)
            writeError_ = errno ? errno : EIO;
    }
    void clearBar() {
        if (bar_) std::fprintf(stderr, "\r\033[K");
    }
    void drawBar() {
        if (!bar_) return;
        const size_t total = static_cast<size_t>(opt_.games), width = 40;
        const size_t full = total ? count_ * width / total : width;
        const double s = seconds();
        std::fprintf(stderr, "\r[%s%s] %zu/%zu games  %.1f games/s", std::string(full, '#').c_str(),
                     std::string(width - full, '.').c_str(), count_, total,
                     s > 0 ? static_cast<double>(count_) / s : 0.0);
        std::fflush(stderr);
    }

    const sim::SimOptions& opt_;
    std::map<int, sim::GameRecord> waiting_;
    int next_ = 0;
    size_t count_ = 0;
    sim::Tally tally_;
    bool bar_;
    int writeError_ = 0;
    Clock::time_point start_;
    mutable std::mutex m_;
};

// Plays the games on `jobs` threads until all are played or Ctrl-C; false when not one thread
// could be started.
bool PlayAll(const sim::SimOptions& o, const eng::AdSettings& ads, int jobs, Output& out) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i; !g_interrupted && (i = next++) < o.games;) {
            sim::GameRecord g;
            g.index = i;
            g.seed = sim::SeedOfGame(o.seed, i);
            sim::SessionOptions so;
            so.seed = g.seed;
            so.fps = o.fps;
            so.recordAllCount = o.records;
            so.checkInvariants = o.check;
            so.adSettings = ads;
            sim::Session session(so);
            g.stats = session.playGame(sim::ModeOfGame(o, i));
            out.finished(std::move(g));
        }
    };
    std::vector<std::thread> threads;
    try {
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back(worker);
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "twinpath-sim: only %zu of %d jobs could start (%s)\n", threads.size(),
                     jobs, e.what());
    }
    for (auto& t : threads)
        t.join();
    out.end();
    return !threads.empty();
}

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
    // Read once: every game of the run plays with the same settings.
    const eng::AdSettings ads = eng::LoadAdSettings(
        [](const std::string& l) { std::fprintf(stderr, "twinpath-sim: %s\n", l.c_str()); });
    std::string note;
    const int jobs = sim::JobsToRun(o, static_cast<int>(std::thread::hardware_concurrency()), note);
    if (!note.empty()) std::fprintf(stderr, "twinpath-sim: %s\n", note.c_str());

    StopOnInterrupt();
    Output out(o);
    if (!PlayAll(o, ads, jobs, out)) return 1;

    const sim::Summary s = out.summary();
    if (g_interrupted)
        std::fprintf(stderr, "twinpath-sim: interrupted after %d of %d games\n", out.played(),
                     o.games);
    std::FILE* to = o.json ? stderr : stdout;
    std::fputs(sim::SummaryText(s, o.fps, out.seconds()).c_str(), to);
    if (const int err = out.writeError()) {
        std::fprintf(stderr, "twinpath-sim: could not write the results to standard output (%s)\n",
                     std::strerror(err));
        return 1;
    }
    if (g_interrupted) return 130;  // as a shell reports a program ended by Ctrl-C
    return s.failures > 0 || s.violations > 0 ? 1 : 0;
}
