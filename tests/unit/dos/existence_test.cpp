// Whether a name exists, in each of its senses, for every kind of name a drive can hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_drive.h"

namespace {

namespace fs = std::filesystem;
using dos::Existence;
using varno_test::WriteHostFile;

// Fills a temporary C: drive with host files, a directory and links, then asks dos::Exists about
// every path in one table under four senses. The files are written straight to the host and only
// the attributes go through dos::SetAttributes, so the lookups meet names the dos calls did not
// create. The senses are independent answers, not steps of strictness: a device name in an
// existing directory is readable and listed though it is no entry, and a wildcard that matches
// something is only listed.
TEST(DosExistence, EachSenseForEachKindOfName) {
    varno_test::TempDrives drives("C");
    const std::string c = drives.Host();
    const std::string outside = drives.Root() + "/outside.txt";
    WriteHostFile(outside, "out");
    WriteHostFile(c + "/FILE.TXT", "file");
    WriteHostFile(c + "/lower.txt", "lower");
    WriteHostFile(c + "/RO.TXT", "ro");
    WriteHostFile(c + "/HIDDEN.TXT", "hidden");
    fs::create_directory(c + "/DIR");
    fs::create_symlink(c + "/FILE.TXT", c + "/LINK.TXT");
    // GONE.TXT is never created, so the link is an entry of the drive while reading through it
    // finds nothing.
    fs::create_symlink(c + "/GONE.TXT", c + "/DANGLING.TXT");
    fs::create_symlink(outside, c + "/AWAY.TXT");
    fs::create_directory_symlink(c + "/DIR", c + "/DIRLINK");
    ASSERT_EQ(dos::SetAttributes("C:\\RO.TXT", dos::kAttrReadOnly), dos::kOk);
    // The table depends on this: without the hidden attribute HIDDEN.TXT would be listed just as
    // FILE.TXT is.
    ASSERT_EQ(dos::SetAttributes("C:\\HIDDEN.TXT", dos::kAttrHidden), dos::kOk);

    struct Case {
        const char* path;
        bool anyEntry, notDirectory, readableFile, listedFile;
    } cases[] = {
        {"C:\\FILE.TXT", true, true, true, true},
        {"C:\\LOWER.TXT", true, true, true, true},  // a name in another case
        {"C:\\RO.TXT", true, true, true, true},
        {"C:\\HIDDEN.TXT", true, true, true, false},
        {"C:\\DIR", true, false, false, false},
        {"C:\\DIR\\NUL", false, false, true, true},  // a device name in an existing directory
        {"C:\\CON.TXT", false, false, true, true},
        {"C:\\MISSING\\NUL", false, false, false, false},
        {"C:\\LINK.TXT", true, true, true, false},  // links carry the system attribute
        {"C:\\DANGLING.TXT", true, true, false, false},
        {"C:\\AWAY.TXT", true, true, true, false},  // a link out of the drive
        {"C:\\DIRLINK", true, true, false, false},
        {"C:\\MISSING.TXT", false, false, false, false},
        {"C:\\MISSING\\FILE.TXT", false, false, false, false},
        {"C:\\FILE.TXT\\INSIDE", false, false, false, false},
        {"C:\\F*.TXT", false, false, false, true},
        {"C:\\*.BIN", false, false, false, false},
        {"", false, false, false, false},
    };
    for (const Case& k : cases) {
        // The expectations print only true or false, so the trace adds the path that failed.
        SCOPED_TRACE(k.path);
        EXPECT_EQ(dos::Exists(k.path, Existence::kAnyEntry), k.anyEntry);
        EXPECT_EQ(dos::Exists(k.path, Existence::kNotDirectory), k.notDirectory);
        EXPECT_EQ(dos::Exists(k.path, Existence::kReadableFile), k.readableFile);
        EXPECT_EQ(dos::Exists(k.path, Existence::kListedFile), k.listedFile);
    }
}

}  // namespace
