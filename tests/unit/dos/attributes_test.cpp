// DOS attributes: user.DOSATTRIB in its text and binary forms, read-only in the write bits,
// dotfiles, special files, and a file system that refuses user extended attributes.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

// Sets and reads DOS attributes through the dos:: calls on drive C: and compares them with what
// the host holds, namely the user.DOSATTRIB extended attribute and the mode bits. The fixture
// gives each test its own drive with FILE.TXT in it, and some tests then change the host side
// directly, as a foreign tool would. Stored text is read back with the getfattr program, so
// expected strings have that program's form, and an absent attribute gives an empty string.
// VARNO_NO_XATTR followed by ResetNamespace switches a test to the case without extended
// attributes, and has to be undone the same way.
std::string GetfattrLine(const std::string& host) {
    std::string command = "getfattr -n user.DOSATTRIB --absolute-names '" + host + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pipe) pclose(pipe);
    size_t at = text.find("user.DOSATTRIB=");
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// The start value 0xFF matches no expected value here, so a failed call shows up in the caller's
// comparison too. EXPECT rather than ASSERT lets a function with a return value report the
// failure.
uint8_t AttributesOf(const std::string& path) {
    uint8_t attributes = 0xFF;
    EXPECT_EQ(dos::GetAttributes(path, &attributes), dos::kOk) << path;
    return attributes;
}

mode_t Mode(const std::string& host) {
    struct stat st;
    stat(host.c_str(), &st);
    return st.st_mode & 07777;
}

class DosAttributes : public testing::Test {
protected:
    void SetUp() override {
        drives_ = std::make_unique<varno_test::TempDrives>("C");
        host_ = drives_->Host();
        std::ofstream(host_ + "/FILE.TXT") << "x";
        // The mode is set outright because the umask shapes that of a new file, and a missing
        // owner write bit would read as read-only.
        chmod((host_ + "/FILE.TXT").c_str(), 0644);
    }
    std::unique_ptr<varno_test::TempDrives> drives_;
    std::string host_;
};

TEST_F(DosAttributes, RoundTripInClassicTextForm) {
    struct Case {
        uint8_t set;
        // What getfattr prints for the file afterwards; empty means that the attribute must be
        // gone. The row that sets 0 comes last, when the rows before it have left an attribute to
        // remove.
        const char* shown;
    } cases[] = {
        {dos::kAttrArchive | dos::kAttrHidden, "user.DOSATTRIB=\"0x22\""},
        {dos::kAttrReadOnly | dos::kAttrSystem | dos::kAttrArchive, "user.DOSATTRIB=\"0x25\""},
        {dos::kAttrHidden | dos::kAttrDirectory | dos::kAttrVolumeLabel, "user.DOSATTRIB=\"0x2\""},
        {0, ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dos::SetAttributes("C:\\file.txt", c.set), dos::kOk);
        // The mask 0x27 keeps read-only (1), hidden (2), system (4) and archive (0x20). The third
        // row also asks for directory and volume label, which a plain file drops, so 0x02 is left.
        // Setting by file.txt and reading by FILE.TXT must reach the same file.
        EXPECT_EQ(AttributesOf("C:\\FILE.TXT"), c.set & 0x27) << int(c.set);
        EXPECT_EQ(GetfattrLine(host_ + "/FILE.TXT"), c.shown) << int(c.set);
    }
    fs::create_directory(host_ + "/DIR");
    ASSERT_EQ(dos::SetAttributes("C:\\DIR", dos::kAttrHidden), dos::kOk);
    EXPECT_EQ(AttributesOf("C:\\DIR"), dos::kAttrHidden | dos::kAttrDirectory);
    // A directory keeps its own bit in the stored text: 0x10 for directory and 0x02 for hidden
    // make 0x12. On the file above, the same bit was dropped.
    EXPECT_EQ(GetfattrLine(host_ + "/DIR"), "user.DOSATTRIB=\"0x12\"");
    // A read-only directory keeps its host mode: it still takes new files.
    mode_t before = Mode(host_ + "/DIR");
    ASSERT_EQ(dos::SetAttributes("C:\\DIR", dos::kAttrReadOnly), dos::kOk);
    EXPECT_EQ(AttributesOf("C:\\DIR"), dos::kAttrReadOnly | dos::kAttrDirectory);
    EXPECT_EQ(Mode(host_ + "/DIR"), before);
}

TEST_F(DosAttributes, ReadsValuesOtherToolsWrote) {
    struct Case {
        // A std::string with an explicit length, because the binary forms hold zero bytes at which
        // a C string would end.
        std::string value;
        uint8_t expected;
    } cases[] = {
        {"0x21", dos::kAttrReadOnly | dos::kAttrArchive},
        {"0X6", dos::kAttrHidden | dos::kAttrSystem},
        {std::string("0x22\0", 5), dos::kAttrHidden | dos::kAttrArchive},
        // Binary, version 3: hex text, version, level, valid flags, attribute word, ...
        {std::string("0x23\0\0\3\0\3\0\0\0\1\0\0\0\x23\0\0\0\0\0\0\0", 24),
         dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrArchive},
        // Binary, version 5 with an empty text and a larger attribute word (0x80 dropped).
        {std::string("\0\0\5\0\5\0\0\0\1\0\0\0\x84\0\0\0\0\0\0\0\0\0\0\0", 24), dos::kAttrSystem},
        // Binary, version 1: the attribute word follows the level directly.
        {std::string("\0\0\1\0\1\0\0\0\x02\0\0\0", 12), dos::kAttrHidden},
        // Unreadable values read as absent.
        {"garbage", 0},
        {std::string("\0\0\7\0\7\0", 6), 0},
    };
    for (const Case& c : cases) {
        // Flags of 0 create or replace the attribute, so each row overwrites the value left by the
        // row before.
        ASSERT_EQ(setxattr((host_ + "/FILE.TXT").c_str(), "user.DOSATTRIB", c.value.data(), c.value.size(), 0), 0);
        // With the owner write bit set, a read-only result can come only from the attribute, and
        // an unreadable value has to give 0.
        chmod((host_ + "/FILE.TXT").c_str(), 0644);
        EXPECT_EQ(AttributesOf("C:\\FILE.TXT"), c.expected) << testing::PrintToString(c.value);
    }
}

TEST_F(DosAttributes, ReadOnlyIsMirroredInTheWriteBits) {
    chmod((host_ + "/FILE.TXT").c_str(), 0664);
    ASSERT_EQ(dos::SetAttributes("C:\\FILE.TXT", dos::kAttrReadOnly), dos::kOk);
    // All three write bits go, not just the owner's: 0664 without 0222 is 0444.
    EXPECT_EQ(Mode(host_ + "/FILE.TXT"), 0444u);
    ASSERT_EQ(dos::SetAttributes("C:\\FILE.TXT", dos::kAttrArchive), dos::kOk);
    // Only the owner's write bit is required to come back; the test leaves open what becomes of
    // the group's.
    EXPECT_EQ(Mode(host_ + "/FILE.TXT") & 0200, 0200u);
    // Without user.DOSATTRIB, the owner write bit alone says read-only.
    ASSERT_EQ(dos::SetAttributes("C:\\FILE.TXT", 0), dos::kOk);
    chmod((host_ + "/FILE.TXT").c_str(), 0555);
    EXPECT_EQ(AttributesOf("C:\\FILE.TXT"), dos::kAttrReadOnly);
    dos::File file;
    // Run as root, the host would allow this open whatever the mode says, so the refusal must come
    // from the DOS rules.
    EXPECT_EQ(dos::OpenFile("C:\\FILE.TXT", dos::Access::kWrite, &file), dos::kErrAccessDenied);
    // On the host, deleting depends on the directory's permissions and not on the file's mode, so
    // this refusal too is a DOS rule.
    EXPECT_EQ(dos::DeleteFile("C:\\FILE.TXT"), dos::kErrAccessDenied);
    // user.DOSATTRIB read-only with the write bits set (a host tool changed them): still read-only.
    chmod((host_ + "/FILE.TXT").c_str(), 0644);
    ASSERT_EQ(setxattr((host_ + "/FILE.TXT").c_str(), "user.DOSATTRIB", "0x1", 3, 0), 0);
    EXPECT_EQ(dos::OpenFile("C:\\FILE.TXT", dos::Access::kReadWrite, &file), dos::kErrAccessDenied);
    // Creating over an existing file would empty it, so read-only has to stop that as well as a
    // plain open for writing.
    EXPECT_EQ(dos::CreateFile("C:\\FILE.TXT", 0, &file), dos::kErrAccessDenied);
    EXPECT_EQ(dos::DeleteFile("C:\\FILE.TXT"), dos::kErrAccessDenied);
}

TEST_F(DosAttributes, DotfilesAreOrdinaryUnlessMarkedHidden) {
    std::ofstream(host_ + "/.profile") << "x";
    chmod((host_ + "/.profile").c_str(), 0644);
    // While extended attributes work, a leading dot means nothing by itself. The last lines of
    // WithoutExtendedAttributesNothingFails show the other case.
    EXPECT_EQ(AttributesOf("C:\\.PROFILE"), 0);
    ASSERT_EQ(dos::SetAttributes("C:\\.PROFILE", dos::kAttrHidden), dos::kOk);
    EXPECT_EQ(AttributesOf("C:\\.PROFILE"), dos::kAttrHidden);
}

TEST_F(DosAttributes, SpecialFilesReportSystemAndAreNotChanged) {
    // Both links lead to ordinary entries inside the drive, so a result of "system" shows that the
    // link itself is judged and not its target.
    fs::create_symlink(host_ + "/FILE.TXT", host_ + "/LINK");
    fs::create_directory_symlink(host_, host_ + "/DIRLINK");
    ASSERT_EQ(mkfifo((host_ + "/FIFO").c_str(), 0666), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::string socketPath = host_ + "/SOCK";
    // sun_path is a short fixed array. A longer path would be cut by snprintf, and the socket
    // would be bound under another name.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> names = {"LINK", "DIRLINK", "FIFO", "SOCK"};
    // Making a device node needs privileges, so this name joins the list only where the host
    // allows it.
    if (mknod((host_ + "/DEV").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) names.push_back("DEV");
    for (const std::string& name : names) {
        EXPECT_EQ(AttributesOf("C:\\" + name), dos::kAttrSystem) << name;
        EXPECT_EQ(dos::SetAttributes("C:\\" + name, dos::kAttrHidden), dos::kErrAccessDenied) << name;
    }
    close(sock);
}

TEST_F(DosAttributes, WithoutExtendedAttributesNothingFails) {
    setenv("VARNO_NO_XATTR", "1", 1);
    dos::ResetNamespace();
    std::ofstream(host_ + "/.hidden") << "x";
    dos::File file;
    // Without extended attributes only read-only has a place to live, in the mode bits. Hidden and
    // archive are dropped, yet the call still succeeds.
    ASSERT_EQ(dos::CreateFile("C:\\NEW.TXT", dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrArchive, &file),
              dos::kOk);
    file.Close();
    EXPECT_EQ(AttributesOf("C:\\NEW.TXT"), dos::kAttrReadOnly);
    EXPECT_EQ(GetfattrLine(host_ + "/NEW.TXT"), "");
    EXPECT_EQ(dos::DeleteFile("C:\\NEW.TXT"), dos::kErrAccessDenied);
    // The host mode of a read-only file keeps it read-only.
    ASSERT_EQ(dos::OpenFile("C:\\FILE.TXT", dos::Access::kRead, &file), dos::kOk);
    chmod((host_ + "/FILE.TXT").c_str(), 0444);
    // The mode asked for is applied without its write bits: 0755 less 0222 gives 0555. The current
    // mode, 0444, is what marks the file read-only.
    ASSERT_EQ(file.SetHostMode(0755), dos::kOk);
    EXPECT_EQ(Mode(host_ + "/FILE.TXT"), 0555u);
    file.Close();
    ASSERT_EQ(dos::SetAttributes("C:\\FILE.TXT", dos::kAttrSystem | dos::kAttrReadOnly), dos::kOk);
    EXPECT_EQ(AttributesOf("C:\\FILE.TXT"), dos::kAttrReadOnly);
    ASSERT_EQ(dos::SetAttributes("C:\\FILE.TXT", 0), dos::kOk);
    EXPECT_EQ(AttributesOf("C:\\FILE.TXT"), 0);
    // With no attribute to consult, the leading dot decides, so .hidden reads as hidden here and
    // as ordinary once attributes are back.
    EXPECT_EQ(AttributesOf("C:\\.HIDDEN"), dos::kAttrHidden);
    // The environment belongs to the whole process, so the variable must go before other tests
    // run.
    unsetenv("VARNO_NO_XATTR");
    dos::ResetNamespace();
    EXPECT_EQ(AttributesOf("C:\\.HIDDEN"), 0);
}

// On a share, only a file's owner may change its mode bits. Another user who may write the
// file still sets its attributes: read-only is kept by user.DOSATTRIB, the mode stays. The
// other user is a forked child that drops root for "nobody".
TEST_F(DosAttributes, AnotherUsersFileKeepsItsModeAndTakesTheAttributes) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string file = host_ + "/SHARED.ARC";
    std::ofstream(file) << "archive";
    chmod(file.c_str(), 0666);
    // The other user needs to pass through the tree's root and to work in the drive's directory.
    chmod(drives_->Root().c_str(), 0755);
    chmod(host_.c_str(), 0777);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit, so that neither the fixture's teardown nor gtest's
    // reporting runs a second time. Each step has its own exit status, which the parent prints on
    // failure.
    if (child == 0) {
        // The group ids go first, since a process that has given up root may no longer change
        // them.
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(10);
        uint8_t attributes = 0;
        dos::File handle;
        if (dos::SetAttributes("C:\\SHARED.ARC", dos::kAttrReadOnly | dos::kAttrArchive) != dos::kOk) _exit(1);
        if (dos::GetAttributes("C:\\SHARED.ARC", &attributes) != dos::kOk ||
            attributes != (dos::kAttrReadOnly | dos::kAttrArchive)) {
            _exit(2);
        }
        // The host mode is still 0666 and would permit this write; only user.DOSATTRIB stands in
        // the way.
        if (dos::OpenFile("C:\\SHARED.ARC", dos::Access::kWrite, &handle) != dos::kErrAccessDenied) _exit(3);
        if (dos::SetAttributes("C:\\SHARED.ARC", dos::kAttrArchive) != dos::kOk) _exit(4);
        if (dos::GetAttributes("C:\\SHARED.ARC", &attributes) != dos::kOk || attributes != dos::kAttrArchive) {
            _exit(5);
        }
        // Without user.DOSATTRIB nothing could keep read-only: that change fails.
        setenv("VARNO_NO_XATTR", "1", 1);
        dos::ResetNamespace();
        if (dos::SetAttributes("C:\\SHARED.ARC", dos::kAttrReadOnly) != dos::kErrAccessDenied) _exit(6);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed in the child";
    EXPECT_EQ(Mode(file), 0666u);
}

}  // namespace
