// Figures of the measuring run: CPU per frame (update plus building and submitting the draw
// lists, and each of the three apart) and draw calls, over frames of the board in play.
#pragma once

#include <vector>

namespace app {

class Measure {
  public:
    static constexpr int kWarmup = 30, kFrames = 300;
    struct Frame {
        double total, update, build, submit;  // milliseconds
    };
    bool done() const { return static_cast<int>(frames_.size()) >= kFrames; }
    void add(Frame f, int drawCalls);
    // One line on standard output.
    void print() const;

  private:
    double quantile(double Frame::*part, double q) const;
    int seen_ = 0;
    std::vector<Frame> frames_;
    std::vector<int> calls_;
};

}  // namespace app
