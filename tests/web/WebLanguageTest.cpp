/*
 * Runs a table of browser language tags through LanguageNameFromTag and expects the language name
 * paired with each one.
 */
#include <gtest/gtest.h>

#include "platform/web/WebLanguage.h"

namespace {

TEST(WebLanguage, BrowserTagsGiveTheDesktopNames) {
    // Letter case does not count, and an underscore separates as a hyphen does. Plain "zh" names
    // neither script, and empty or unrecognised tags must still give a name, "Unknown".
    const struct {
        const char* tag;
        const char* name;
    } cases[] = {
        {"en-US", "English"},
        {"EN-gb", "English"},
        {"fr", "French"},
        {"fr-CA", "French"},
        {"pt-BR", "Portuguese"},
        {"de_DE", "German"},
        {"zh-CN", "ChineseSimplified"},
        {"zh-SG", "ChineseSimplified"},
        {"zh-Hans", "ChineseSimplified"},
        {"zh-Hans-HK", "ChineseSimplified"},  // the script decides, not the region
        {"zh-TW", "ChineseTraditional"},
        {"zh-HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"sr-Latn-RS", "SerboCroatian"},
        {"nb-NO", "Norwegian"},
        {"", "Unknown"},
        {"xx-YY", "Unknown"},
        {"-", "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::web::LanguageNameFromTag(c.tag), c.name) << c.tag;
}

}  // namespace
