// The internal ZIP driver's reads of loose files before it refreshes a member or deletes a
// file the archive holds: a name that is no regular file (a link to a file holding exactly the
// member's content, a link to a directory, a dangling link, a FIFO) is never opened, so it is
// neither taken for the member's content nor dated, and reading a FIFO never blocks.
#include "processor/zip/driver/intzip_content.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "processor/zip/crc32.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;

constexpr char kContent[] = "the member's content\n";

zip::ZipMember MemberHolding(const std::string& content) {
    zip::ZipMember member;
    member.uncompressedSize = static_cast<uint32_t>(content.size());
    member.crc = zip::Crc32(content.data(), content.size());
    return member;
}

TEST(IntZipContentTest, OnlyARegularFileIsComparedOrDated) {
    varno_test::TempDrives drives;
    const std::string app = drives.Host() + "/APP";
    const std::string outside = drives.Root() + "/outside";
    fs::create_directories(app);
    fs::create_directories(outside);
    varno_test::WriteHostFile(app + "/PLAIN.TXT", kContent);
    varno_test::WriteHostFile(outside + "/SECRET.TXT", kContent);
    fs::create_symlink(outside + "/SECRET.TXT", app + "/TOFILE.TXT");
    fs::create_directory_symlink(outside, app + "/TODIR.TXT");
    fs::create_symlink(outside + "/NONE.TXT", app + "/DANGLING.TXT");
    ASSERT_EQ(mkfifo((app + "/FIFO.TXT").c_str(), 0644), 0);
    const zip::ZipMember member = MemberHolding(kContent);

    struct Case {
        const char* name;
        bool regular;
    } cases[] = {{"PLAIN.TXT", true},     {"TOFILE.TXT", false}, {"TODIR.TXT", false},
                 {"DANGLING.TXT", false}, {"FIFO.TXT", false}};
    for (const Case& c : cases) {
        const std::string path = std::string("C:\\APP\\") + c.name;
        EXPECT_EQ(intzip::SameContentAsMember(path, member), c.regular) << c.name;
        uint32_t stamp = 0;
        const dos::Error error = intzip::LooseFileStamp(path, &stamp);
        if (c.regular) {
            EXPECT_EQ(error, 0) << c.name;
            EXPECT_NE(stamp, 0u) << c.name;
        } else {
            EXPECT_EQ(error, dos::kErrNotRegularFile) << c.name;
        }
    }
    EXPECT_FALSE(intzip::SameContentAsMember("C:\\APP\\PLAIN.TXT", MemberHolding("other content\n")));
    EXPECT_EQ(varno_test::ReadHostFile(outside + "/SECRET.TXT"), kContent);
}

}  // namespace
