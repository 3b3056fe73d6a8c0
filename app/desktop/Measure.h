// Figures of the measuring run: CPU per frame (update plus building and submitting the draw
// lists, and each of the three apart) and draw calls, over frames of the board in play; then,
// as the yardstick, after each of those frames, the CPU of drawing its quads again from the
// GPU's buffer (no update, no list building, no upload).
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
    // One line on standard output.
    void print() const;

  private:
    double quantile(double Frame::*part, double q) const;
    int seen_ = 0;
    std::vector<Frame> frames_;
    std::vector<int> calls_;
    std::vector<double> staticDraws_;
};

}  // namespace app
