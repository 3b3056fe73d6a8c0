// What the store does with damaged generations: the current one set aside and replaced by the
// backup, kept copies bounded in number, and a backup that cannot be written told of and passed.
#include <algorithm>
#include <ctime>

#include "platform/NumberText.h"
#include "platform/system/DurablePrefs.h"
#include "platform/system/PrefsText.h"

namespace eng {

namespace {

bool Digits(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// A kept copy's place in time, from the end of its name: "20260131T235959Z", or
// "20260131T235959Z-2" for the second copy of that second. False for any other name.
bool CopyOrder(const std::string& tail, std::string& stamp, long& n) {
    if (!Digits(tail, 0, 8) || tail.size() < 16 || tail[8] != 'T' || !Digits(tail, 9, 6) ||
        tail[15] != 'Z')
        return false;
    stamp = tail.substr(0, 16);
    n = 1;
    if (tail.size() == 16) return true;
    if (tail[16] != '-' || tail.size() < 18 || tail.size() > 20 ||
        !Digits(tail, 17, tail.size() - 17))
        return false;
    // One to three digits, read here: std::stol's error path would bring a message formatter
    // into the web build.
    n = 0;
    for (size_t i = 17; i < tail.size(); ++i)
        n = n * 10 + (tail[i] - '0');
    return true;
}

const char* Why(bool tooLarge) {
    return tooLarge ? " (larger than any store)" : "";
}

}  // namespace

std::string DurablePrefs::Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // YYYYMMDDTHHMMSSZ (strftime would bring a formatter of its own into the web build).
    std::string text;
    AppendDecimal(text, utc.tm_year + 1900LL, 4);
    for (int field : {utc.tm_mon + 1, utc.tm_mday})
        AppendDecimal(text, field, 2);
    text += 'T';
    for (int field : {utc.tm_hour, utc.tm_min, utc.tm_sec})
        AppendDecimal(text, field, 2);
    return text + "Z";
}

// The current generation is damaged: it is set aside and the backup, when it is whole, is what
// the change applies to. False when the damaged generation could not be set aside, or the backup
// is damaged too and could not be: then nothing is written.
bool DurablePrefs::restore(const Stored& damaged, PrefsMap& base) {
    const std::string current = name(Slot::Current), backup = name(Slot::Backup);
    std::string error;
    const std::string kept = keep(Slot::Current, damaged, error);
    if (kept.empty()) {
        warn("Preferences: " + current + " is damaged" + Why(damaged.state == Stored::TooLarge) +
             " and could not be kept aside (" + error +
             "); it is left as it is and nothing is saved over it");
        return false;
    }
    const std::string head = "Preferences: " + current + " is damaged" +
                             Why(damaged.state == Stored::TooLarge) + "; kept it as " + kept;
    const Stored last = read(Slot::Backup);
    switch (last.state) {
        case Stored::Missing:
            warn(head + "; no good copy, starting empty");
            return true;
        case Stored::NotAFile:
            // Nothing of the game's is there to load or to lose.
            warn(head + "; the last good copy " + backup + " is no file (" + last.text +
                 "), starting empty");
            return true;
        case Stored::Present:
            if (DecodePrefs(last.text, base)) {
                warn(head + " and loaded the last good copy " + backup);
                return true;
            }
            break;
        case Stored::TooLarge:
        case Stored::Unreadable:
            break;
    }
    // The backup is no good copy either: it is set aside too, so that no later write replaces it.
    const std::string what =
        last.state == Stored::Unreadable
            ? "the backup that cannot be read (" + last.text + ")"
            : std::string("the damaged backup") + Why(last.state == Stored::TooLarge);
    const std::string keptBackup = keep(Slot::Backup, last, error);
    if (keptBackup.empty()) {
        warn(head + "; " + what + " " + backup + " could not be kept aside (" + error +
             "); nothing is saved over them");
        return false;
    }
    warn(head + ", " + what + " as " + keptBackup + "; no good copy, starting empty");
    return true;
}

int DurablePrefs::NextCopyNumber(const std::vector<std::string>& copies, const std::string& base) {
    const std::string prefix = base.substr(0, base.size() - 16);
    int next = 1;
    for (const std::string& c : copies) {
        std::string stamp;
        long n = 0;
        if (c.compare(0, base.size(), base) == 0 && CopyOrder(c.substr(prefix.size()), stamp, n))
            next = std::max(next, static_cast<int>(n) + 1);
    }
    return next;
}

std::string DurablePrefs::keep(Slot slot, const Stored& stored, std::string& error) {
    const std::string kept = keepAside(slot, stored, error);
    if (kept.empty()) return kept;
    struct Copy {
        std::string stamp;
        long n;
        std::string name;
    };
    std::vector<Copy> copies;
    const std::string prefix = name(slot) + ".damaged-";
    for (const std::string& n : keptCopies(slot)) {
        Copy c{{}, 0, n};
        if (n.compare(0, prefix.size(), prefix) == 0 &&
            CopyOrder(n.substr(prefix.size()), c.stamp, c.n))
            copies.push_back(std::move(c));
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    for (size_t i = 0; i + kKeptCopies < copies.size(); ++i)
        if (copies[i].name != kept) removeCopy(copies[i].name);
    return kept;
}

void DurablePrefs::toldOfBackup(const std::string& error) {
    bool tell = false;
    {
        std::lock_guard<std::mutex> held(mutex_);
        tell = !error.empty() && error != backupTrouble_;
        backupTrouble_ = error;
    }
    if (tell)
        warn("Preferences: could not write " + name(Slot::Backup) + " (" + error + "); " +
             name(Slot::Current) + " is written without a backup of what it held before");
}

}  // namespace eng
