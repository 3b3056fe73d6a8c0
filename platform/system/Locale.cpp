/*
 * Turns a locale string into a one-word English language name. The string loses its codeset and
 * modifier, is split into language and region, and both are case-folded before anything is
 * compared. Chinese is settled by its region, other languages by a table lookup, and the
 * environment reader feeds its chosen variable through the same steps.
 */
#include "platform/system/Locale.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

struct Lang {
    const char* code;
    const char* name;
};

// Codes must be lower case, since the lookup compares them with lowered text. Chinese has no row
// because it is answered before the table is reached.
constexpr Lang kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},      {"ru", "Russian"},
    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
    {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string LanguageFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    std::string s = locale.substr(0, locale.find_first_of(".@"));
    size_t sep = s.find_first_of("_-");
    std::string lang = Lower(s.substr(0, sep));
    // Without a separator `sep` is npos, and npos + 1 would wrap to 0 and make the whole string
    // the region.
    std::string region = sep == std::string::npos ? "" : s.substr(sep + 1);
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (lang == "zh") {
        if (region == "CN" || region == "SG" || region == "HANS") return "ChineseSimplified";
        if (region == "TW" || region == "HK" || region == "MO" || region == "HANT")
            return "ChineseTraditional";
        return "Chinese";
    }
    for (const Lang& l : kLanguages)
        if (lang == l.code) return l.name;
    return "Unknown";  // "C", "POSIX", empty, or a language without a name here
}

std::string SystemLanguageName() {
    // A variable set to an empty string is passed over, but the first non-empty one decides:
    // LC_ALL=C gives "Unknown" even when LANG is fr_FR.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    return "Unknown";
}

}  // namespace eng
