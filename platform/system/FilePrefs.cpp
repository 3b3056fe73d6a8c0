#include "platform/system/FilePrefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/system/FileOps.h"
#include "platform/system/PrefsText.h"

namespace eng {

using namespace fileops;

FilePrefs::FilePrefs(std::string path, LogFn warn, LogFn note)
    : DurablePrefs(std::move(warn), std::move(note)), path_(std::move(path)) {
    removeStaleTemporaries();
    load();
}

FilePrefs::~FilePrefs() {
    close();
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
        return {};
    return dir + "/prefs.txt";
}

std::unique_ptr<PrefsStore> FilePrefs::OpenDefault(LogFn warn, LogFn note) {
    const std::string path = DefaultPath();
    if (!path.empty()) return std::make_unique<FilePrefs>(path, std::move(warn), std::move(note));
    // Not in the folder the game happened to be started from: nobody would look for it there.
    if (warn)
        warn(
            "Preferences: no folder to keep them in (neither TWINPATH_DATA_DIR, XDG_DATA_HOME "
            "nor HOME is set); nothing of this run is saved");
    return std::make_unique<MemoryPrefs>();
}

std::string FilePrefs::folder() const {
    std::filesystem::path p(path_);
    return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

FilePrefs::Stored FilePrefs::read(Slot slot) const {
    const std::string f = file(slot);
    // Not blocking: a pipe planted under the name must not hang the game.
    const int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return {Stored::Unreadable, Reason(errno)};
    }
    Stored out;
    std::string error;
    switch (ReadAtMost(fd, kMaxPrefsText, out.text, error)) {
        case ReadResult::Whole:
            out.state = Stored::Present;
            break;
        case ReadResult::TooLarge:
            out.state = Stored::TooLarge;
            break;
        case ReadResult::NotAFile:
            out = {Stored::NotAFile, error};
            break;
        case ReadResult::Failed:
            out = {Stored::Unreadable, error};
            break;
    }
    ::close(fd);
    return out;
}

std::string FilePrefs::write(Slot slot, const std::string& text) {
    const std::string target = file(slot);
    const std::string tmp = temporary();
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

std::string FilePrefs::keepAside(Slot slot, const Stored& stored, std::string& error) {
    const std::string f = file(slot);
    if (std::string kept = keptBefore(slot, stored); !kept.empty()) return kept;
    const std::string base = f + ".damaged-" + Stamp();
    const int first = NextCopyNumber(keptCopies(slot), base);
    for (int n = first; n < first + 100; ++n) {
        const std::string kept = CopyName(base, n);
        // A second name for the damaged file itself: nothing is copied, whatever its size, and
        // the generation keeps its own name until the repaired store replaces it.
        if (::link(f.c_str(), kept.c_str()) == 0) {
            SyncFolder(folder());
            return kept;
        }
        if (errno == EEXIST) continue;
        // A file system without links: a copy of the text read, or else the file itself moved.
        if (stored.state == Stored::Present) {
            const int fd = CreateNew(kept);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) {
                error = "cannot create " + kept + ": " + Reason(errno);
                return {};
            }
            if (error = WriteAndClose(fd, stored.text); !error.empty()) {
                ::unlink(kept.c_str());
                return {};
            }
        } else {
            struct stat st {};
            if (::lstat(kept.c_str(), &st) == 0) continue;
            if (::rename(f.c_str(), kept.c_str()) != 0) {
                error = "cannot move it to " + kept + ": " + Reason(errno);
                return {};
            }
        }
        SyncFolder(folder());
        return kept;
    }
    error = "every name for a copy of " + f + " at this time is taken";
    return {};
}

// A copy kept already of what `slot` holds: the same file (kept by a write that was cut short
// before it replaced it), or the same text.
std::string FilePrefs::keptBefore(Slot slot, const Stored& stored) const {
    struct stat cur {};
    const bool here = ::lstat(file(slot).c_str(), &cur) == 0;
    for (const std::string& copy : keptCopies(slot)) {
        struct stat st {};
        if (::lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (here && st.st_dev == cur.st_dev && st.st_ino == cur.st_ino) return copy;
        if (stored.state != Stored::Present ||
            static_cast<unsigned long long>(st.st_size) != stored.text.size())
            continue;
        const int fd = ::open(copy.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        std::string text, error;
        const bool same =
            ReadAtMost(fd, kMaxPrefsText, text, error) == ReadResult::Whole && text == stored.text;
        ::close(fd);
        if (same) return copy;
    }
    return {};
}

std::vector<std::string> FilePrefs::keptCopies(Slot slot) const {
    namespace fs = std::filesystem;
    const fs::path f(file(slot));
    const std::string prefix = f.filename().string() + ".damaged-";
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const std::string name = entry.path().filename().string();
        // Files (and links) only: a folder of that name is nothing the store made.
        if (name.compare(0, prefix.size(), prefix) == 0 && !entry.is_directory(ec))
            out.push_back((f.parent_path() / name).string());
    }
    return out;
}

void FilePrefs::removeCopy(const std::string& name) {
    // A copy is a file (or a link) the store made; a folder of that name is not touched.
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(name.c_str());
}

std::string FilePrefs::temporary() const {
    return path_ + ".tmp" + std::to_string(::getpid());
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
