// Work queued from any thread and run on the frame thread, at the start of the next frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class Executor {
  public:
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(fn));
    }
    // Runs what was queued before this call; work queued while running waits for the next call.
    void runPending() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            now.swap(queue_);
        }
        for (auto& fn : now)
            fn();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
