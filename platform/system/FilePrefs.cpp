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

// How long a write waits for another copy of the game to finish its own.
constexpr auto kLockPatience = std::chrono::seconds(3);

}  // namespace

FilePrefs::FilePrefs(std::string path, LogFn log)
    : DurablePrefs(std::move(log)), path_(std::move(path)) {
    removeStaleTemporaries();
    load();
}

// Changes that could not be written so far get one more try.
FilePrefs::~FilePrefs() {
    if (!saved()) save();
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

std::unique_ptr<DurablePrefs::Lock> FilePrefs::lock(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    const std::string lockPath = path_ + ".lock";
    int fd =
        ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + lockPath + ": " + Reason(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = lockPath + " is not a regular file";
        return nullptr;
    }
    // Another copy holds it only while it writes: wait for that, but not for ever.
    const auto until = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() > until) {
            ::close(fd);
            error = err == EWOULDBLOCK ? lockPath + " is held by another program"
                                       : "cannot lock " + lockPath + ": " + Reason(err);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::make_unique<FileLock>(fd);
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
