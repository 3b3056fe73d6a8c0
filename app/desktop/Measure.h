// Figures of the measuring run: CPU per frame (update plus building and submitting the draw
// lists, and each of the three apart) and draw calls, over frames of the board in play; then,
// as the yardstick, after each of those frames, the CPU of drawing its quads again from the
// GPU's buffer (no update, no list building, no upload). Beside those, the whole process's CPU
// (every thread, the software rasteriser's too) of each game frame as the player's program runs
// it, drawn or not, swap included, and of each yardstick frame, drawn and swapped.
#pragma once

#include <algorithm>
#include <vector>

namespace app {

class Measure {
  public:
    static constexpr int kWarmup = 30, kFrames = 300;
    struct Frame {
        double total, update, build, submit;  // milliseconds
    };
    bool warmingUp() const { return frames_.empty(); }
    bool done() const {
        return static_cast<int>(std::min(frames_.size(), staticDraws_.size())) >= kFrames;
    }
    void add(Frame f, int drawCalls);
    void addYardstick(double milliseconds) { staticDraws_.push_back(milliseconds); }
    // The process's CPU milliseconds of a game frame (`drawn` or not) and of its yardstick.
    void addProcess(double frameMs, double yardstickMs, bool drawn) {
        processFrames_ += frameMs;
        processYardstick_ += yardstickMs;
        ++processCount_;
        framesDrawn_ += drawn ? 1 : 0;
    }
    // CPU milliseconds the whole process has used.
    static double ProcessMs();
    // One line on standard output.
    void print() const;

  private:
    double quantile(double Frame::*part, double q) const;
    int seen_ = 0;
    std::vector<Frame> frames_;
    std::vector<int> calls_;
    std::vector<double> staticDraws_;
    double processFrames_ = 0, processYardstick_ = 0;
    int processCount_ = 0, framesDrawn_ = 0;
};

}  // namespace app
