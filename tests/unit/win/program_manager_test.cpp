// The kit's DDE Program Manager: execute strings taken apart, desktop entries that quote their
// program, and the menu directory it writes into (never through a planted link, nothing at all
// for a string it refuses, no answer where it cannot write).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/win/dde.h"
#include "platform/win/program_manager.h"
#include "tests/support/host_files.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_drive.h"

namespace {

using varno_test::ReadHostFile;
using varno_test::ScopedEnv;
using varno_test::WriteHostFile;

// These tests follow a Program Manager request from its text to the file it produces. An execute
// string is parsed into commands, a server obtained from DdeInitiate carries them out, and AddItem
// ends as a desktop entry inside the current group's directory. The server keeps that group
// between Execute calls, while a refused string must change neither the disk nor the group. The
// fixture points the menu at a temporary directory, so the user's real menu is not touched.
TEST(DdeCommandsTest, ExecuteStringsAreTakenApartOrRefusedWhole) {
    struct Case {
        const char* text;
        bool valid;
        // An empty pair of parentheses gives no arguments at all, not one empty argument, so
        // ShowGroup() is expected as its name alone.
        std::vector<std::vector<std::string>> commands;  // name, then the arguments
    };
    // Quotes protect commas and closing parentheses inside an argument, and spaces around an
    // unquoted one are trimmed: ` , Title ` yields "Title".
    const Case cases[] = {
        {"[CreateGroup(Varno Pro For Windows)][AddItem(C:\\V\\VARNOWIN.EXE)]", true,
         {{"CreateGroup", "Varno Pro For Windows"}, {"AddItem", "C:\\V\\VARNOWIN.EXE"}}},
        {"[AddItem(\"C:\\A,B)\\X.EXE\" , Title )]", true, {{"AddItem", "C:\\A,B)\\X.EXE", "Title"}}},
        {"[ShowGroup()]", true, {{"ShowGroup"}}},
        {"", false, {}},
        {"[AddItem(\"C:\\X.EXE)]", false, {}},  // an open quote
        {"[CreateGroup(A)", false, {}},         // no closing bracket
        {"[CreateGroup(A)]junk", false, {}},
        {"[Create Group(A)]", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<win::DdeCommand> parsed;
        EXPECT_EQ(win::ParseDdeCommands(c.text, &parsed), c.valid) << c.text;
        // For a refused string just the return value counts; what the parser left in the output is
        // not looked at.
        if (!c.valid) continue;
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(parsed.size(), c.commands.size()) << c.text;
        for (size_t i = 0; i < parsed.size(); ++i) {
            std::vector<std::string> got = {parsed[i].name};
            got.insert(got.end(), parsed[i].arguments.begin(), parsed[i].arguments.end());
            EXPECT_EQ(got, c.commands[i]) << c.text;
        }
    }
}

TEST(DesktopEntryTest, ExecQuotesTheProgramAndPathNamesItsDirectory) {
    struct Case {
        const char* program;
        // Two rounds of escaping apply, and the C++ literal adds a third. A single backslash in
        // the program's path becomes two for the quotes and four for the string escapes, which
        // takes eight in this source.
        const char* exec;  // the line as the file holds it
    };
    const Case cases[] = {
        {"/opt/v/VARNOWIN.EXE", "Exec=\"/opt/v/VARNOWIN.EXE\""},
        {"/home/a b/V.EXE", "Exec=\"/home/a b/V.EXE\""},
        // '"', '`', '$' and '\' get a backslash inside the quotes (each backslash then doubled
        // by the string escapes); '%' is doubled.
        {"/x/\"q\"/$HOME/`id`/100%/a\\b", "Exec=\"/x/\\\\\"q\\\\\"/\\\\$HOME/\\\\`id\\\\`/100%%/a\\\\\\\\b\""},
    };
    for (const Case& c : cases) {
        std::string text = win::DesktopEntryText("Title", c.program, "/the dir");
        // The line breaks on both sides make this match a complete line, so extra text after the
        // closing quote would fail.
        EXPECT_NE(text.find(std::string("\n") + c.exec + "\n"), std::string::npos) << text;
        // The directory holds a space and still stands unquoted: the quoting rules apply to Exec,
        // not to Path.
        EXPECT_NE(text.find("\nPath=/the dir\n"), std::string::npos) << text;
        // Searching backwards from position 0 can match only at the very start, so this fixes the
        // header and the order of the first keys.
        EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\nName=Title\n", 0), 0u) << text;
    }
}

// Members are initialised in the order they are declared. The environment value is built from the
// temporary root, so drives_ must stay above data_.
class ProgramManagerTest : public ::testing::Test {
protected:
    std::string Menu() const { return drives_.Root() + "/data/applications"; }
    // The group's directory is its title with the spaces turned into hyphens, and the file is
    // named after the program.
    std::string Entry() const { return Menu() + "/Varno-Pro-For-Windows/VARNOWIN.desktop"; }

    varno_test::TempDrives drives_{"C"};
    ScopedEnv data_{"XDG_DATA_HOME", (drives_.Root() + "/data").c_str()};
};

TEST_F(ProgramManagerTest, GroupAndItemBecomeAMenuEntry) {
    std::filesystem::create_directories(drives_.Host() + "/HOME DIR");
    // The service name is given in lower case here and in upper case elsewhere: letter case does
    // not matter.
    auto server = win::DdeInitiate("progman", "PROGMAN");
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->Execute("[CreateGroup(Varno Pro For Windows)][AddItem(\"C:\\HOME DIR\\VARNOWIN.EXE\")]"));
    std::string home = drives_.Host() + "/HOME DIR";
    // With no title given, the entry takes the program's file name without its extension. The DOS
    // path has become a host path, and the working directory is the one holding the program. No
    // program file was created, so its existence is not required.
    EXPECT_EQ(ReadHostFile(Entry()), win::DesktopEntryText("VARNOWIN", home + "/VARNOWIN.EXE", home));
    // A later item goes to the same group; a title may be given.
    EXPECT_TRUE(server->Execute("[AddItem(C:\\OTHER.EXE,Other program)]"));
    // The file name comes from OTHER.EXE, not from the title, which appears only in the Name line.
    EXPECT_NE(ReadHostFile(Menu() + "/Varno-Pro-For-Windows/OTHER.desktop").find("\nName=Other program\n"),
              std::string::npos);
    EXPECT_FALSE(win::DdeInitiate("PROGMAN", "OTHER"));
}

TEST_F(ProgramManagerTest, RefusedStringsWriteNothing) {
    auto server = win::DdeInitiate("PROGMAN", "PROGMAN");
    ASSERT_TRUE(server);
    // One server takes all the strings in turn, so order matters: the lone AddItem comes after a
    // refused CreateGroup(G) and must still find no current group. The others fail for an
    // unsupported command, a group title with nothing usable in it, a control character in the
    // path, and a drive that is not set up.
    for (const char* text : {"[CreateGroup(G)][DeleteGroup(G)]", "[AddItem(C:\\V.EXE)]", "[CreateGroup(///)]",
                             "[CreateGroup(G)][AddItem(C:\\A\x01.EXE)]", "[CreateGroup(G)][AddItem(Q:\\V.EXE)]"}) {
        EXPECT_FALSE(server->Execute(text)) << text;
    }
    // is_empty throws for a missing directory, so the menu directory itself must exist by now,
    // though not even the valid CreateGroup(G) parts may have left anything in it.
    EXPECT_TRUE(std::filesystem::is_empty(Menu()));
}

TEST_F(ProgramManagerTest, APlantedLinkIsReplacedNotWrittenThrough) {
    std::filesystem::create_directories(Menu() + "/Varno-Pro-For-Windows");
    std::string outside = drives_.Root() + "/outside";
    WriteHostFile(outside, "keep");
    std::filesystem::create_symlink(outside, Entry());
    auto server = win::DdeInitiate("PROGMAN", "PROGMAN");
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->Execute("[CreateGroup(Varno Pro For Windows)][AddItem(C:\\VARNOWIN.EXE)]"));
    // Writing through the link would have changed this file, so its old content shows that the
    // link itself was replaced.
    EXPECT_EQ(ReadHostFile(outside), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(Entry()));
    EXPECT_NE(ReadHostFile(Entry()).find("Exec="), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Menu() + "/Varno-Pro-For-Windows"),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left
}

TEST_F(ProgramManagerTest, NoAnswerWhereTheMenuCannotBeWritten) {
    // A plain file in the way stops the directory from being created even when the tests run as
    // root, which removing write permission would not.
    WriteHostFile(drives_.Root() + "/data", "a file where the data directory should be");
    EXPECT_FALSE(win::DdeInitiate("PROGMAN", "PROGMAN"));
    // Neither variable an absolute path: no menu directory at all.
    ScopedEnv data("XDG_DATA_HOME", "relative");
    // Without XDG_DATA_HOME the standard falls back to a directory below HOME, so HOME has to be
    // out of the way too.
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(win::ApplicationMenuDirectory(), "");
    EXPECT_FALSE(win::DdeInitiate("PROGMAN", "PROGMAN"));
}

}  // namespace
