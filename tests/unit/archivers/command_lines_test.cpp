// The archivers' command lines byte for byte, the arguments the child gets, and the option
// texts that go into them.
#include "processor/archivers/command_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace archivers {
namespace {

using Args = std::vector<std::string>;

// Builds commands for ARJ, LHA, PKZIP and PKUNZIP and compares them with fixed text. The builders
// take the tool directory with its closing backslash, the archive path and ready-made option text.
// The resulting ArchiverCommand is then read in two ways: Line() gives one string, and Command()
// gives the program and its separate arguments. The last test covers the helpers whose results are
// passed to the compress builders as option text.
TEST(CommandLinesTest, EveryStepReadsAsItsRow) {
    const std::string dir = "C:\\TOOLS\\";
    // The archive path carries no extension. The builders add the one their tool uses, so WP
    // becomes WP.ARJ, WP.LZH or WP.ZIP.
    const std::string archive = "C:\\ARC\\WP";
    // The first name of a Selection becomes an @file argument and the second becomes -x@file. An
    // empty name drops its argument altogether, so exclusionOnly yields just the -x@ part after
    // the archive.
    const Selection both{"C:\\VARNO\\0A1B2C3D.SXF", "C:\\VARNO\\0A1B2C3D.SCF"};
    const Selection exclusionOnly{"", "C:\\VARNO\\0A1B2C3D.SCF"};
    struct Case {
        ArchiverCommand command;
        const char* line;
    } cases[] = {
        {ArjCompress(dir, false, "", archive), "C:\\TOOLS\\ARJ.EXE m -r -jf -js C:\\ARC\\WP.ARJ *.*"},
        {ArjCompress(dir, true, "-jm -a1 ", archive),
         "C:\\TOOLS\\ARJ.EXE m -r -jf -js -jt -jm -a1 C:\\ARC\\WP.ARJ *.*"},
        {ArjTest(dir, archive), "C:\\TOOLS\\ARJ.EXE t C:\\ARC\\WP.ARJ"},
        {ArjExtract(dir, archive), "C:\\TOOLS\\ARJ.EXE x -r -jf -jyC C:\\ARC\\WP.ARJ"},
        {ArjListing(dir, archive), "C:\\TOOLS\\ARJ.EXE l C:\\ARC\\WP.ARJ"},
        {LhaCompress(dir, "/o /a ", archive), "C:\\TOOLS\\LHA.EXE m /r2x1z2 /o /a C:\\ARC\\WP.LZH *.*"},
        {LhaTest(dir, archive), "C:\\TOOLS\\LHA.EXE t C:\\ARC\\WP.LZH"},
        {LhaExtract(dir, archive), "C:\\TOOLS\\LHA.EXE x C:\\ARC\\WP.LZH"},
        {LhaListing(dir, archive), "C:\\TOOLS\\LHA.EXE l C:\\ARC\\WP.LZH"},
        {PkzipCompress(dir, true, "-ex -u ", archive), "C:\\TOOLS\\PKZIP.EXE -m -rp -ex -u C:\\ARC\\WP.ZIP *.*"},
        {PkzipCompress(dir, false, "", archive), "C:\\TOOLS\\PKZIP.EXE -m- -rp C:\\ARC\\WP.ZIP *.*"},
        {PkunzipTest(dir, archive), "C:\\TOOLS\\PKUNZIP.EXE -t C:\\ARC\\WP.ZIP"},
        {PkunzipExtract(dir, false, archive, {}), "C:\\TOOLS\\PKUNZIP.EXE -d C:\\ARC\\WP.ZIP"},
        {PkunzipExtract(dir, true, archive, both),
         "C:\\TOOLS\\PKUNZIP.EXE -d -en C:\\ARC\\WP.ZIP @C:\\VARNO\\0A1B2C3D.SXF -x@C:\\VARNO\\0A1B2C3D.SCF"},
        {PkunzipListing(dir, archive, exclusionOnly),
         "C:\\TOOLS\\PKUNZIP.EXE -vb C:\\ARC\\WP.ZIP -x@C:\\VARNO\\0A1B2C3D.SCF"},
        {PkunzipNameList(dir, archive, "C:\\VARNO\\WP.DIR", {"C:\\VARNO\\0A1B2C3D.SXF", ""}),
         "C:\\TOOLS\\PKUNZIP.EXE C:\\ARC\\WP.ZIP -@C:\\VARNO\\WP.DIR @C:\\VARNO\\0A1B2C3D.SXF"},
        {PkzipNameList(dir, archive, "C:\\VARNO\\WP.NFL"),
         "C:\\TOOLS\\PKZIP.EXE C:\\ARC\\WP.ZIP -@C:\\VARNO\\WP.NFL -rp *.*"},
        {PkzipDelete(dir, archive, "C:\\VARNO\\WP.DFL"), "C:\\TOOLS\\PKZIP.EXE C:\\ARC\\WP.ZIP -d @C:\\VARNO\\WP.DFL"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.command.Line(), c.line);
}

TEST(CommandLinesTest, PathsWithBlanksReachTheArchiverWhole) {
    const std::string dir = "Z:\\HOME\\MY TOOLS\\";
    const std::string archive = "Z:\\SRV\\MY ARCHIVES\\WP";
    // In Line() a blank inside a path looks the same as a blank between arguments. Here the
    // argument vector is checked instead, where a path with blanks must stay one element.
    ArchiverCommand extract = PkunzipExtract(dir, true, archive, {"C:\\V\\A B.SXF", ""});
    EXPECT_EQ(extract.Command().program, "Z:\\HOME\\MY TOOLS\\PKUNZIP.EXE");
    EXPECT_EQ(extract.Command().arguments, (Args{"-d", "-en", "Z:\\SRV\\MY ARCHIVES\\WP.ZIP", "@C:\\V\\A B.SXF"}));
    // The blank that closes the option text must not turn into an empty argument between -jm and
    // the archive.
    ArchiverCommand compress = ArjCompress(dir, true, "-jm ", archive);
    EXPECT_EQ(compress.Command().arguments,
              (Args{"m", "-r", "-jf", "-js", "-jt", "-jm", "Z:\\SRV\\MY ARCHIVES\\WP.ARJ", "*.*"}));
    EXPECT_EQ(PkzipNameList(dir, archive, "C:\\V\\WP X.NFL").Command().arguments,
              (Args{"Z:\\SRV\\MY ARCHIVES\\WP.ZIP", "-@C:\\V\\WP X.NFL", "-rp", "*.*"}));
}

TEST(CommandLinesTest, OptionTextsAndPkzipSwitches) {
    EXPECT_EQ(OptionSwitch("", "-"), "");
    // A non-empty option text ends in a blank so that texts can be joined as they are: "-ex " and
    // "-u " give "-ex -u ". An empty option gives an empty text, which leaves no double blank in
    // the line.
    EXPECT_EQ(OptionSwitch("a", "/"), "/a ");
    EXPECT_EQ(OptionSwitch("ex", "-"), "-ex ");
    using settings::FloppyFormat;
    struct Case {
        // The rows show how the facts interact. When the second flag is set, a -& switch with the
        // letters of the format replaces -u, even if the first flag is set too. The last flag then
        // adds v, as in "-&fv ". Without the second flag, both the format and the last flag have
        // no effect.
        PkzipOptionFacts facts;
        const char* options;
    } cases[] = {
        {{"", false, false, FloppyFormat::kErase, false}, ""},
        {{"-ex ", true, false, FloppyFormat::kErase, true}, "-ex -u "},
        {{"", true, true, FloppyFormat::kQuick, true}, "-&fv "},
        {{"-ex ", false, true, FloppyFormat::kErase, true}, "-ex -&wv "},
        {{"", false, true, FloppyFormat::kFull, false}, "-&u "},
        {{"", false, true, FloppyFormat::kLdQuick, false}, "-&fl "},
        {{"", false, true, FloppyFormat::kLdFull, true}, "-&ulv "},
    };
    for (const Case& c : cases) EXPECT_EQ(PkzipCompressOptions(c.facts), c.options);
}

}  // namespace
}  // namespace archivers
