#include "platform/system/PrefsText.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/NumberText.h"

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
            out += '%';
            AppendHex(out, c, 2, true);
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

}  // namespace

std::string EncodePrefs(const PrefsMap& values) {
    std::string body = std::string(kHeader) + "\n";
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            body += "i ";
            AppendDecimal(body, *i);
        } else {  // nine significant digits give back the same float
            body += "f " + FormatG(static_cast<double>(std::get<float>(value)), 9);
        }
        body += " " + EncodeKey(key) + "\n";
    }
    std::string sum = "end ";
    AppendDecimal(sum, static_cast<long long>(values.size()));
    sum += ' ';
    AppendHex(sum, Fnv1a(body), 8, false);
    return body + sum + "\n";
}

bool DecodePrefs(const std::string& text, PrefsMap& values) {
    values.clear();
    PrefsMap read;
    // The last line carries the entry count and a checksum of everything before it, so a
    // truncated or altered file is told from a whole one.
    if (text.empty() || text.size() > kMaxPrefsText || text.back() != '\n') return false;
    size_t lastStart = text.rfind('\n', text.size() - 2);
    if (lastStart == std::string::npos) return false;
    std::string body = text.substr(0, lastStart + 1);
    std::string last = text.substr(lastStart + 1, text.size() - lastStart - 2);
    // "end COUNT SUM": a decimal count and a hexadecimal checksum, nothing after them. Read with
    // strtoull, not scanf, whose parser would add its weight to the browser build.
    if (last.compare(0, 4, "end ") != 0) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long count = std::strtoull(last.c_str() + 4, &end, 10);
    if (end == last.c_str() + 4 || *end != ' ' || errno) return false;
    const char* sumText = end + 1;
    const unsigned long long sum = std::strtoull(sumText, &end, 16);
    if (end == sumText || *end || errno || sum != Fnv1a(body)) return false;
    size_t lineStart = body.find('\n');
    if (body.compare(0, lineStart, kHeader) != 0) return false;
    for (++lineStart; lineStart < body.size();) {
        const size_t lineEnd = body.find('\n', lineStart);
        const std::string line = body.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        if (line.size() < 4 || line[1] != ' ') return false;
        size_t sp = line.find(' ', 2);
        if (sp == std::string::npos) return false;
        std::string num = line.substr(2, sp - 2);
        std::string key;
        if (!DecodeKey(line.substr(sp + 1), key)) return false;
        errno = 0;
        if (line[0] == 'i') {
            long long v = std::strtoll(num.c_str(), &end, 10);
            if (*end || errno || v < INT32_MIN || v > INT32_MAX) return false;
            read[key] = static_cast<int>(v);
        } else if (line[0] == 'f') {
            float v = 0;
            if (!ParseFloat(num, v)) return false;
            read[key] = v;
        } else {
            return false;
        }
    }
    if (read.size() != count) return false;
    values = std::move(read);
    return true;
}

}  // namespace eng
