// The preferences file's own writing thread: writes when asked, a held lock tried again until it
// is free, and a last bounded wait when the store closes.
#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/system/FilePrefs.h"

namespace eng {

namespace {

// Another copy of the game holds the lock only while it writes, for milliseconds. A wait longer
// than this is worth a line in the log.
constexpr auto kLockPatience = std::chrono::seconds(3);
// How long a closing store still waits for a held lock.
constexpr auto kClosePatience = std::chrono::seconds(2);
// Tries of a held lock, from soon to every quarter of a second.
constexpr auto kFirstRetry = std::chrono::milliseconds(5),
               kLastRetry = std::chrono::milliseconds(250);

long long Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d).count();
}

}  // namespace

void FilePrefs::requestSave() {
    {
        std::lock_guard<std::mutex> held(writerMutex_);
        asked_ = true;
        if (startWriter()) {
            wake_.notify_all();
            return;
        }
        asked_ = false;
    }
    save();  // no thread to be had: the write is made here, never waiting for the lock
}

bool FilePrefs::startWriter() {
    if (writer_.joinable()) return true;
    try {
        writer_ = std::thread([this] { writeWhenAsked(); });
        return true;
    } catch (const std::system_error& e) {
        warn(std::string("Preferences: no thread to write ") + path_ + " on (" + e.what() +
             "); it is written as changes come");
        return false;
    }
}

bool FilePrefs::waitWritten(std::chrono::milliseconds patience) {
    {
        std::unique_lock<std::mutex> held(writerMutex_);
        settled_.wait_for(held, patience, [&] { return !asked_ && !working_ && !retrying_; });
    }
    deliver();
    return saved();
}

// Changes that could not be written so far get one more try, and a held lock a last wait.
void FilePrefs::close() {
    {
        std::lock_guard<std::mutex> held(writerMutex_);
        if (closed_) return;
        closed_ = closing_ = true;
        closeBy_ = Clock::now() + kClosePatience;
        if (!saved()) asked_ = true;
        if (asked_ && !startWriter()) asked_ = false;
        wake_.notify_all();
    }
    if (writer_.joinable())
        writer_.join();
    else if (!saved())
        save();  // no thread to be had: one more try here
    deliver();
    if (saved()) return;
    if (gaveUp_)
        warn("Preferences: " + lockPath() + " was still held by another program when the game " +
             "closed; not written to " + path_ + ": " + waiting());
    else
        warn("Preferences: not written to " + path_ + ": " + waiting());
}

// The writing thread: a write each time one is asked for; a held lock is tried again, sooner
// at first, until it is free or the store has closed and waited its last.
void FilePrefs::writeWhenAsked() {
    std::unique_lock<std::mutex> held(writerMutex_);
    bool busy = false, told = false;
    Clock::time_point busySince{};
    auto retry = kFirstRetry;
    for (;;) {
        wake_.wait(held, [&] { return asked_ || closing_; });
        if (!asked_) break;
        asked_ = false;
        working_ = true;
        held.unlock();
        const Outcome outcome = save();
        held.lock();
        working_ = false;
        const Clock::time_point now = Clock::now();
        if (outcome == Outcome::Busy) {
            if (!busy) {
                busy = true;
                busySince = now;
                retry = kFirstRetry;
            }
            if (!told && now - busySince >= kLockPatience) {
                told = true;
                warn("Preferences: " + lockPath() + " is held by another program; still " +
                     "waiting to write " + waiting() + " to " + path_);
            }
            if (closing_ && now >= closeBy_) {
                gaveUp_ = true;
                break;
            }
            retrying_ = true;
            wake_.wait_until(held, closing_ ? std::min(now + retry, closeBy_) : now + retry);
            retrying_ = false;
            retry = std::min(retry * 2, std::chrono::duration_cast<decltype(retry)>(kLastRetry));
            asked_ = true;
            continue;
        }
        if (told && outcome == Outcome::Written)
            warn("Preferences: wrote " + path_ + " once " + lockPath() + " was free, after " +
                 std::to_string(Seconds(now - busySince)) + " s");
        busy = told = false;
        settled_.notify_all();
    }
    settled_.notify_all();
}

}  // namespace eng
