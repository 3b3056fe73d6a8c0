// The browser reports its language as a BCP 47 tag ("en-US", "zh-Hant-TW"); the game wants the
// same names the desktop build gets from its locale ("English", "ChineseTraditional", ...).
#pragma once

#include <string>
#include <string_view>

namespace eng::web {

// The tag as a locale string of the desktop form: "zh-Hant-TW" -> "zh_HANT", "fr-CA" -> "fr_CA".
// For Chinese the script subtag decides when present, else the region.
std::string LocaleFromLanguageTag(std::string_view tag);

// The language name of a browser tag: "zh-CN"/"zh-SG" give "ChineseSimplified", "zh-TW"/"zh-HK"
// give "ChineseTraditional", others their English name, anything unknown "Unknown".
std::string LanguageNameFromTag(std::string_view tag);

}  // namespace eng::web
