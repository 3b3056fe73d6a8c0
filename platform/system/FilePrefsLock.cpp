// The lock between copies of the game: flock on "prefs.txt.lock", never waited for. A lock file
// that is not a plain file of this user's (a link, even a dangling one, a folder, a pipe) is
// replaced by one: never followed, never written through, and it never stops the saving.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/system/FileOps.h"
#include "platform/system/FilePrefs.h"

namespace eng {

using namespace fileops;

namespace {

class FileLock : public DurablePrefs::Lock {
  public:
    explicit FileLock(int fd) : fd_(fd) {}
    ~FileLock() override { ::close(fd_); }  // closing releases the lock

  private:
    int fd_;
};

// Opens the lock file as a plain file of this user's, or says why it is none: -1 with `odd`
// set when it is something else in its place, -1 with `error` set when it cannot be had.
int OpenLockFile(const std::string& path, struct stat& st, bool& odd, std::string& error) {
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        // A link (ELOOP), a folder (EISDIR), a socket (ENXIO), a file it may not read.
        odd = err == ELOOP || err == EISDIR || err == ENXIO || err == EACCES;
        error = "cannot open " + path + ": " + Reason(err);
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        odd = true;
        error = path + " is not a plain file";
        return -1;
    }
    return fd;
}

std::string Kind(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "something that is gone";
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (!S_ISREG(st.st_mode)) return "a device";
    if (st.st_uid != ::geteuid()) return "a file of another user";
    return "a file it may not open";
}

}  // namespace

DurablePrefs::Locking FilePrefs::lock() {
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    const std::string path = lockPath();
    // Two copies that replace the lock file at once, or one that replaces it while another
    // holds the old one: whoever locked a file that no longer has the name tries again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat st {};
        bool odd = false;
        std::string error;
        const int fd = OpenLockFile(path, st, odd, error);
        if (fd < 0) {
            if (!odd) return {nullptr, false, error};
            if (error = replaceLock(); !error.empty()) return {nullptr, false, error};
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EINTR) continue;
            // Another copy holds it only while it writes: the writer tries again later.
            if (err == EWOULDBLOCK) return {nullptr, true, path + " is held by another program"};
            return {nullptr, false, "cannot lock " + path + ": " + Reason(err)};
        }
        struct stat now {};
        if (::lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            return {std::make_unique<FileLock>(fd), false, {}};
        ::close(fd);
    }
    return {nullptr, true, path + " keeps being replaced"};
}

// Puts a new, empty lock file of this user's in place of what is there, by renaming it over
// the name (which replaces a link itself, never what it points at); a folder is first moved
// aside, whole. Empty, or why it could not.
std::string FilePrefs::replaceLock() {
    const std::string path = lockPath(), fresh = temporary();
    const std::string kind = Kind(path);
    int fd = CreateNew(fresh);
    if (fd < 0 && errno == EEXIST) {
        ::unlink(fresh.c_str());
        fd = CreateNew(fresh);
    }
    if (fd < 0) return "cannot create " + fresh + ": " + Reason(errno);
    ::close(fd);
    std::string moved;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        moved = path + ".moved-" + Stamp();
        if (::rename(path.c_str(), moved.c_str()) != 0) {
            const int err = errno;
            ::unlink(fresh.c_str());
            return "cannot move the folder " + path + " aside: " + Reason(err);
        }
    }
    if (::rename(fresh.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(fresh.c_str());
        return "cannot replace " + path + ": " + Reason(err);
    }
    SyncFolder(folder());
    warn("Preferences: " + path + " was " + kind + ", not a plain file of this game's; " +
         (moved.empty() ? "replaced it" : "moved it to " + moved + " and made a new one"));
    return {};
}

}  // namespace eng
