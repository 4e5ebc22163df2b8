// The compare step of update mode: which old-file lines count as deleted.
#include <gtest/gtest.h>

#include <algorithm>

#include "processor/archivers/update_mode.h"

namespace {

using Lines = std::vector<std::string>;

TEST(DeletedListLines, FindsExactlyTheOldLinesTheNewListLacks) {
    const std::string longName(300, 'A');
    struct Case {
        const char* name;
        std::string oldList;
        std::string newList;
        Lines deleted;
    } cases[] = {
        {"same lists", "A\r\nB\r\n", "A\r\nB\r\n", {}},
        {"one deleted in the middle", "A\r\nB\r\nC\r\n", "A\r\nC\r\n", {"B"}},
        {"only additions", "A\r\n", "A\r\nNEW\r\n", {}},
        {"other order", "B\r\nA\r\n", "A\r\nB\r\n", {}},
        {"case matters", "Readme\r\n", "README\r\n", {"Readme"}},
        {"blanks matter", "A B\r\n", "A  B\r\n", {"A B"}},
        {"no longer a prefix match", "sub/Makefile\r\n", "sub/Makefile.am\r\n", {"sub/Makefile"}},
        // A miss that reads the new list to its end at the old line's own position must not
        // leave the next old line unsearched.
        {"search after a miss starts again", "A\r\nBB\r\nA\r\n", "A\r\nCC\r\n", {"BB"}},
        {"lines cut at 255 characters", longName + "X\r\n", longName + "Y\r\n", {}},
        {"last line without a line end", "A\r\nB", "A\r\n", {"B"}},
        {"empty new list", "A\r\nB\r\n", "", {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int steps = 0;
        EXPECT_EQ(archivers::DeletedListLines(c.oldList, c.newList, [&] { ++steps; }), c.deleted);
        EXPECT_EQ(steps, static_cast<int>(std::count(c.oldList.begin(), c.oldList.end(), '\n') +
                                          (c.oldList.empty() || c.oldList.back() == '\n' ? 0 : 1)));
    }
}

// PKZIP takes each deleted-file line as a pattern: a line with a wildcard character would delete
// other members too, so it is never handed over.
TEST(LinesNamingOneMember, LeavesOutLinesPkzipWouldReadAsPatterns) {
    EXPECT_EQ(archivers::LinesNamingOneMember({"A.TXT", "A*B.TXT", "sub/Q?.DAT", "sub/READ ME", "*"}),
              (Lines{"A.TXT", "sub/READ ME"}));
}

}  // namespace
