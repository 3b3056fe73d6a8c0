// The system language from the locale settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/system/Locale.h"

// The territory matters only for Chinese here: zh_SG is simplified, zh_HK traditional, and a bare
// zh stays plain "Chinese". An encoding or @modifier leaves the name unchanged, and an empty or
// unlisted locale gives "Unknown".
TEST(Locale, LanguageNames) {
    struct Case {
        const char* locale;
        const char* name;
    } cases[] = {{"zh_CN.UTF-8", "ChineseSimplified"},
                 {"zh_SG", "ChineseSimplified"},
                 {"zh_TW.UTF-8", "ChineseTraditional"},
                 {"zh_HK.Big5", "ChineseTraditional"},
                 {"zh", "Chinese"},
                 {"en_US.UTF-8", "English"},
                 {"en_GB", "English"},
                 {"fr_FR@euro", "French"},
                 {"de_DE.UTF-8", "German"},
                 {"ja_JP.eucJP", "Japanese"},
                 {"pt_BR", "Portuguese"},
                 {"nb_NO", "Norwegian"},
                 {"C", "Unknown"},
                 {"POSIX", "Unknown"},
                 {"C.UTF-8", "Unknown"},
                 {"", "Unknown"},
                 {"xx_YY", "Unknown"}};
    for (auto& c : cases)
        EXPECT_EQ(eng::LanguageFromLocale(c.locale), c.name) << c.locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; the third row shows that an empty variable
// counts as unset.
TEST(Locale, VariablesInTheirOrder) {
    struct Case {
        const char *all, *messages, *lang, *name;
    } cases[] = {{"fr_FR", "de_DE", "it_IT", "French"},
                 {nullptr, "de_DE", "it_IT", "German"},
                 {"", "", "zh_TW", "ChineseTraditional"},
                 {nullptr, nullptr, nullptr, "Unknown"}};
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies, since setenv may invalidate what getenv returned; an empty optional means the
    // variable was unset, not set to "".
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (auto& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        // Null must unset: otherwise fr_FR from the first row would stay in LC_ALL and the second
        // would give French, not German.
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        // EXPECT rather than ASSERT, so a mismatch still reaches the restore below.
        EXPECT_EQ(eng::SystemLanguageName(), c.name);
    }
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}
