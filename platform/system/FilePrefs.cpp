#include "platform/system/FilePrefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace eng {

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// A new file for this user alone. A name that is already there, a symbolic link included, is
// never opened.
int CreateNew(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Writes all of `data` to `fd`, flushes it to the disk and closes it: empty, or why it failed.
std::string WriteAndClose(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return Reason(err);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Reason(err);
    }
    return ::close(fd) == 0 ? std::string() : Reason(errno);
}

// A rename is on the disk once its folder is.
void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

class FileLock : public DurablePrefs::Lock {
  public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }  // closing releases the lock

  private:
    int fd_;
};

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

FilePrefs::FilePrefs(std::string path, LogFn warn, LogFn note)
    : DurablePrefs(std::move(warn), std::move(note)), path_(std::move(path)) {
    removeStaleTemporaries();
    load();
}

FilePrefs::~FilePrefs() {
    close();
}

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

std::string FilePrefs::DefaultPath() {
    std::string dir;
    if (const char* d = std::getenv("TWINPATH_DATA_DIR"); d && *d)
        dir = d;
    else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        dir = std::string(x) + "/twinpath";
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = std::string(h) + "/.local/share/twinpath";
    else
        dir = ".";
    return dir + "/prefs.txt";
}

std::string FilePrefs::folder() const {
    std::filesystem::path p(path_);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

FilePrefs::Stored FilePrefs::read(Slot slot) const {
    const std::string f = file(slot);
    // Not blocking: a pipe planted under the name must not hang the game.
    int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return {Stored::Unreadable, Reason(errno)};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Stored::Unreadable, "not a regular file"};
    }
    Stored out{Stored::Present, {}};
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out = {Stored::Unreadable, Reason(errno)};
            break;
        }
        if (n == 0) break;
        out.text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

std::string FilePrefs::write(Slot slot, const std::string& text) {
    const std::string target = file(slot);
    const std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
    int fd = CreateNew(tmp);
    if (fd < 0 && errno == EEXIST) {
        // Left by an earlier program that had this number, or planted: the name is removed (a
        // link goes, not what it points at) and made anew.
        ::unlink(tmp.c_str());
        fd = CreateNew(tmp);
    }
    if (fd < 0) return "cannot create " + tmp + ": " + Reason(errno);
    std::string error = WriteAndClose(fd, text);
    if (error.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) error = Reason(errno);
    if (!error.empty()) {
        ::unlink(tmp.c_str());
        return error;
    }
    SyncFolder(folder());
    return {};
}

std::string FilePrefs::keepAside(Slot slot, const std::string& text, std::string& error) {
    const std::string base = file(slot) + ".damaged-" + Stamp();
    for (int n = 1; n <= 100; ++n) {
        const std::string kept = n == 1 ? base : base + "-" + std::to_string(n);
        int fd = CreateNew(kept);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            error = "cannot create " + kept + ": " + Reason(errno);
            return {};
        }
        if (error = WriteAndClose(fd, text); !error.empty()) {
            ::unlink(kept.c_str());
            return {};
        }
        SyncFolder(folder());
        return kept;
    }
    error = "every name for a copy of " + file(slot) + " at this time is taken";
    return {};
}

DurablePrefs::Locking FilePrefs::lock() {
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    const std::string lockFile = lockPath();
    int fd =
        ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return {nullptr, false, "cannot open " + lockFile + ": " + Reason(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {nullptr, false, lockFile + " is not a regular file"};
    }
    // Another copy holds it only while it writes: the writer tries again later.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EINTR) continue;
        ::close(fd);
        if (err == EWOULDBLOCK) return {nullptr, true, lockFile + " is held by another program"};
        return {nullptr, false, "cannot lock " + lockFile + ": " + Reason(err)};
    }
    return {std::make_unique<FileLock>(fd), false, {}};
}

// A writer that was killed between writing its temporary file and the rename leaves that file
// behind. Remove the ones whose writer (the number after ".tmp") is no longer running.
void FilePrefs::removeStaleTemporaries() const {
#ifndef __EMSCRIPTEN__
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string prefix = fs::path(path_).filename().string() + ".tmp";
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = static_cast<pid_t>(std::stol(digits));
        if (pid > 0 && ::kill(pid, 0) == -1 && errno == ESRCH) fs::remove(entry.path(), ec);
    }
#endif
}

}  // namespace eng
