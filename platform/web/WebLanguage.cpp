#include "platform/web/WebLanguage.h"

#include <vector>

#include "platform/system/Locale.h"

namespace eng::web {

std::string LocaleFromLanguageTag(std::string_view tag) {
    std::vector<std::string> parts(1);
    for (char c : tag) {
        if (c == '-' || c == '_')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    if (parts.size() == 1 || parts[1].empty()) return parts[0];
    // A four-letter subtag is a script ("Hans", "Latn"); it tells the Chinese variants apart.
    // Elsewhere the region after it is what the locale form keeps.
    const bool script = parts[1].size() == 4;
    if (script && (parts[0] == "zh" || parts[0] == "ZH")) return parts[0] + "_" + parts[1];
    if (script) return parts.size() > 2 ? parts[0] + "_" + parts[2] : parts[0];
    return parts[0] + "_" + parts[1];
}

std::string LanguageNameFromTag(std::string_view tag) {
    return LanguageFromLocale(LocaleFromLanguageTag(tag));
}

}  // namespace eng::web
