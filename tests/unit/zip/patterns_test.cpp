// Pattern parsing and matching: 8.3 names match as the classic fixed-width forms do, longer
// names are split at their last dot with '*' filling a part of any length, case is ignored,
// and a directory part must match exactly.
#include <gtest/gtest.h>

#include "processor/zip/zip_engine.h"

namespace {

bool Matches(const char* pattern, const char* name) {
    zip::ZipPatternList list;
    EXPECT_TRUE(zip::ZipAddPattern(pattern, list));
    return zip::ZipMatchPatterns(name, list);
}

TEST(Patterns, Matching) {
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "FILE.TXT", true},
        {"*.*", "sub/deeper/file.txt", true},   // no directory: any directory
        {"*.*", "VeryLongFileName.Extension", true},
        {"*", "ANY.EXT", true},
        {"*.TXT", "notes.txt", true},
        {"*.TXT", "NOTES.TXT2", false},
        {"*.TX?", "NOTES.TXT", true},
        {"*.TX?", "NOTES.TX", true},           // '?' also matches nothing at the end
        {"*.TX?", "NOTES.TEXT", false},
        {"README", "README", true},             // no extension given: any extension
        {"README", "README.TXT", true},
        {"README", "README.markdown", true},
        {"README.", "README", true},            // a lone dot: no extension only
        {"README.", "README.TXT", false},
        {"README.", "README.", true},
        {"READ*", "README.TXT", true},
        {"READ*", "READ", true},
        {"READ*", "REA", false},
        {"RE?D.TXT", "READ.TXT", true},
        {"RE?D.TXT", "RED.TXT", false},
        {"A*B.TXT", "AXYZ.TXT", true},          // a '*' ends its part
        {"FILE.TXT", "FILE.TXT", true},
        {"FILE.TXT", "FILES.TXT", false},
        {"FILE.TXT", "FIL.TXT", false},
        {"LongName.Data", "longname.data", true},
        {"SUB\\*.*", "SUB/FILE.TXT", true},
        {"SUB/*.*", "sub\\file.txt", true},
        {"SUB\\*.*", "FILE.TXT", false},
        {"SUB\\*.*", "SUB/DEEPER/FILE.TXT", false},
        {"SUB\\DEEPER\\*.*", "sub/deeper/x", true},
        {"archive.tar.gz", "ARCHIVE.TAR.GZ", true},
        {"*.GZ", "ARCHIVE.TAR.GZ", true},
        {"*.TAR", "ARCHIVE.TAR.GZ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Matches(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    }
}

TEST(Patterns, ListSearchedInOrderAndEmptyListMatchesAll) {
    zip::ZipPatternList list;
    EXPECT_TRUE(zip::ZipMatchPatterns("ANYTHING.AT/ALL", list));
    ASSERT_TRUE(zip::ZipAddPattern("*.TXT", list));
    ASSERT_TRUE(zip::ZipAddPattern("DATA\\*.*", list));
    EXPECT_TRUE(zip::ZipMatchPatterns("A.TXT", list));
    EXPECT_TRUE(zip::ZipMatchPatterns("DATA/X.BIN", list));
    EXPECT_FALSE(zip::ZipMatchPatterns("X.BIN", list));
    zip::ZipFreePatterns(list);
    EXPECT_TRUE(list.empty());
}

TEST(Patterns, WithoutExpansionTheTextIsLiteral) {
    zip::ZipPatternList list;
    ASSERT_TRUE(zip::ZipAddPattern("sub\\readme", list, false));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].directory, "SUB\\");
    EXPECT_EQ(list[0].name, "README");
    EXPECT_EQ(list[0].extension, "");
    EXPECT_FALSE(list[0].nameOpen);
    EXPECT_FALSE(list[0].extensionOpen);
    EXPECT_TRUE(zip::ZipMatchPatterns("SUB/README", list));
    EXPECT_FALSE(zip::ZipMatchPatterns("SUB/README.TXT", list));
}

}  // namespace
