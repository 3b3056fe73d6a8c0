/*
 * Gathers CPU samples of the game's frames and of the yardstick and reduces them to one printed
 * line. Frame samples are stored raw once the warm-up is past, and sorted copies give the medians
 * and percentiles at printing time. The process-wide figures are plain means of running sums.
 */
#include "app/desktop/Measure.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>

namespace app {
namespace {

double PeakMemoryMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

// A running total over all threads, so a caller takes the difference of two readings; 1 s and
// 500000000 ns give 1500.
double Measure::ProcessMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The first kWarmup calls only count; the 31st is the first stored, which also ends warmingUp().
void Measure::add(Frame f, int drawCalls) {
    if (++seen_ <= kWarmup) return;
    frames_.push_back(f);
    calls_.push_back(drawCalls);
}

double Measure::quantile(double Frame::*part, double q) const {
    std::vector<double> v;
    for (const Frame& f : frames_)
        v.push_back(f.*part);
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // With 300 samples and q 0.95 the index is 285; the clamp keeps q = 1 inside the vector.
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q))];
}

void Measure::print() const {
    std::vector<double> draws = staticDraws_;
    std::sort(draws.begin(), draws.end());
    // For an even count this is the upper of the two middle values.
    const double staticMedian = draws.empty() ? 0 : draws[draws.size() / 2];
    int maxCalls = calls_.empty() ? 0 : *std::max_element(calls_.begin(), calls_.end());
    std::printf(
        "measure frames=%zu cpu_ms_median=%.3f cpu_ms_p95=%.3f update_ms_median=%.3f "
        "build_ms_median=%.3f submit_ms_median=%.3f draw_calls_max=%d peak_memory_mb=%.1f "
        "yardstick_static_draw_ms_median=%.3f cpu_over_yardstick=%.2f frames_drawn=%d "
        "process_cpu_ms_mean=%.3f yardstick_process_cpu_ms_mean=%.3f "
        "process_cpu_over_yardstick=%.2f\n",
        frames_.size(), quantile(&Frame::total, 0.5), quantile(&Frame::total, 0.95),
        quantile(&Frame::update, 0.5), quantile(&Frame::build, 0.5), quantile(&Frame::submit, 0.5),
        maxCalls, PeakMemoryMb(), staticMedian,
        staticMedian > 0 ? quantile(&Frame::total, 0.5) / staticMedian : 0.0, framesDrawn_,
        processCount_ ? processFrames_ / processCount_ : 0.0,
        processCount_ ? processYardstick_ / processCount_ : 0.0,
        processYardstick_ > 0 ? processFrames_ / processYardstick_ : 0.0);
    std::fflush(stdout);
}

}  // namespace app
