// The interpreter's text handling: batch substitution and redirection parsing.
#include "platform/command/command_text.h"
#include "platform/command/path_text.h"

#include <gtest/gtest.h>

namespace {

// Checks the text functions of the interpreter on plain strings, with no process or drive
// involved. They cover the stages a command line goes through: batch parameters and variables are
// filled in, pipelines and redirections are split off, and internal commands are recognised.
// Rename patterns are tested here too.
TEST(CommandText, SubstitutesBatchForms) {
    const std::vector<std::string> parameters{"RUN", "one", "two"};
    // This lookup knows the name in capitals only, so %greeting% resolves just because the
    // substitution raises the name to upper case before asking.
    const auto environment = [](std::string_view name) -> std::string {
        return name == "GREETING" ? "hello" : "";
    };
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"ECHO %0 %1 %2 %3", "ECHO RUN one two "},
        {"%greeting%-%GREETING%", "hello-hello"},
        {"%UNSET%x", "x"},
        {"100%% sure", "100% sure"},
        {"50% off", "50 off"},
        {"%1%2", "onetwo"},
        {"trailing %", "trailing "},
        {"a;b | c $(id)", "a;b | c $(id)"},
    };
    // A parameter past the end, such as %3 here, becomes empty, and a percent sign without a
    // partner is dropped. In %1%2 the digit has to be taken first, or the text between the two
    // signs would be read as a variable named 1.
    for (const Case& c : cases) {
        EXPECT_EQ(command::SubstituteBatchText(c.line, parameters, environment), c.expected) << c.line;
    }
}

// Of two output redirections the later one counts, so >A >NUL ends with NUL. The blanks around a
// removed redirection stay, which is why "a >> C:\\LOG b" leaves two blanks between a and b.
TEST(CommandText, ExtractsRedirection) {
    struct Case {
        const char* line;
        bool ok;
        const char* rest;
        const char* target;
        bool append;
        const char* input;
    } cases[] = {
        {"ECHO hi>OUT.TXT", true, "ECHO hi", "OUT.TXT", false, ""},
        {"PROG a >> C:\\LOG b", true, "PROG a  b", "C:\\LOG", true, ""},
        {"PROG >A >NUL", true, "PROG  ", "NUL", false, ""},
        {"PROG a <c>d", true, "PROG a ", "d", false, "c"},
        {"PROG <", false, "", "", false, ""},
        {"PROG >", false, "", "", false, ""},
        {"PROG >>   ", false, "", "", false, ""},
    };
    for (const Case& c : cases) {
        std::string rest;
        command::Redirection redirection;
        ASSERT_EQ(command::ExtractRedirection(c.line, &rest, &redirection), c.ok) << c.line;
        // After a failed parse the outputs carry no promise, so they are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(rest, c.rest) << c.line;
        EXPECT_EQ(redirection.target, c.target) << c.line;
        EXPECT_EQ(redirection.append, c.append) << c.line;
        EXPECT_EQ(redirection.input, c.input) << c.line;
    }
}

TEST(CommandText, SplitsParametersAndPipelines) {
    // A run of delimiters, even at either end, produces no empty parameter.
    EXPECT_EQ(command::SplitParameters(" a,b;c=d\te  "), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(command::SplitPipeline("A <x | B|C"), (std::vector<std::string_view>{"A <x ", " B", "C"}));
}

// Name and extension are matched separately. A ? takes the old character at its own position, so
// X?Z over ABC gives XBZ, and * takes the rest. The pattern "*." has an empty extension, which
// also removes the dot.
TEST(CommandText, BuildsRenamedNamesFromPatterns) {
    struct Case {
        const char* pattern;
        const char* oldName;
        const char* expected;
    } cases[] = {
        {"*.BAK", "REPORT.TXT", "REPORT.BAK"}, {"*.*", "A.TXT", "A.TXT"},   {"X?Z.*", "ABC.DOC", "XBZ.DOC"},
        {"NEW.TXT", "OLD.DOC", "NEW.TXT"},     {"*.", "README.TXT", "README"}, {"??.*", "LONGNAME.C", "LO.C"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(command::ApplyRenamePattern(c.pattern, c.oldName), c.expected) << c.pattern << " " << c.oldName;
    }
}

// The result is the text after the command word. An empty text is still a match and differs from
// no match at all, which is what a further letter gives, as in CDROM.
TEST(CommandText, RecognisesInternalCommandsUpToADelimiter) {
    EXPECT_EQ(command::MatchInternalCommand("cd\\DIR", "CD"), "\\DIR");
    EXPECT_EQ(command::MatchInternalCommand("CD..", "CD"), "..");
    EXPECT_EQ(command::MatchInternalCommand("  ECHO.", "ECHO"), ".");
    EXPECT_EQ(command::MatchInternalCommand("ECHO", "ECHO"), "");
    EXPECT_FALSE(command::MatchInternalCommand("ECHOX", "ECHO"));
    EXPECT_FALSE(command::MatchInternalCommand("CDROM.EXE", "CD"));
}

}  // namespace
