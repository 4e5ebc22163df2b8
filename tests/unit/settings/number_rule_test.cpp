// The number rule of the settings files.
#include <gtest/gtest.h>

#include "common/settings/settings_number.h"

namespace {

struct NumberCase {
    const char* text;
    int32_t expected;
};

TEST(SettingsNumber, ReadsValuesOrThePositionOfTheFirstBadCharacter) {
    const NumberCase cases[] = {
        {"400000", 400000},
        {"+12", 12},
        {"-5000", -5000},
        {"0x61A80", 400000},
        {"0X61a80", 400000},
        {"61A80H", 400000},
        {"61a80h", 400000},
        {"512   ", 512},          // trailing blanks ignored
        {"1E", 2},                // E does not fit a decimal number
        {" 512", 1},              // a leading blank does not fit
        {"12G4H", 3},
        {"0x", 3},                // no digits after the prefix
        {"H", 1},
        {"-", 2},
        {"0x1FG", 5},
        {"2147483647", 2147483647},
        {"2147483648", 10},       // the digit that overflows 31 bits
        {"-2147483648", 11},
        {"0x7FFFFFFF", 2147483647},
        {"0x80000000", 10},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(settings::ReadSettingsNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
