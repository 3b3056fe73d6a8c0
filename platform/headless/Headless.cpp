/*
 * Runs the engine frame by frame with no window behind it. The constructor hands the engine its
 * recording devices and in-memory preferences and copies the config into it; input queued
 * afterwards waits for the next step. Frames run only through stepWith(), so its quit check holds
 * for step(), stepSeconds() and runUntil() alike.
 */
#include "platform/headless/Headless.h"

#include "platform/core/MemoryPrefs.h"

namespace eng {

HeadlessApp::HeadlessApp(const HeadlessConfig& c) : log_(engine_.log()), frameTime_(c.frameTime) {
    // The raw pointer is taken before the move, because the engine owns the recorder from then on.
    auto audio = std::make_unique<RecordingAudio>(engine_);
    audio_ = audio.get();
    engine_.setAudio(std::move(audio));
    auto device = std::make_unique<RecordingDevice>(engine_, c.vibration);
    device_ = device.get();
    engine_.setDevice(std::move(device));
    engine_.setPrefs(std::make_unique<MemoryPrefs>());
    engine_.random().reseed(c.seed);
    engine_.screen() = {c.width, c.height};
    engine_.system().language = c.language;
    engine_.system().date = c.date;
    engine_.system().reducedMotion = c.reducedMotion;
    engine_.setUpdateShuffleSeed(c.shuffleSeed);
    engine_.startClockAt(c.startTime);
    log_.capture = c.captureLog;
}

void HeadlessApp::stepWith(float dt) {
    if (quit_) return;
    engine_.frame(dt);
    if (engine_.quitRequested()) {
        engine_.runQuitSteps();
        quit_ = true;
    }
}

void HeadlessApp::step(int frames) {
    for (int i = 0; i < frames && !quit_; ++i)
        stepWith(frameTime_);
}

void HeadlessApp::stepSeconds(float seconds) {
    // Rounds to the nearest frame: 0.1 s at 1/60 s gives about 6.5, cut to 6.
    int frames = static_cast<int>(seconds / frameTime_ + 0.5f);
    step(frames < 1 ? 1 : frames);
}

bool HeadlessApp::runUntil(const std::function<bool()>& done, int maxFrames) {
    // `done` is not asked before the first frame, so a condition that already holds still costs
    // one.
    for (int i = 0; i < maxFrames && !quit_; ++i) {
        stepWith(frameTime_);
        if (done()) return true;
    }
    return false;
}

void HeadlessApp::tap(Vec2 p) {
    engine_.input().queuePointerDown(p);
    engine_.input().queuePointerUp(p);
}

void HeadlessApp::key(Key k) {
    engine_.input().queueKeyDown(k);
}

void HeadlessApp::pad(PadButton b) {
    engine_.input().queuePadButton(b, true);
    engine_.input().queuePadButton(b, false);
}

void HeadlessApp::stick(Vec2 axes) {
    engine_.input().queuePadStick(axes);
}

}  // namespace eng
