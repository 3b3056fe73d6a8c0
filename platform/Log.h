// The diagnostic log. Lines are the system's own strings; nothing of it is shown to the player.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Log {
  public:
    void write(const std::string& line) {
        if (capture) lines.push_back(line);
        if (sink) sink(line);
    }
    bool contains(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    bool capture = false;  // keep lines in `lines` (tests)
    std::vector<std::string> lines;
    std::function<void(const std::string&)> sink;
};

}  // namespace eng
