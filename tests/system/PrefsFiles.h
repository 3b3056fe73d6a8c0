// What the tests of the preferences file share: reading and writing files whole, a log that
// keeps its lines, the names in a folder, and changes that wait until they are written.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/FilePrefs.h"

namespace prefsfiles {

using eng::FilePrefs;
namespace fs = std::filesystem;

inline std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void WriteAll(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << data;
}

struct Logged {
    std::vector<std::string> lines;
    FilePrefs::LogFn fn() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
};

inline std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The copies kept aside of `file` in its folder, by name.
inline std::vector<std::string> KeptCopies(const std::string& dir, const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& n : Names(dir))
        if (n.rfind(file + ".damaged-", 0) == 0) out.push_back(dir + "/" + n);
    return out;
}

// The store writes on a thread of its own: the test looks once it is done.
inline void Settle(FilePrefs& p) {
    p.waitWritten(std::chrono::seconds(30));
}
inline void SetInt(FilePrefs& p, const std::string& key, int value) {
    p.setInt(key, value);
    Settle(p);
}
inline void SetFloat(FilePrefs& p, const std::string& key, float value) {
    p.setFloat(key, value);
    Settle(p);
}

// A finished game as the game stores it: counted, and the better best time kept.
inline void FinishGame(FilePrefs& p, float time) {
    p.update(eng::PrefsChange("a finished game", time, [](const float& t, eng::PrefsValues& v) {
        v.setInt("RecordAllCount", v.getInt("RecordAllCount") + 1);
        float best = v.getFloat("RecordTime0_0");
        if (best <= 0 || t < best) v.setFloat("RecordTime0_0", t);
    }));
    Settle(p);
}

}  // namespace prefsfiles
