// The system language from the locale settings (LC_ALL, then LC_MESSAGES, then LANG): its English
// name as one word ("English", "French", "ChineseSimplified", ...), or "Unknown".
#pragma once

#include <string>

namespace eng {

// Name of the language of a locale string such as "zh_TW.UTF-8" or "fr_FR@euro".
std::string LanguageFromLocale(const std::string& locale);
// The language of the process's environment.
std::string SystemLanguageName();

}  // namespace eng
