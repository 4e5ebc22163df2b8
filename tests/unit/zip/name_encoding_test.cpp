// Member-name encodings: which byte strings count as UTF-8, how a stored name is read by its
// host and mark, and which names a writer marks.
#include <gtest/gtest.h>

#include <string>

#include "processor/zip/name_encoding.h"

namespace {

TEST(NameEncoding, Utf8Validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"caf\xc3\xa9", true},
        {"\xe6\x97\xa5\xe6\x9c\xac", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF, the last code point
        {"\xc3", false},              // cut short
        {"\xe6\x97", false},          // cut short
        {"\xc3(", false},             // no continuation byte
        {"\x80", false},              // a continuation byte alone
        {"\xc0\xaf", false},          // overlong '/'
        {"\xe0\x80\xaf", false},      // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(zip::IsValidUtf8(c.text), c.valid) << c.text;
}

TEST(NameEncoding, StoredNamesAreReadByHostAndMark) {
    struct Case {
        uint16_t versionMadeBy;
        uint16_t flags;
        std::string stored;
        std::string read;
    };
    const Case cases[] = {
        {0x0014, 0, "\x91o\x86.TXT", "\xc3\xa6o\xc3\xa5.TXT"},  // FAT: code page 437
        {0x0614, 0, "\x82", "\xc3\xa9"},                        // HPFS
        {0x0A14, 0, "\x82", "\xc3\xa9"},                        // NTFS
        {0x0B14, 0, "\xff", "\xc2\xa0"},                        // NTFS as others number it; no-break space
        {0x0E14, 0, "\xe1", "\xc3\x9f"},                        // VFAT
        {0x0014, 0, "A\x01.TXT", "A\x01.TXT"},                  // control bytes stay for the name checks
        {0x0314, 0, "\x82", "\x82"},                            // Unix: bytes as they are
        {0x0014, zip::kFlagUtf8Name, "\xc3\xa9", "\xc3\xa9"},   // marked UTF-8
    };
    for (const Case& c : cases) {
        zip::ZipMember member;
        member.versionMadeBy = c.versionMadeBy;
        member.flags = c.flags;
        member.name = c.stored;
        zip::DecodeStoredName(member);
        EXPECT_EQ(member.name, c.read) << std::hex << c.versionMadeBy;
    }

    // A name the conversion would take past the format's length limit keeps its bytes.
    zip::ZipMember longName;
    longName.name = std::string(0x8000, '\x82');
    zip::DecodeStoredName(longName);
    EXPECT_EQ(longName.name, std::string(0x8000, '\x82'));
}

TEST(NameEncoding, OnlyNonAsciiUtf8NamesAreMarked) {
    EXPECT_EQ(zip::NameFlag("PLAIN.TXT"), 0);
    EXPECT_EQ(zip::NameFlag("caf\xc3\xa9.txt"), zip::kFlagUtf8Name);
    EXPECT_EQ(zip::NameFlag("raw\x82.txt"), 0);
}

}  // namespace
