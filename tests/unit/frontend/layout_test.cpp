// The pure rules of the icon window: icon columns and dialog placement.
#include <gtest/gtest.h>

#include "frontend/icon_layout.h"
#include "platform/win/dialog.h"
#include "platform/win/ui.h"
#include "tests/support/host_files.h"

namespace {

TEST(IconLayoutTest, ColumnBreaksAndScrollRange) {
    struct Case {
        int height;
        size_t icons;
        int columns;
        int lastX, lastY;
    };
    const Case cases[] = {
        {512, 0, 1, 0, 0},      // nothing: the scroller's range becomes 0
        {512, 8, 1, 1, 358},    // 512 >= 358 + 133
        {512, 9, 2, 152, 1},    // 512 < 409 + 133
        {133, 2, 3, 303, 1},    // below 134 the first column stays empty
        {134, 1, 1, 1, 1},      // exactly 1 + 133 keeps the icon
    };
    for (const Case& c : cases) {
        std::vector<std::string> titles(c.icons, "P");
        frontend::IconLayout layout = frontend::LayOutIcons(titles, c.height);
        EXPECT_EQ(layout.columns, c.columns) << c.height << " " << c.icons;
        if (c.icons == 0) continue;
        EXPECT_EQ(layout.tiles.back().x, c.lastX) << c.height << " " << c.icons;
        EXPECT_EQ(layout.tiles.back().y, c.lastY) << c.height << " " << c.icons;
    }
}

TEST(DialogPlacementTest, CentredOverTheParentAndKeptOnTheScreen) {
    struct Case {
        int dialog, parentStart, parentSize, screen, expected;
    };
    const Case cases[] = {
        {200, 100, 400, 1024, 200},   // parent wider: centred inside it
        {400, 100, 200, 1024, 0},     // parent narrower: 100 - 100
        {400, 10, 200, 1024, 0},      // left of the screen becomes 0
        {300, 900, 100, 1024, 724},   // past the right edge: S - D
        {1100, 0, 1024, 1024, 0},     // wider than the screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win::PlaceOnAxis(c.dialog, c.parentStart, c.parentSize, c.screen), c.expected)
            << c.dialog << " " << c.parentStart << " " << c.parentSize;
    }
}

}  // namespace

namespace {

// Every help keyword of the front end's dialogs opens an anchor of the help document.
TEST(HelpDocumentTest, EveryKeywordHasItsAnchor) {
    std::string document = varno_test::ReadHostFile(std::string(std::getenv("VARNO_SOURCE_DIR")) + "/docs/VARNOWIN.HLP.html");
    ASSERT_FALSE(document.empty());
    for (const char* keyword : {"", "Editing Files", "Advanced Options", "Swapping", "ARJ Compression Options",
                                "Internal ZIP Compression Options", "PKZIP Compression Options", "Floppy Options",
                                "Special Options", "Advanced Options (Defaults)", "Compression Paths", "User Interface",
                                "Video Options"}) {
        std::string anchor = win::HelpAnchor(keyword);
        EXPECT_NE(document.find("name=\"" + anchor + "\""), std::string::npos) << keyword;
    }
}

}  // namespace
