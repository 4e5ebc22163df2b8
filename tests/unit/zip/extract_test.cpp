// Opening, directory reading and extraction through the engine, on real files in a temporary
// drive: the end-record search, the directory's failure rows, each extraction failure row, the
// callbacks' order and answers, paths, time stamps, progress, and the refusals that keep
// output inside the directory being extracted into.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/zip_engine.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/zip/archive_builder.h"
#include "tests/unit/zip/run_process.h"
#include "tests/unit/zip/zlib_deflater.h"

namespace {

using varno_test::TestMember;

// Builds archives in memory, writes them as T.ZIP to a temporary drive and runs the zip engine on
// them. The helpers make members, the fixture holds the drive, the engine and the recorded
// results, and the tests compare return codes, callback calls and the files left on the host. Host
// paths are used to prepare and inspect files, while the engine gets DOS names relative to the
// current directory. An archive has to be written before it is opened, and opened before its
// directory is read or its members are extracted.
varno_test::TestMember Stored(const std::string& name, const std::string& data) {
    TestMember m;
    m.name = name;
    m.data = data;
    return m;
}

// Keeps both forms of the member: BuildArchive stores the compressed data but takes the CRC and
// the uncompressed size from the content. Because the method is not 0, empty content stays empty
// there instead of falling back to the compressed bytes.
varno_test::TestMember Deflated(const std::string& name, const std::string& content) {
    TestMember m;
    m.name = name;
    m.data = varno_test::ZlibDeflate(content, 6);
    m.content = content;
    m.method = 8;
    m.versionNeeded = 20;
    return m;
}

// Googletest builds a new fixture for each test, so drive, engine and results start fresh.
class Engine : public ::testing::Test {
protected:
    // Replaces T.ZIP in the drive's root. A test that works in a subdirectory has to move the
    // archive there before opening it by its bare name.
    void Write(const std::vector<TestMember>& members, const std::string& comment = "") {
        varno_test::WriteHostFile(Host("T.ZIP"), varno_test::BuildArchive(members, comment));
    }
    std::string Host(const std::string& relative) const { return drives_.Host() + "/" + relative; }
    bool Exists(const std::string& relative) const {
        // lstat does not follow links, so a symbolic link counts as existing even if its target is
        // gone.
        struct stat st;
        return lstat(Host(relative).c_str(), &st) == 0;
    }
    // A missing file also reads as "", so a test that expects an empty file has to check Exists as
    // well.
    std::string Read(const std::string& relative) const { return varno_test::ReadHostFile(Host(relative)); }

    // Opens T.ZIP and records every OnMemberExtracted call (answering true).
    void OpenRecording() {
        ASSERT_EQ(zip::ZipOpen(engine_, "T.ZIP"), 0);
        // Answering true lets extraction go on after a failed member, and ZipExtract then returns
        // 0. Tests that use this helper therefore look for member errors in results_, not in the
        // return value.
        zip::ZipSetOnMemberExtracted(engine_, [this](const zip::ZipMember&, const std::string& name,
                                                     zip::ZipError error) {
            results_.emplace_back(name, error);
            return true;
        });
    }

    // Declared before engine_, so the engine is destroyed first, while the temporary drive still
    // exists.
    varno_test::TempDrives drives_{"C"};
    zip::ZipEngine engine_;
    // One entry per call, in call order. A second OpenRecording does not clear it, so indexes
    // count from the first extraction of the test.
    std::vector<std::pair<std::string, zip::ZipError>> results_;
};

TEST_F(Engine, FindsTheEndRecordBehindAnyComment) {
    // 43..45 and 103..105 put the signature across a block boundary of the backward search.
    for (size_t length : {0, 1, 42, 43, 44, 45, 46, 100, 103, 104, 105, 1000, 65535}) {
        // 65535 is the longest comment that the 16-bit length field of the end record can state.
        std::string comment(length, 'c');
        for (size_t i = 0; i < length; i += 7) comment[i] = 'P';  // near misses of the signature
        Write({Stored("A.TXT", "alpha")}, comment);
        zip::ZipEngine engine;
        ASSERT_EQ(zip::ZipOpen(engine, "T.ZIP"), 0) << length;
        zip::ZipSetOption(engine, zip::OptPassComment);
        std::string passed;
        // The callback is installed after ZipOpen, so the comment must be delivered by the
        // directory read below. It comes as bytes with a size, which are copied here to outlive
        // the call.
        zip::ZipSetOnArchiveHeader(engine, [&](const std::string& name, const uint8_t* bytes, size_t size) {
            EXPECT_EQ(name, "T.ZIP");
            passed.assign(reinterpret_cast<const char*>(bytes), size);
        });
        zip::ZipMemberList members;
        EXPECT_EQ(zip::ZipReadDirectory(engine, members, {}), 0) << length;
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].name, "A.TXT");
        EXPECT_EQ(passed, comment) << length;
    }
}

TEST_F(Engine, OpenAndDirectoryFailures) {
    // When opening fails the directory column is not looked at, and its 0 is just a filler.
    const struct {
        const char* what;
        std::string bytes;
        zip::ZipError open;
        zip::ZipError directory;
    } cases[] = {
        {"shorter than an end record", "PK\x05\x06", zip::kZipErrNoEndRecord, 0},
        {"no end signature", std::string(5000, 'x'), zip::kZipErrNoEndRecord, 0},
        {"empty file", "", zip::kZipErrNoEndRecord, 0},
        {"no members", varno_test::BuildArchive({}), 0, zip::kZipErrNothingSelected},
        {"bad central signature",
         [] {
             std::string a = varno_test::BuildArchive({Stored("A", "a")});
             // Changes the third signature byte from 1 to 9 and leaves the end record intact, so
             // opening succeeds and the fault shows when the directory is read.
             a[a.find("PK\x01\x02") + 2] = 9;
             return a;
         }(),
         0, zip::kZipErrCorrupt},
    };
    for (const auto& c : cases) {
        varno_test::WriteHostFile(Host("T.ZIP"), c.bytes);
        zip::ZipEngine engine;
        EXPECT_EQ(zip::ZipOpen(engine, "T.ZIP"), c.open) << c.what;
        if (c.open != 0) continue;
        zip::ZipMemberList members;
        EXPECT_EQ(zip::ZipReadDirectory(engine, members, {}), c.directory) << c.what;
        // ZipExtract reads the directory itself, so it has to report the same error as the call
        // above.
        EXPECT_EQ(zip::ZipExtract(engine, {}), c.directory) << c.what;
    }
    zip::ZipEngine engine;
    // Failures of the file system come back as DOS error numbers through the same ZipError result.
    EXPECT_EQ(zip::ZipOpen(engine, "MISSING.ZIP"), dos::kErrFileNotFound);
}

TEST_F(Engine, DirectoryKeepsWholeNamesAndFiltersByPattern) {
    // 15 + 100 + 5 = 120 characters with mixed case and a space, far beyond an 8.3 name.
    std::string longName = "Some Directory/" + std::string(100, 'n') + ".Data";
    Write({Stored(longName, "x"), Stored("KEEP.TXT", "y"), Stored("OTHER.BIN", "z")});
    ASSERT_EQ(zip::ZipOpen(engine_, "T.ZIP"), 0);
    zip::ZipMemberList all;
    ASSERT_EQ(zip::ZipReadDirectory(engine_, all, {}), 0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, longName);
    EXPECT_EQ(all[0].nameLength, longName.size());
    zip::ZipPatternList patterns;
    zip::ZipAddPattern("*.TXT", patterns);
    zip::ZipMemberList some;
    ASSERT_EQ(zip::ZipReadDirectory(engine_, some, patterns), 0);
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].name, "KEEP.TXT");
    zip::ZipMemberList none;
    // Without emptying the list, "*.TXT" would still select KEEP.TXT and the next read would not
    // report that nothing was selected.
    zip::ZipFreePatterns(patterns);
    zip::ZipAddPattern("*.NONE", patterns);
    EXPECT_EQ(zip::ZipReadDirectory(engine_, none, patterns), zip::kZipErrNothingSelected);
}

TEST_F(Engine, ExtractsWithAndWithoutPaths) {
    // The members cover an upper-case path, long names with spaces, a trailing dot, and a
    // directory entry followed by a file inside it.
    std::string longName = "Mixed Case/Deeper Level/A Long File Name With Spaces.Extension";
    Write({Stored("SUB/FILE.TXT", "in sub"), Deflated(longName, std::string(5000, 'q')),
           Stored("README.", "trailing dot"), Stored("Docs/", ""), Stored("Docs/Inner.txt", "inner")});
    OpenRecording();
    zip::ZipSetOption(engine_, zip::OptExtractPaths);
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    EXPECT_EQ(Read("SUB/FILE.TXT"), "in sub");
    EXPECT_EQ(Read(longName), std::string(5000, 'q'));  // case and length kept
    EXPECT_EQ(Read("README"), "trailing dot");           // "NAME." is "NAME"
    EXPECT_TRUE(std::filesystem::is_directory(Host("Docs")));  // a directory entry is no file
    EXPECT_EQ(Read("Docs/Inner.txt"), "inner");

    std::filesystem::create_directory(Host("flat"));
    // The directory was made as "flat" on the host but is entered as FLAT, since DOS names ignore
    // case. The engine keeps working on the archive it opened before the change of directory.
    ASSERT_EQ(dos::ChangeDirectory("C:\\FLAT"), 0);
    // Without the option the path part is dropped, so SUB/FILE.TXT lands as FILE.TXT in the
    // current directory.
    zip::ZipClearOption(engine_, zip::OptExtractPaths);
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    EXPECT_EQ(Read("flat/FILE.TXT"), "in sub");
    EXPECT_EQ(Read("flat/A Long File Name With Spaces.Extension"), std::string(5000, 'q'));
    EXPECT_FALSE(Exists("flat/SUB"));
    // With paths off, the entry "Docs/" has no file name left and must create nothing.
    EXPECT_FALSE(Exists("flat/Docs"));
    EXPECT_EQ(Read("flat/Inner.txt"), "inner");
}

TEST_F(Engine, UnixMembersGetTheirPermissionBits) {
    // Made by the peer zip from real files: executable, private, and set-user-ID.
    std::filesystem::create_directory(Host("src"));
    // The first mode is set on the source file, the second is expected after extraction. They
    // differ for "suid": 04755 comes back as 0755, so the set-user-ID bit is dropped.
    const struct {
        const char* name;
        mode_t made;
        mode_t extracted;
    } files[] = {{"run.sh", 0755, 0755}, {"secret.txt", 0600, 0600}, {"suid", 04755, 0755}};
    for (const auto& f : files) {
        varno_test::WriteHostFile(Host(std::string("src/") + f.name), "#!/bin/sh\n");
        // An explicit chmod makes the mode independent of the umask. It follows the write because
        // writing to a file can clear its set-user-ID bit.
        ASSERT_EQ(chmod(Host(std::string("src/") + f.name).c_str(), f.made), 0);
    }
    std::filesystem::create_directory(Host("out"));
    // zip runs inside src, so the members carry bare names, and the archive is put in out, where
    // it is extracted.
    ASSERT_EQ(varno_test::RunProcess({"zip", "-q", Host("out/T.ZIP"), "run.sh", "secret.txt", "suid"},
                                     Host("src"))
                  .status,
              0);
    ASSERT_EQ(dos::ChangeDirectory("C:\\OUT"), 0);
    OpenRecording();
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    for (const auto& f : files) {
        struct stat st;
        ASSERT_EQ(stat(Host(std::string("out/") + f.name).c_str(), &st), 0) << f.name;
        // The mask 07777 takes in the set-user-ID, set-group-ID and sticky bits, so a leftover
        // 04000 would fail the comparison.
        EXPECT_EQ(st.st_mode & 07777, f.extracted) << f.name;
    }

    // The upper attribute bits are a mode only for a regular file made on Unix.
    TestMember fromDos = Stored("DOS.TXT", "d");
    // versionMadeBy keeps its default 20, whose high byte 0 stands for DOS. The upper 16 bits hold
    // a regular file with mode 0700, which must be ignored for that host.
    fromDos.externalAttributes = 0100700u << 16;
    TestMember link = Stored("LINK", "target");
    // High byte 3 means made on Unix, low byte 0x14 is version 2.0.
    link.versionMadeBy = 0x0314;
    // 0120000 is the symbolic link type, so the host is right but the entry is not a regular file.
    link.externalAttributes = 0120700u << 16;
    varno_test::WriteHostFile(Host("out/T.ZIP"), varno_test::BuildArchive({fromDos, link}));
    // T.ZIP was rewritten, so it is opened again to read the new contents.
    OpenRecording();
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    for (const char* name : {"DOS.TXT", "LINK"}) {
        struct stat st;
        // lstat shows the entry itself: had LINK been made as a symbolic link, S_ISREG below would
        // fail.
        ASSERT_EQ(lstat(Host(std::string("out/") + name).c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
        // The owner's execute bit tells the two apart: 0700 from the archive would set it, an
        // ordinary new file has read and write alone.
        EXPECT_EQ(st.st_mode & 0700, 0600u) << name;  // as created: not the archive's 0700
    }
}

TEST_F(Engine, EmptyMembersGetTheirTimeStamp) {
    // Its compressed data is not empty: a deflate stream without content still takes some bytes.
    // So one member has no data to read and the other has data but gives no output.
    TestMember deflatedEmpty = Deflated("EMPTY.DEF", "");
    Write({Stored("EMPTY.STO", ""), deflatedEmpty});
    OpenRecording();
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    for (const char* name : {"EMPTY.STO", "EMPTY.DEF"}) {
        ASSERT_TRUE(Exists(name)) << name;
        EXPECT_EQ(Read(name), "");
        // The stamp is read back through the DOS layer, so it can be compared directly with the
        // packed values of the header.
        dos::File file;
        ASSERT_EQ(dos::OpenFile(name, dos::Access::kRead, &file), 0);
        dos::DosDateTime stamp;
        ASSERT_EQ(file.GetTime(&stamp), 0);
        // 0x5A21 is 45 << 9 | 1 << 5 | 1, that is 1980 + 45, month 1, day 1; the time 0x6000 is 12
        // << 11. Both are the defaults of TestMember.
        EXPECT_EQ(stamp.date, 0x5A21) << name;
        EXPECT_EQ(stamp.time, 0x6000) << name;
    }
}

TEST_F(Engine, ProgressOncePerWrite) {
    std::string text;
    for (int i = 0; text.size() < 20000; ++i) text += std::to_string(i) + " ";
    // The loop stops after the number that reaches 20000, so it may overshoot; the cut makes the
    // total exact.
    text.resize(20000);
    Write({Stored("STORED.BIN", std::string(10000, 's')), Deflated("DEFLATED.TXT", text)});
    OpenRecording();
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    // done counts the uncompressed bytes written for the current member and starts again with the
    // next one; total is that member's uncompressed size.
    zip::ZipSetOnProgress(engine_, [&](uint32_t done, uint32_t total) {
        calls.emplace_back(done, total);
        return true;
    });
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    // The last step of each member is what remains: 10000 - 8192 = 1808 bytes and 20000 - 16386 =
    // 3614 bytes.
    std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {4096, 10000}, {8192, 10000}, {10000, 10000},   // stored: 4096-byte pieces
        {8193, 20000}, {16386, 20000}, {20000, 20000},  // others: the 8193-byte buffer
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(Engine, FailureRowsOfOneMember) {
    TestMember encrypted = Stored("ENCRYPT.TXT", "secret");
    // Flag bit 0 marks an encrypted member.
    encrypted.flags = 1;
    TestMember method7 = Stored("METHOD7.TXT", "x");
    method7.method = 7;
    TestMember method9 = Stored("METHOD9.TXT", "x");
    method9.method = 9;
    TestMember version21 = Stored("VER21.TXT", "x");
    // One above 20, the version that Deflated declares and that the engine accepts.
    version21.versionNeeded = 21;
    TestMember hostVersion = Stored("HOSTVER.TXT", "high byte names the host");
    // The low byte 0x14 is 20 and passes. Comparing the whole value, 2836, with the limit would
    // refuse the member.
    hostVersion.versionNeeded = 0x0B14;
    TestMember flagsIgnored = Deflated("FLAGS.TXT", "flag bits 1 and 2 mean nothing here");
    flagsIgnored.flags = 6;
    TestMember badCrc = Stored("BADCRC.TXT", "content");
    // The stored data stays intact, so nothing but the CRC comparison can fail.
    badCrc.crcOverride = true;
    badCrc.crc = 0x12345678;
    // The low three bits of 0x07 are all set: a final block of type 3, which deflate reserves, so
    // decoding fails at the first block.
    TestMember corrupt = Stored("CORRUPT.TXT", "\x07");
    corrupt.method = 8;
    corrupt.content = "whatever";
    TestMember oversized = Deflated("GROWS.TXT", std::string(1000, 'g'));
    // The data still inflates to 1000 bytes, but BuildArchive now writes size 10 and the CRC of
    // ten letters. Output that ends at the declared size matches that CRC, hence the result 0
    // expected below.
    oversized.content = std::string(10, 'g');  // declares 10 bytes
    Write({encrypted, method7, method9, version21, hostVersion, flagsIgnored, badCrc, corrupt, oversized,
           Stored("LAST.TXT", "still extracted")});
    OpenRecording();
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    std::vector<std::pair<std::string, zip::ZipError>> expected = {
        {"ENCRYPT.TXT", zip::kZipErrEncrypted}, {"METHOD7.TXT", zip::kZipErrUnsupported},
        {"METHOD9.TXT", zip::kZipErrUnsupported}, {"VER21.TXT", zip::kZipErrUnsupported},
        {"HOSTVER.TXT", 0}, {"FLAGS.TXT", 0}, {"BADCRC.TXT", zip::kZipErrCrc},
        {"CORRUPT.TXT", zip::kZipErrCorrupt}, {"GROWS.TXT", 0}, {"LAST.TXT", 0},
    };
    // LAST.TXT at the end shows that the failures before it did not disturb the position or state
    // for later members.
    EXPECT_EQ(results_, expected);
    // An undecodable member must not leave a partial file either, which is why CORRUPT.TXT is
    // listed with those refused by their header.
    for (const char* absent : {"ENCRYPT.TXT", "METHOD7.TXT", "METHOD9.TXT", "VER21.TXT", "CORRUPT.TXT"}) {
        EXPECT_FALSE(Exists(absent)) << absent;
    }
    EXPECT_EQ(Read("BADCRC.TXT"), "content");  // a CRC error leaves the file
    EXPECT_EQ(Read("GROWS.TXT"), std::string(10, 'g'));  // never past the declared size
    EXPECT_EQ(Read("LAST.TXT"), "still extracted");
}

TEST_F(Engine, CrcErrorReportsTheComputedValue) {
    TestMember badCrc = Stored("ABC.TXT", "abc");
    badCrc.crcOverride = true;
    badCrc.crc = 1;
    Write({badCrc});
    OpenRecording();
    zip::ZipMemberList members;
    ASSERT_EQ(zip::ZipReadDirectory(engine_, members, {}), 0);
    EXPECT_EQ(zip::ZipExtractMember(engine_, members[0], "ABC.TXT"), zip::kZipErrCrc);
    // This is the CRC-32 of "abc", computed from the extracted data; the header claims 1.
    EXPECT_EQ(zip::ZipLastComputedCrc(engine_), 0x352441C2u);
    // Testing the member runs the same CRC check without an output name.
    EXPECT_EQ(zip::ZipTestMember(engine_, members[0]), zip::kZipErrCrc);
}

TEST_F(Engine, CallbacksDecideWhatHappens) {
    TestMember encrypted = Stored("ENCRYPT.TXT", "secret");
    encrypted.flags = 1;
    Write({Stored("SKIP.TXT", "skipped"), encrypted, Stored("AFTER.TXT", "after")});
    ASSERT_EQ(zip::ZipOpen(engine_, "T.ZIP"), 0);
    std::vector<std::string> calls;
    // Answering false skips the member without an error, so extraction moves on to the next one.
    zip::ZipSetOnBeforeExtract(engine_, [&](const zip::ZipMember&, const std::string& name) {
        calls.push_back("before " + name);
        return name != "SKIP.TXT";
    });
    zip::ZipSetOnMemberStart(engine_, [&](uint16_t method, const std::string& name) {
        calls.push_back("start " + std::to_string(method) + " " + name);
    });
    // Without OnMemberExtracted any error ends the extraction.
    EXPECT_EQ(zip::ZipExtract(engine_, {}), zip::kZipErrEncrypted);
    // The skipped member is not started. The encrypted one is started, with method 0, before its
    // error ends the run, so AFTER.TXT is not even asked about.
    std::vector<std::string> expected = {"before SKIP.TXT", "before ENCRYPT.TXT", "start 0 ENCRYPT.TXT"};
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(Exists("SKIP.TXT"));
    EXPECT_FALSE(Exists("AFTER.TXT"));

    // OnMemberExtracted answering false stops with the error; OnProgress false is 2926.
    zip::ZipSetOnMemberExtracted(engine_, [](const zip::ZipMember&, const std::string&, zip::ZipError) {
        return false;
    });
    zip::ZipSetOnProgress(engine_, [](uint32_t, uint32_t) { return false; });
    // Removes the callback, so members are no longer asked about.
    zip::ZipSetOnBeforeExtract(engine_, nullptr);
    zip::ZipPatternList patterns;
    // Selecting one member keeps the encrypted one from ending the run first, so the cancelled
    // progress is what gets reported.
    zip::ZipAddPattern("AFTER.TXT", patterns);
    EXPECT_EQ(zip::ZipExtract(engine_, patterns), zip::kZipErrCancelled);
    // Progress is reported after a write, yet a cancelled member must leave no file behind.
    EXPECT_FALSE(Exists("AFTER.TXT"));
}

TEST_F(Engine, OutputStaysInsideTheDirectory) {
    std::filesystem::create_directory(Host("work"));
    std::filesystem::create_directory(Host("outside"));
    varno_test::WriteHostFile(Host("outside/target.txt"), "untouched");
    // Two links inside the working directory lead out of it: one to a file that could be
    // overwritten, one to a directory where a file could be added.
    std::filesystem::create_symlink(Host("outside/target.txt"), Host("work/link.txt"));
    std::filesystem::create_symlink(Host("outside"), Host("work/linkdir"));
    Write({Stored("../escape.txt", "x"), Stored("/absolute.txt", "x"), Stored("C:/drive.txt", "x"),
           Stored("\\LEAD\\SLASH.TXT", "x"), Stored("sub/../../escape2.txt", "x"), Stored("link.txt", "through a link"),
           Stored("linkdir/new.txt", "through a directory link"), Stored("good/file.txt", "good")});
    // The archive moves along because ZipOpen below looks for T.ZIP in the current directory.
    std::filesystem::rename(Host("T.ZIP"), Host("work/T.ZIP"));
    ASSERT_EQ(dos::ChangeDirectory("C:\\WORK"), 0);
    OpenRecording();
    zip::ZipSetOption(engine_, zip::OptExtractPaths);
    std::vector<std::string> asked;
    zip::ZipSetOnBeforeExtract(engine_, [&](const zip::ZipMember&, const std::string& name) {
        asked.push_back(name);
        return true;
    });
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    // The refused names never reach OnBeforeExtract; the links are refused on creation.
    std::vector<std::string> expectedAsked = {"link.txt", "linkdir\\new.txt", "good\\file.txt"};
    // The names arrive already converted: '/' in the archive is '\' here.
    EXPECT_EQ(asked, expectedAsked);
    // Results follow the archive's order: 0 to 4 are refused for their names, 5 and 6 for the
    // links, and 7 is the good file.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(results_[i].second, zip::kZipErrCannotCreate) << results_[i].first;
    EXPECT_EQ(results_[7].second, 0);
    EXPECT_EQ(Read("outside/target.txt"), "untouched");
    // Result codes alone do not prove that nothing was written, so the places outside are checked
    // too.
    EXPECT_FALSE(Exists("outside/new.txt"));
    EXPECT_FALSE(Exists("escape.txt"));
    EXPECT_FALSE(Exists("escape2.txt"));
    EXPECT_EQ(Read("work/good/file.txt"), "good");
}

TEST_F(Engine, ExtractMemberRefusesNamesThatLeaveTheDirectory) {
    std::filesystem::create_directory(Host("work"));
    Write({Stored("X.TXT", "x")});
    std::filesystem::rename(Host("T.ZIP"), Host("work/T.ZIP"));
    ASSERT_EQ(dos::ChangeDirectory("C:\\WORK"), 0);
    OpenRecording();
    zip::ZipSetOption(engine_, zip::OptExtractPaths);
    zip::ZipMemberList members;
    ASSERT_EQ(zip::ZipReadDirectory(engine_, members, {}), 0);
    // Here the name comes from the caller, not the archive, and must pass the same check. The list
    // covers a parent step, a leading separator of either kind, a drive without a root, a climb
    // out through a subdirectory, and a bare directory name.
    for (const char* name : {"..\\X.TXT", "\\X.TXT", "/X.TXT", "C:X.TXT", "SUB\\..\\..\\X.TXT", "SUB/../../X.TXT",
                             "..\\NEW\\"}) {
        EXPECT_EQ(zip::ZipExtractMember(engine_, members[0], name), zip::kZipErrCannotCreate) << name;
    }
    EXPECT_FALSE(Exists("X.TXT"));
    EXPECT_FALSE(Exists("NEW"));
    // A refused name must not leave its first directories behind: SUB would exist if directories
    // were made before the whole path was checked.
    EXPECT_FALSE(Exists("work/SUB"));
    // The counterpart: a name that stays inside works, and OptExtractPaths creates SUB.
    EXPECT_EQ(zip::ZipExtractMember(engine_, members[0], "SUB\\X.TXT"), 0);
    EXPECT_EQ(Read("work/SUB/X.TXT"), "x");
}

// Overwrites the 32-bit field at `offset` of the central header of member `index`.
void PatchCentral(std::string& archive, size_t index, size_t offset, uint32_t value) {
    size_t at = 0;
    // Walks from one central signature to the next, starting 4 bytes after the last hit. Local
    // headers have another signature and are not matched; member data must not contain this one.
    for (size_t i = 0; i <= index; ++i) at = archive.find("PK\x01\x02", i == 0 ? 0 : at + 4);
    ASSERT_NE(at, std::string::npos);
    // ZIP fields are little-endian, so the low byte goes first: 0x00FFFF00 is written as 00 FF FF
    // 00.
    for (int i = 0; i < 4; ++i) archive[at + offset + i] = static_cast<char>(value >> (8 * i));
}

TEST_F(Engine, AMemberFailingBeforeItsDataLeavesAnExistingFileAlone) {
    // Both offsets count from the start of the central header, its 4-byte signature included.
    constexpr size_t kCompressedSize = 20;
    constexpr size_t kLocalHeaderOffset = 42;
    Write({Stored("SIG.TXT", "new"), Stored("PAST.TXT", "new"), Stored("LONG.TXT", "new")});
    std::string archive = Read("T.ZIP");
    // The first local header starts at byte 0. The central directory still lists the member, so
    // the damage shows when its data is looked up.
    archive[0] = 'X';                                                   // no local signature
    PatchCentral(archive, 1, kLocalHeaderOffset, 0x00FFFF00);          // header past the end
    PatchCentral(archive, 2, kCompressedSize, 1000000);                 // data past the end
    varno_test::WriteHostFile(Host("T.ZIP"), archive);
    for (const char* name : {"SIG.TXT", "PAST.TXT", "LONG.TXT"}) varno_test::WriteHostFile(Host(name), "old");

    // The caller agreed to overwrite every file; each member still fails before its output.
    OpenRecording();
    ASSERT_EQ(zip::ZipExtract(engine_, {}), 0);
    ASSERT_EQ(results_.size(), 3u);
    EXPECT_EQ(results_[0].second, zip::kZipErrCorrupt);
    // This test accepts whichever error a header offset past the end gives, as long as there is
    // one.
    EXPECT_NE(results_[1].second, 0);
    EXPECT_EQ(results_[2].second, zip::kZipErrCorrupt);
    // Opening an output file for overwriting would empty it, so the local header and the data's
    // extent have to be checked before that.
    for (const char* name : {"SIG.TXT", "PAST.TXT", "LONG.TXT"}) EXPECT_EQ(Read(name), "old") << name;

    zip::ZipMemberList members;
    // Reading the directory still succeeds, as the patched offset and size matter when a member's
    // data is needed.
    ASSERT_EQ(zip::ZipReadDirectory(engine_, members, {}), 0);
    EXPECT_EQ(zip::ZipExtractMember(engine_, members[0], "SIG.TXT"), zip::kZipErrCorrupt);
    EXPECT_EQ(zip::ZipTestMember(engine_, members[2]), zip::kZipErrCorrupt);
    EXPECT_EQ(Read("SIG.TXT"), "old");
}

TEST_F(Engine, OutputThatCannotBeCreated) {
    varno_test::WriteHostFile(Host("READONLY.TXT"), "old");
    // Set through the DOS layer, so the file carries the attribute the engine meets when it tries
    // to overwrite it.
    ASSERT_EQ(dos::SetAttributes("READONLY.TXT", dos::kAttrReadOnly), 0);
    Write({Stored("READONLY.TXT", "new"), Stored("NODIR/FILE.TXT", "x")});
    OpenRecording();  // without OptExtractPaths a missing directory is not made
    zip::ZipMemberList members;
    ASSERT_EQ(zip::ZipReadDirectory(engine_, members, {}), 0);
    // A read-only file is reported with the engine's own error, while the missing directory below
    // comes back as the DOS error.
    EXPECT_EQ(zip::ZipExtractMember(engine_, members[0], "READONLY.TXT"), zip::kZipErrCannotCreate);
    EXPECT_EQ(Read("READONLY.TXT"), "old");
    EXPECT_EQ(zip::ZipExtractMember(engine_, members[1], "NODIR\\FILE.TXT"), dos::kErrPathNotFound);
}

}  // namespace
