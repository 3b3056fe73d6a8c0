// When a browser page's sound output runs. Never while the page is hidden; and once no sound has
// played for kRestAfterSeconds the output rests (the browser's audio stream and its timers stop,
// which a phone pays for even in silence) until the next sound or a wake(). The backend says
// what plays and does what the answers ask for.
#pragma once

namespace eng {

class OutputRest {
  public:
    // What the output is to do after a call.
    enum class Change { None, Suspend, Resume };

    static constexpr double kRestAfterSeconds = 5;
    // What plays is looked at twice a second: a rest comes a moment late, at no cost a frame.
    static constexpr double kLookEverySeconds = 0.5;

    bool paused() const { return paused_; }
    // Neither paused nor resting: the output should be running.
    bool running() const { return !paused_ && !resting_; }
    // The page is hidden: the output stops until it is shown again (and then runs until the next
    // silence long enough to rest in).
    Change setPaused(bool paused);
    // Whether rest() looks at what plays at this time of a steady clock.
    bool looksNow(double nowSeconds) const;
    // Called by the program now and then (where looksNow) with whether a sound plays now.
    Change rest(double nowSeconds, bool playing);
    // A sound may come soon (the player touched the screen) or comes now: a resting output
    // starts, so that it is running when the sound comes.
    Change wake();

  private:
    bool paused_ = false;
    bool resting_ = false;
    double lastHeard_ = -1;   // when a sound was last seen playing; below 0: not since waking
    double lastLooked_ = -1;  // when rest() last looked at what plays
};

}  // namespace eng
