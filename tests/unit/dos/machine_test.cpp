// The environment, machine facts, DOS date and time, and random numbers.
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_drive.h"

namespace {

using varno_test::ScopedEnv;

// The host list is split at colons, and each part becomes a DOS path. A part under a mapped drive
// takes that drive's letter and keeps its case, and the rest fall under Z:. The empty parts, in
// the middle and at the end, leave no stray semicolons. An unset variable and an empty one both
// read as "".
TEST(DosEnvironment, PathInDosFormAndEmptyMeansUnset) {
    varno_test::TempDrives drives("C");
    std::string path = "/usr/local/bin::/usr/bin:" + drives.Host() + "/Tools:";
    ScopedEnv env("PATH", path.c_str());
    EXPECT_EQ(dos::GetEnvironment("PATH"), "Z:\\usr\\local\\bin;Z:\\usr\\bin;C:\\Tools");
    ScopedEnv empty("VARNO_SOMETHING", "");
    EXPECT_EQ(dos::GetEnvironment("VARNO_SOMETHING"), "");
    ScopedEnv set("VARNO_SOMETHING_ELSE", "Value with blanks");
    EXPECT_EQ(dos::GetEnvironment("VARNO_SOMETHING_ELSE"), "Value with blanks");
    ScopedEnv unset("VARNO_NOT_THERE", nullptr);
    EXPECT_EQ(dos::GetEnvironment("VARNO_NOT_THERE"), "");
}

// The minor number is a whole number, so "20.30" gives 30, and a lone major gets minor 0. A value
// that is malformed anywhere falls back entirely: "6.x" gives 6.22, not 6.0.
TEST(DosMachine, DosVersionSetting) {
    struct Case {
        const char* value;
        int major, minor;
    } cases[] = {
        {nullptr, 6, 22}, {"5.0", 5, 0}, {"20.30", 20, 30}, {"7", 7, 0}, {"bad", 6, 22}, {"6.x", 6, 22}, {"", 6, 22},
    };
    for (const Case& c : cases) {
        ScopedEnv env("VARNO_DOS_VERSION", c.value);
        dos::DosVersion version = dos::GetDosVersion();
        EXPECT_EQ(version.major, c.major) << (c.value ? c.value : "unset");
        EXPECT_EQ(version.minor, c.minor) << (c.value ? c.value : "unset");
    }
}

// Unset and empty differ here: unset leaves the timeslice detector answering, while empty silences
// all six. Names match in either case, separated by commas, semicolons or blanks.
TEST(DosMachine, DetectionSetting) {
    using dos::Detector;
    const Detector all[] = {Detector::kDesqview, Detector::kTimeslice, Detector::kWindows,
                            Detector::kOs2,      Detector::kIpx,       Detector::kNetwork};
    struct Case {
        const char* value;
        std::set<Detector> answering;
    } cases[] = {
        {nullptr, {Detector::kTimeslice}},
        {"", {}},
        {"Network, IPX;os2 windows", {Detector::kNetwork, Detector::kIpx, Detector::kOs2, Detector::kWindows}},
        {"desqview", {Detector::kDesqview}},
    };
    for (const Case& c : cases) {
        ScopedEnv env("VARNO_DETECT", c.value);
        // Asking every detector also proves that the ones not listed stay silent.
        for (Detector d : all) {
            EXPECT_EQ(dos::Detect(d), c.answering.count(d) == 1) << (c.value ? c.value : "unset") << int(d);
        }
    }
    ScopedEnv env("VARNO_DETECT", "network novell");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(dos::Detect(Detector::kNetwork));
    EXPECT_FALSE(dos::Detect(Detector::kIpx));
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("\"NOVELL\""), std::string::npos);
    // Two Detect calls ran under the capture, so equal first and last positions show that the
    // unknown word was not reported again.
    EXPECT_EQ(errors.find("NOVELL"), errors.rfind("NOVELL"));  // once
}

TEST(DosMachine, MemorySettings) {
    {
        ScopedEnv free("VARNO_FREE_MEMORY", nullptr);
        ScopedEnv ems("VARNO_EMS_FREE", nullptr);
        ScopedEnv xms("VARNO_XMS_FREE", nullptr);
        EXPECT_EQ(dos::LargestFreeBlock(), 600000u);
        EXPECT_FALSE(dos::EmsFreeBytes().has_value());
        EXPECT_FALSE(dos::XmsFreeBytes().has_value());
    }
    ScopedEnv free("VARNO_FREE_MEMORY", "400000");
    ScopedEnv ems("VARNO_EMS_FREE", "0");
    ScopedEnv xms("VARNO_XMS_FREE", "4194304");
    EXPECT_EQ(dos::LargestFreeBlock(), 400000u);
    // Zero free bytes is still a value, distinct from the empty optional that an unset variable
    // gives.
    EXPECT_EQ(dos::EmsFreeBytes(), std::optional<uint32_t>(0));
    EXPECT_EQ(dos::XmsFreeBytes(), std::optional<uint32_t>(4194304));
    ScopedEnv bad("VARNO_FREE_MEMORY", "lots");
    testing::internal::CaptureStderr();
    // A malformed number yields the built-in default, not the 400000 set before it.
    EXPECT_EQ(dos::LargestFreeBlock(), 600000u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("VARNO_FREE_MEMORY"), std::string::npos);
}

// TZ belongs to the whole process, so the fixture saves it when constructed and puts it back after
// each test.
class DosDateTime : public testing::Test {
protected:
    void SetZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    void TearDown() override {
        // An unset TZ must be removed again, since an empty one is a different setting.
        if (hadZone_) setenv("TZ", oldZone_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // Members initialize in declaration order, so this pointer must come first. The string copy
    // below is what survives, because setenv may invalidate what getenv returned.
    const char* old_ = std::getenv("TZ");
    bool hadZone_ = old_ != nullptr;
    std::string oldZone_ = old_ ? old_ : "";
};

// Seven bits of year reach from 1980 to 2107. 2023-11-14 packs as 43 << 9 | 11 << 5 | 14 = 22382.
constexpr uint16_t Date(int year, int month, int day) { return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day); }
constexpr uint16_t Time(int hour, int minute, int second) { return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2)); }

TEST_F(DosDateTime, BothWaysInLocalTime) {
    SetZone("UTC0");
    struct Case {
        std::time_t t;
        dos::DosDateTime stamp;
    } cases[] = {
        {315532800, {Date(1980, 1, 1), Time(0, 0, 0)}},
        {0, {Date(1980, 1, 1), Time(0, 0, 0)}},            // before 1980: clamped
        {-86400, {Date(1980, 1, 1), Time(0, 0, 0)}},
        {1700000001, {Date(2023, 11, 14), Time(22, 13, 20)}},  // odd second: 2-second step
        {951782400, {Date(2000, 2, 29), Time(0, 0, 0)}},
        {4354819199, {Date(2107, 12, 31), Time(23, 59, 58)}},
        {4354819200 + 86400LL * 400, {Date(2107, 12, 31), Time(23, 59, 58)}},  // after 2107: clamped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dos::ToDosDateTime(c.t), c.stamp) << c.t;
    }
    EXPECT_EQ(dos::FromDosDateTime({Date(2023, 11, 14), Time(22, 13, 20)}), 1700000000);
    // Local time: the same instant five hours west.
    SetZone("EST5");
    EXPECT_EQ(dos::ToDosDateTime(1700000001), (dos::DosDateTime{Date(2023, 11, 14), Time(17, 13, 20)}));
    EXPECT_EQ(dos::FromDosDateTime({Date(2023, 11, 14), Time(17, 13, 20)}), 1700000000);
    // 01:00 UTC on 1 January 1980 is still 20:00 on 31 December 1979 in this zone, so clamping has
    // to follow the local date.
    EXPECT_EQ(dos::ToDosDateTime(315532800 + 3600), (dos::DosDateTime{Date(1980, 1, 1), Time(0, 0, 0)}));
}

TEST(DosRandom, StaysInRangeAndVaries) {
    dos::Randomize();
    std::set<uint32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        uint32_t value = dos::Random(65536);
        ASSERT_LT(value, 65536u);
        seen.insert(value);
    }
    // A fair generator repeats only about eight values in 1000 draws from 65536, so 900 leaves
    // ample room.
    EXPECT_GT(seen.size(), 900u);
    EXPECT_EQ(dos::Random(1), 0u);
    // A bound of zero has no valid result below it and must yield 0.
    EXPECT_EQ(dos::Random(0), 0u);
}

}  // namespace
