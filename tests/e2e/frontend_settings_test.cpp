// The Settings menu: the options dialogs writing VARNOWIN.INI, the cleanup password, and the
// cleanup of working files.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/e2e/frontend_fixture.h"

namespace {

using varno_test::FrontEndTest;

// Drives the settings dialogs through scripted menu numbers and control clicks, then checks what a
// run leaves behind: its UI log and the files in the VARNOWIN directory. Each script ends by
// closing the window and answering YES to the exit question. Files stay in place between the runs
// of one test, so a later run meets what an earlier one stored or erased, and the order of the
// runs matters.
class FrontEndSettingsTest : public FrontEndTest {
protected:
    std::string Ini() const { return Read("VARNOWIN/VARNOWIN.INI"); }
    // The line break anchors the end of the value: ClusterSize=4096 does not match
    // ClusterSize=40960.
    bool IniHas(const std::string& line) const { return Ini().find(line + "\r\n") != std::string::npos; }
    // 0x22 is the DOS archive bit 0x20 plus the hidden bit 0x02, stored as text; the length 4
    // leaves out the terminating zero.
    void MakeHidden(const std::string& relative) const {
        setxattr(Host(relative).c_str(), "user.DOSATTRIB", "0x22", 4, 0);
    }
};

TEST_F(FrontEndSettingsTest, OkRewritesEveryKeyAndNormalisesOddValues) {
    Write("VARNOWIN/VARNOWIN.INI", std::string(varno_test::kFrontEndIni) + "ClusterSize=3000\r\nCompressionSwap=NO\r\n");
    auto run = RunWindow({"menu 305", "click ADVINI 1", "close", "answer YES"});
    // The stored 3000 is not offered as it stands: the dialog shows 4096, and that is what OK
    // writes.
    EXPECT_TRUE(run.Logged("control 1102 combo \"4096\""));
    EXPECT_TRUE(IniHas("ClusterSize=4096"));
    EXPECT_TRUE(IniHas("CompressionSwap=NO")) << "keys no dialog shows are written back";
    // Absent, UseAtomicLockFiles reads as the processor reads it, and OK keeps it on.
    EXPECT_TRUE(run.Logged("control 1107 check \"Use Atomic Lock Files\" checked"));
    EXPECT_TRUE(IniHas("UseAtomicLockFiles=YES"));
    for (const char* key : {"UserInterface=", "LaunchCompressAs=", "ScreenWrites=", "ZIPPath="})
        EXPECT_NE(Ini().find(key), std::string::npos) << key;
}

TEST_F(FrontEndSettingsTest, DialogsStoreTheirChoices) {
    RunWindow({"menu 303", "click INTERFACE 1102", "click INTERFACE 1", "menu 307", "select VIDEO 1100 Icon",
               "click VIDEO 1104", "click VIDEO 1106", "click VIDEO 1", "close", "answer YES"});
    EXPECT_TRUE(IniHas("UserInterface=ADVANCED"));
    EXPECT_TRUE(IniHas("LaunchCompressAs=ICON"));
    EXPECT_TRUE(IniHas("LaunchDecompressAs=USEPIFSETTING"));
    EXPECT_TRUE(IniHas("ScreenWrites=DIRECT"));
    EXPECT_TRUE(IniHas("ScanActivityIndicator=TWIRLINGBARS"));
    // Cancel leaves the file as it was.
    RunWindow({"menu 303", "click INTERFACE 1100", "click INTERFACE 2", "close", "answer YES"});
    EXPECT_TRUE(IniHas("UserInterface=ADVANCED"));
}

TEST_F(FrontEndSettingsTest, CompressionPathsDropOnlyAFileName) {
    // Made before the run so that c:\tools.v2 names a real directory, although it looks like a
    // file name with an extension.
    std::filesystem::create_directories(Host("TOOLS.V2"));
    auto run = RunWindow({"menu 304", "set * 1102 C:\\PKWARE\\PKZIP.EXE", "set * 1100 c:\\arj", "set * 1101 c:\\tools.v2",
                          "click * 1", "close", "answer YES"});
    // PKZIP.EXE is cut off and the directory before it kept; c:\arj stays whole and gains upper
    // case and a closing backslash.
    EXPECT_TRUE(IniHas("ZIPPath=C:\\PKWARE\\"));
    EXPECT_TRUE(IniHas("ARJPath=C:\\ARJ\\"));
    EXPECT_TRUE(IniHas("LHAPath=C:\\TOOLS.V2\\")) << "a directory whose name holds a dot is kept";
}

TEST_F(FrontEndSettingsTest, PasswordIsKeptAsASaltedHashAndNeverShown) {
    auto set = RunWindow({"menu 306", "set EDITPASSWORD 1100 secret", "click EDITPASSWORD 1", "close", "answer YES"});
    EXPECT_FALSE(set.Logged("SECRET"));
    std::string ini = Ini();
    size_t at = ini.find("CleanupPassword=");
    ASSERT_NE(at, std::string::npos);
    // Skips the 16 characters of CleanupPassword= and takes the rest up to the line break.
    std::string stored = ini.substr(at + 16, ini.find("\r\n", at) - at - 16);
    EXPECT_EQ(stored.size(), 80u);
    EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // The question takes a wrong answer and asks again; the dialog then starts empty.
    auto asked = RunWindow({"menu 306", "set PASSWORDPROTECTED 1100 wrong", "click * 1", "answer OK",
                            "set PASSWORDPROTECTED 1100 secret", "click * 1", "set EDITPASSWORD 1100 ", "click * 1",
                            "close", "answer YES"});
    EXPECT_TRUE(asked.Logged("box \"Error!\" none OK \"Incorrect Password!\""));
    EXPECT_TRUE(asked.Logged("control 1100 edit \"\"\n"));
    EXPECT_FALSE(asked.Logged("SECRET"));
    EXPECT_FALSE(asked.Logged("WRONG"));
    // An empty password removes the protection: the cleanup opens without the question.
    auto open = RunWindow({"menu 308", "click CLEANUP 7", "close", "answer YES"});
    // Depends on the run before, which stored the empty password.
    EXPECT_FALSE(open.Logged("dialog PASSWORDPROTECTED"));
    EXPECT_TRUE(open.Logged("dialog CLEANUP \"Signal File Cleanup\""));
}

TEST_F(FrontEndSettingsTest, OldScrambledPasswordIsAcceptedOnceAndRewritten) {
    // An old value, as an older front end stored "AB" with the key "ABCDEFGHIJKL": "AB" xor "AB".
    Write("VARNOWIN/VARNOWIN.INI", std::string(varno_test::kFrontEndIni) + "CleanupPassword=0000\r\n");
    auto upgraded = RunWindow({"menu 308", "set PASSWORDPROTECTED 1100 AB", "click * 1", "click CLEANUP 7", "close",
                               "answer YES"},
                              {{"VARNO_SCRAMBLE_KEY", "ABCDEFGHIJKL"}});
    EXPECT_TRUE(upgraded.Logged("dialog CLEANUP"));
    EXPECT_EQ(Ini().find("CleanupPassword=0000\r\n"), std::string::npos);
    // The value starts 16 characters after the key's position and must end 80 digits later, the
    // form a newly set password has. Without the key, npos + 96 wraps to 95 while the line break
    // search gives npos, so the check fails.
    EXPECT_EQ(Ini().find("CleanupPassword=") + 16 + 80, Ini().find("\r\n", Ini().find("CleanupPassword=")));
}

TEST_F(FrontEndSettingsTest, CleanupErasesTheWorkingFilesItsPatternsFind) {
    for (const char* name : {"APP.U0A", "APP.U", "APP.P00", "APP.CSF", "APP.SXF", "APP.DIR", "APP.VPF", "KEEP.TXT", "X.SWF"})
        Write(std::string("VARNOWIN/") + name, "");
    // Being hidden does not spare APP.SXF, which is erased below, while the equally hidden APP.CSF
    // is kept.
    MakeHidden("VARNOWIN/APP.SXF");
    MakeHidden("VARNOWIN/APP.CSF");
    // Mode 0444 does not spare this file either, whereas the File Delete command refuses such a
    // file.
    chmod(Host("VARNOWIN/APP.DIR").c_str(), 0444);
    auto run = RunWindow({"menu 308", "click CLEANUP 6", "click CLEANUP_RESULTS 1", "close", "answer YES"});
    EXPECT_TRUE(run.Logged("dialog STATUS \"Please Wait!\""));
    EXPECT_TRUE(run.Logged("dialog CLEANUP_RESULTS \"Deleted Files\""));
    for (const char* erased : {"APP.U0A", "APP.P00", "APP.SXF", "APP.DIR", "X.SWF"})
        EXPECT_FALSE(Exists(std::string("VARNOWIN/") + erased)) << erased;
    for (const char* kept : {"APP.U", "APP.CSF", "APP.VPF", "KEEP.TXT"})
        EXPECT_TRUE(Exists(std::string("VARNOWIN/") + kept)) << kept;

    // The first run has taken what the patterns find, so a message box replaces the results dialog
    // and the script answers it instead of clicking in CLEANUP_RESULTS.
    auto nothing = RunWindow({"menu 308", "click CLEANUP 6", "answer OK", "close", "answer YES"});
    EXPECT_TRUE(nothing.Logged("box \"Information\" information OK \"No Files Found To Process!\""));
    EXPECT_FALSE(nothing.Logged("dialog CLEANUP_RESULTS"));
}

TEST_F(FrontEndSettingsTest, CleanupSparesTheFilesOfALaunchUnderWay) {
    Write("VARNOWIN/0000ABCD.VSF", "ProgramNumberFile=C:\\VARNOWIN\\BUSY.P00\r\nUserNumberFile=C:\\VARNOWIN\\BUSY.U03\r\n");
    // No lock is taken on this signal file, so the file it names is erased.
    Write("VARNOWIN/0000DEAD.VSF", "ProgramNumberFile=C:\\VARNOWIN\\IDLE.P00\r\n");
    for (const char* name : {"BUSY.P00", "BUSY.U03", "BUSY.DIR", "IDLE.P00"}) Write(std::string("VARNOWIN/") + name, "");
    // A launch under way holds a lock on its signal file.
    int held = open(Host("VARNOWIN/0000ABCD.VSF").c_str(), O_RDONLY);
    // The zeroed fields make the lock cover the whole file, as l_start and l_len are 0, and leave
    // l_pid at 0, which F_OFD_SETLK requires.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0);
    RunWindow({"menu 308", "click CLEANUP 6", "click CLEANUP_RESULTS 1", "close", "answer YES"});
    // Closing the descriptor drops the lock, so it must wait until the run is over.
    close(held);
    // BUSY.DIR is named in neither signal file; it shares its base name with the two files that
    // are.
    for (const char* kept : {"BUSY.P00", "BUSY.U03", "BUSY.DIR"}) EXPECT_TRUE(Exists(std::string("VARNOWIN/") + kept)) << kept;
    EXPECT_FALSE(Exists("VARNOWIN/IDLE.P00"));
}

}  // namespace
