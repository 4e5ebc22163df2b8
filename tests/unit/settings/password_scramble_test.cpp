// The cleanup password scramble and the VARNO_SCRAMBLE_KEY setting.
#include <gtest/gtest.h>

#include <sstream>

#include "common/settings/password_scramble.h"

namespace {

using settings::ScrambleKeyFrom;
using settings::ScramblePassword;
using settings::UnscramblePassword;

TEST(PasswordScramble, ThreeCharactersBecomeSixHexDigitsAndComeBack) {
    const std::string key = "ABCDEFGHIJKL";
    const std::string stored = ScramblePassword("abc", key);
    // 'a'^'A' = 0x20, 'b'^'B' = 0x20, 'c'^'C' = 0x20.
    EXPECT_EQ(stored, "202020");
    EXPECT_EQ(UnscramblePassword(stored, key), "abc");
}

TEST(PasswordScramble, KeyRepeatsPastTwelveCharacters) {
    const std::string key = "ABCDEFGHIJKL";
    const std::string password = "SIXTEEN-CHARS-XY";
    const std::string stored = ScramblePassword(password, key);
    ASSERT_EQ(stored.size(), 32u);
    // Character 13 is combined with the key's first character again.
    EXPECT_EQ(stored.substr(24, 2), ScramblePassword(password.substr(12, 1), "A"));
    EXPECT_EQ(UnscramblePassword(stored, key), password);
}

TEST(PasswordScramble, EmptyAndDamagedValues) {
    const std::string key = "ABCDEFGHIJKL";
    EXPECT_EQ(ScramblePassword("", key), "");
    EXPECT_EQ(UnscramblePassword("", key), "");
    // Lower-case digits read as well; reading stops at a pair that is not hexadecimal, and a
    // single character left over is ignored.
    EXPECT_EQ(UnscramblePassword("2020", key), "ab");
    EXPECT_EQ(UnscramblePassword("20ZZ20", key), "a");
    EXPECT_EQ(UnscramblePassword("202", key), "a");
    EXPECT_EQ(UnscramblePassword("7f", key), std::string(1, static_cast<char>(0x7F ^ 'A')));
}

TEST(ScrambleKeySetting, TwelveCharactersOrTheBuiltInKey) {
    std::ostringstream errors;
    const std::string builtIn = ScrambleKeyFrom(nullptr, errors);
    EXPECT_EQ(builtIn.size(), settings::kScrambleKeyLength);
    EXPECT_EQ(ScrambleKeyFrom("", errors), builtIn);
    EXPECT_EQ(ScrambleKeyFrom("123456789012", errors), "123456789012");
    EXPECT_TRUE(errors.str().empty());

    for (const char* wrongLength : {"SHORT", "1234567890123"}) {
        std::ostringstream report;
        EXPECT_EQ(ScrambleKeyFrom(wrongLength, report), builtIn) << wrongLength;
        EXPECT_NE(report.str().find("VARNO_SCRAMBLE_KEY"), std::string::npos);
    }
}

}  // namespace
