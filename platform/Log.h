// The diagnostic log. Lines are the system's own strings; nothing of it is shown to the player.
// Diagnostic lines tell what the game did ("StartNewLevel 0"); warnings and errors tell of
// something that went wrong (a missing file, a store that could not be written). Programs show
// warnings and errors by default and diagnostic lines only when asked; a test may keep them all.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Diagnostic, Warning, Error };

class Log {
  public:
    void write(const std::string& line) { emit(LogLevel::Diagnostic, line); }
    void warn(const std::string& line) { emit(LogLevel::Warning, line); }
    void error(const std::string& line) { emit(LogLevel::Error, line); }
    bool contains(const std::string& line) const {
        for (auto& l : lines)
            if (l == line) return true;
        return false;
    }
    bool capture = false;  // keep lines of every level in `lines` (tests)
    std::vector<std::string> lines;
    std::function<void(LogLevel, const std::string&)> sink;

  private:
    void emit(LogLevel level, const std::string& line) {
        if (capture) lines.push_back(line);
        if (sink) sink(level, line);
    }
};

}  // namespace eng
