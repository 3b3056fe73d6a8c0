#include "platform/system/FilePrefs.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

constexpr const char* kHeader = "twinpath-prefs 1";

uint32_t Fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Keys are stored percent-encoded, so any key fits on one line between spaces.
std::string EncodeKey(const std::string& key) {
    std::string out;
    for (unsigned char c : key) {
        if (c <= 0x20 || c == '%' || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool DecodeKey(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        if (i + 2 >= in.size()) return false;
        char hex[3] = {in[i + 1], in[i + 2], 0};
        char* end = nullptr;
        long v = std::strtol(hex, &end, 16);
        if (end != hex + 2) return false;
        out += static_cast<char>(v);
        i += 2;
    }
    // The empty key is a key like any other: the writer stores it, so it must read back.
    return true;
}

// Writes all of `data` to a new file at `path` and flushes it to the disk.
bool WriteFileSynced(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

}  // namespace

FilePrefs::FilePrefs(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
    load();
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

std::string FilePrefs::Encode(const std::map<std::string, Value>& values) {
    std::string body = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) {
        char buf[64];
        if (const int* i = std::get_if<int>(&value))
            std::snprintf(buf, sizeof buf, "i %d ", *i);
        else  // nine significant digits give back the same float
            std::snprintf(buf, sizeof buf, "f %.9g ", static_cast<double>(std::get<float>(value)));
        body += buf + EncodeKey(key) + "\n";
    }
    char sum[48];
    std::snprintf(sum, sizeof sum, "end %zu %08" PRIx32 "\n", values.size(), Fnv1a(body));
    return body + sum;
}

bool FilePrefs::Decode(const std::string& text, std::map<std::string, Value>& values) {
    values.clear();
    // The last line carries the entry count and a checksum of everything before it, so a
    // truncated or altered file is told from a whole one.
    if (text.empty() || text.back() != '\n') return false;
    size_t lastStart = text.rfind('\n', text.size() - 2);
    if (lastStart == std::string::npos) return false;
    std::string body = text.substr(0, lastStart + 1);
    std::string last = text.substr(lastStart + 1, text.size() - lastStart - 2);
    size_t count = 0;
    uint32_t sum = 0;
    char tail = 0;
    if (std::sscanf(last.c_str(), "end %zu %" SCNx32 "%c", &count, &sum, &tail) != 2) return false;
    if (sum != Fnv1a(body)) return false;
    std::istringstream in(body);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    while (std::getline(in, line)) {
        if (line.size() < 4 || line[1] != ' ') return false;
        size_t sp = line.find(' ', 2);
        if (sp == std::string::npos) return false;
        std::string num = line.substr(2, sp - 2);
        std::string key;
        if (!DecodeKey(line.substr(sp + 1), key)) return false;
        char* end = nullptr;
        errno = 0;
        if (line[0] == 'i') {
            long long v = std::strtoll(num.c_str(), &end, 10);
            if (*end || errno || v < INT32_MIN || v > INT32_MAX) return false;
            values[key] = static_cast<int>(v);
        } else if (line[0] == 'f') {
            float v = std::strtof(num.c_str(), &end);
            if (*end || num.empty()) return false;
            values[key] = v;
        } else {
            return false;
        }
    }
    return values.size() == count;
}

// A writer that was killed between writing its temporary file and the rename leaves that file
// behind. Remove the ones whose writer (the number after ".tmp") is no longer running.
void FilePrefs::removeStaleTemporaries() const {
#ifndef __EMSCRIPTEN__
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path_);
    fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string prefix = p.filename().string() + ".tmp";
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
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

void FilePrefs::load() {
    removeStaleTemporaries();
    values_.clear();
    std::ifstream f(path_, std::ios::binary);
    if (!f) {
        if (log_) log_("Preferences: no stored file, starting empty");
        return;
    }
    std::stringstream buf;
    buf << f.rdbuf();
    if (!Decode(buf.str(), values_)) {
        values_.clear();
        if (log_) log_("Preferences: stored file is damaged, starting empty");
    }
}

void FilePrefs::changed() {
    std::error_code ec;
    std::filesystem::path p(path_);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::string tmp = path_ + ".tmp" + std::to_string(::getpid());
    lastWriteOk_ =
        WriteFileSynced(tmp, Encode(values_)) && std::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!lastWriteOk_) {
        std::remove(tmp.c_str());
        if (log_) log_("Preferences: could not write " + path_);
    }
}

}  // namespace eng
