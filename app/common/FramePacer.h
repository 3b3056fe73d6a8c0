// When a loop runs the game's next frames. While something on screen changes (a tile flies, the
// eye moves, a text or a colour changes) and for a few frames after, the game runs once on every
// frame of the display. Once nothing is left but moves slower than a pixel a wait (an ornament
// turning a few degrees a second) or nothing changes at all, the loop waits on a timer instead,
// and when it runs again it runs the frames that the wait stood for, each one display frame
// long: the game's time, every count-down and every turn come out as they would have frame by
// frame, and the screen shows where they are at the wake. Input (and anything else from outside)
// wakes the loop on the display's next frame, so a tap is answered one frame later as before.
//
// The rate the ornaments are shown at is the rate the eye needs: a frame is drawn when a quad has
// moved a whole pixel (gl::DrawList::kVisibleMovePixels), and a wait is short enough for that
// pixel to show within it (kSlowStepPixels). Drawn more often, the frame shows the same pixels;
// less often, the turn goes in steps of several pixels, which the eye sees as a jerk. The menu's
// ring (10 degrees a second) and star (5) are drawn about ten times a second between them.
#pragma once

namespace app {

class FramePacer {
  public:
    // The longest wait while the game's decorative motion is on: a change that starts by itself
    // (a count-down running out: the title tipping in, a banner) shows at most this late, three
    // frames of a 60 Hz display, already three frames on.
    static constexpr double kWaitSeconds = 0.05;
    // The longest wait while the motion is stilled (the player's or the system's wish): nothing
    // then starts to move by itself, and what changes by itself (the clock's text, a cut of the
    // eye) shows at most this late.
    static constexpr double kStillWaitSeconds = 0.25;
    // Frames in a row that show nothing but slow moves before the loop waits: a pause this short
    // in the middle of something moving is still run frame by frame. (After a change that came
    // by itself during a wait, one such frame.)
    static constexpr int kCalmFramesBeforeWaiting = 4;
    // A move shown at a wake counts as slow up to this many pixels (and at most a pixel a wait).
    static constexpr float kSlowStepPixels = 2.0f;
    // The display's frame until the loop has seen a few: 60 Hz.
    static constexpr double kDefaultFrameSeconds = 1.0 / 60;

    // What a run of the game showed at its end.
    struct Shown {
        bool drawn = false;
        bool movesOnly = true;  // nothing changed but where quads lie
        float largestMove = 0;  // the farthest a vertex went since the last frame drawn, pixels
    };
    // The frames a run stands for: `count` frames of `seconds` each.
    struct Steps {
        int count = 1;
        float seconds = 0;
    };

    // The frames to run for the `elapsed` seconds since the last run: one of that length, or
    // after a wait (ended by its timer or by input) as many as display frames fit in it (at
    // least one), together exactly that long.
    Steps steps(double elapsed, bool afterWait) const;
    // The time between two display frames run one after the other, to learn the display's rate.
    void displayFrame(double seconds);
    double frameSeconds() const { return frame_; }

    // After a run that ended at `now` (seconds) and showed `shown`: the seconds to wait before
    // the next run, 0 for the display's next frame. `everyFrame` keeps every frame running (a
    // finger on the screen, a pad to read, pictures still arriving); `motionStilled` allows the
    // longer wait.
    double next(double now, const Shown& shown, bool everyFrame, bool motionStilled);
    // Input or anything else from outside came: the frames that follow run on every display
    // frame until they are calm again.
    void woken();

  private:
    double frame_ = kDefaultFrameSeconds;
    double lastDrawn_ = -1e9;
    int calmFrames_ = 0;
    int calmFramesNeeded_ = kCalmFramesBeforeWaiting;
    bool waiting_ = false;
};

}  // namespace app
