/*
 * Thin wrappers over POSIX calls that hand failures back as text or through errno. A new file goes
 * from CreateNew to WriteAndClose, which owns the descriptor from then on and closes it on success
 * and failure alike; ReadAtMost leaves its descriptor open for the caller to close.
 */
#include "platform/system/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::fileops {

std::string Reason(int err) {
    return std::strerror(err);
}

int CreateNew(const std::string& path) {
    // A taken name fails with EEXIST, left in errno for the caller to test.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::string WriteAndClose(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close may set errno itself and hide why the write failed.
            const int err = errno;
            ::close(fd);
            return Reason(err);
        }
        // A write may take only part: 4096 of 10000 bytes leaves 5904 to go.
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return Reason(err);
    }
    return ::close(fd) == 0 ? std::string() : Reason(errno);
}

void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the caller is not told of a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

ReadResult ReadAtMost(int fd, size_t limit, std::string& text, std::string& error) {
    text.clear();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Reason(errno);
        return ReadResult::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
        return ReadResult::NotAFile;
    }
    // Its size first, so that a huge (or sparse) file is never read; then at most one byte past
    // the limit, for a file that grows meanwhile.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > limit)
        return ReadResult::TooLarge;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason(errno);
            return ReadResult::Failed;
        }
        if (n == 0) return ReadResult::Whole;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > limit) {
            // Exactly `limit` bytes still count as whole; beyond that no partial text is handed
            // back.
            text.clear();
            return ReadResult::TooLarge;
        }
    }
}

}  // namespace eng::fileops
