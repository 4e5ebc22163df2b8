// The engine's writing operations on real files in temporary drives: member fields per mode
// and level, names, what is never added, freshen and delete semantics, failures that leave
// the archive byte for byte as it was, the format limits (through the limit seam), and the
// recovery of an interrupted rewrite.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/dos/dos.h"
#include "processor/zip/zip_compress.h"
#include "processor/zip/zip_engine.h"
#include "processor/zip/zip_format.h"
#include "processor/zip/rewrite_naming.h"
#include "processor/zip/rewrite_recovery.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/zip/sample_data.h"
#include "tests/unit/zip/write_support.h"

namespace {

using varno_test::AddFiles;
using varno_test::AddSettings;
using varno_test::ReadHostFile;
using varno_test::ReadMembers;
using varno_test::RunTool;
using varno_test::WriteHostFile;

// Gives each test its own drive C with C:\Prog as current directory. Source files go into Prog and
// archives mostly into the root, so `*.*` does not meet them; the test about self-inclusion puts
// its archive in Prog deliberately.
class Rewrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(host_ + "/Prog");
        ASSERT_EQ(dos::ChangeDirectory("C:\\Prog"), 0);
    }
    // The limits belong to no engine, so they would carry over into the next test. Resetting them
    // here also covers a test that stops at a failed ASSERT.
    void TearDown() override { zip::ZipSetWriteLimits({}); }

    std::string Prog(const std::string& name) const { return host_ + "/Prog/" + name; }
    void Put(const std::string& name, const std::vector<uint8_t>& data) {
        // Creates missing parent directories, so a name such as Sub/Deep/File.Txt needs no
        // preparation.
        std::filesystem::create_directories(std::filesystem::path(Prog(name)).parent_path());
        WriteHostFile(Prog(name), data);
    }
    // Matches the exact letter case and returns null if nothing fits. The pointer leads into
    // `members`, so the list must outlive it and stay unmodified.
    const zip::ZipMember* Find(const zip::ZipMemberList& members, const std::string& name) {
        for (const auto& member : members) {
            if (member.name == name) return &member;
        }
        return nullptr;
    }
    // The archive is exactly `before` and no rewrite copy is left.
    void ExpectUnchanged(const std::string& archiveHost, const std::vector<uint8_t>& before) {
        EXPECT_TRUE(ReadHostFile(archiveHost) == before);
        // The copy's name comes from the engine's own naming function, so this holds for whatever
        // archive name a test uses.
        EXPECT_FALSE(std::filesystem::exists(zip::RewriteCopyName(archiveHost)));
    }
    // Runs one operation on an opened archive.
    template <typename Operation>
    zip::ZipError WithEngine(const std::string& archive, Operation&& operation) {
        // The result is the engine's last error, read after ZipClose, not the value the operation
        // returned; the lambdas may therefore drop theirs. If the open fails, the operation never
        // runs and the open's error comes back, so callers must look at the result.
        zip::ZipEngine engine;
        if (zip::ZipOpen(engine, archive) != 0) return zip::ZipLastError(engine);
        operation(engine);
        zip::ZipClose(engine);
        return zip::ZipLastError(engine);
    }

    // Declared ahead of host_ because host_ is initialised from it.
    varno_test::TempDrives drives_{"C"};
    std::string host_ = drives_.Host('C');
};

TEST_F(Rewrite, MemberFieldsFollowModeLevelAndFallback) {
    Put("EMPTY.DAT", {});
    Put("RANDOM.BIN", varno_test::RandomBytes(50000));
    Put("TEXT.TXT", varno_test::TextBytes(50000));
    struct Case {
        const char* file;
        uint8_t mode;
        int level;
        uint16_t method, versionNeeded, flags, internal;
    };
    // The last four columns are method, version needed, flags and internal attributes. Deflate
    // records its level in the flags: 2 for level 9, 4 for level 1, 0 for levels 5 and 0, and
    // level 0 still counts as method 8. The text bit in the internal attributes depends on the
    // mode as well: the empty file has it under deflate and implode but not under shrink, and text
    // that is merely stored goes without it.
    const Case cases[] = {
        {"EMPTY.DAT", zip::kModeDeflate, 5, 0, 10, 0, 1},     {"EMPTY.DAT", zip::kModeShrink, 5, 0, 10, 0, 0},
        {"EMPTY.DAT", zip::kModeImplode, 5, 0, 10, 0, 1},     {"RANDOM.BIN", zip::kModeDeflate, 5, 0, 10, 0, 0},
        {"RANDOM.BIN", zip::kModeShrink, 5, 0, 10, 0, 0},     {"TEXT.TXT", zip::kModeBestMethod, 5, 8, 20, 0, 1},
        {"TEXT.TXT", zip::kModeDeflate, 9, 8, 20, 2, 1},       {"TEXT.TXT", zip::kModeDeflate, 1, 8, 20, 4, 1},
        {"TEXT.TXT", zip::kModeDeflate, 0, 8, 20, 0, 1},       {"TEXT.TXT", zip::kModeShrink, 5, 1, 10, 0, 1},
        {"TEXT.TXT", zip::kModeStore, 5, 0, 10, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
        // A new archive for each case, A0.ZIP to A10.ZIP. In a shared one the file would already
        // be a member and be skipped.
        const std::string archive = "C:\\A" + std::to_string(n++) + ".ZIP";
        AddSettings settings;
        settings.mode = c.mode;
        settings.level = c.level;
        ASSERT_EQ(AddFiles(archive, {c.file}, settings), 0);
        auto members = ReadMembers(archive);
        ASSERT_EQ(members.size(), 1u);
        const auto& m = members[0];
        EXPECT_EQ(m.method, c.method);
        EXPECT_EQ(m.versionNeeded, c.versionNeeded);
        EXPECT_EQ(m.flags, c.flags);
        EXPECT_EQ(m.internalAttributes, c.internal);
        const auto data = ReadHostFile(Prog(c.file));
        EXPECT_EQ(m.uncompressedSize, data.size());
        // The CRC covers the original bytes, so it is the same for a file under each mode.
        EXPECT_EQ(m.crc, zip::Crc32(data.data(), data.size()));
        if (m.method == 0) {
            // Nothing of a failed attempt remains: the directory follows the stored bytes.
            auto bytes = ReadHostFile(host_ + "/" + archive.substr(3));
            // The end record is 22 bytes without a comment and holds the directory's offset at
            // byte 16, hence 6 from the end. The stored member takes 30 bytes of local header, its
            // name and its data: for RANDOM.BIN 30 + 10 + 50000 = 50040. A larger offset would
            // mean leftover compressed bytes in between.
            EXPECT_EQ(zip::LoadLe32(bytes.data() + bytes.size() - 6), 30 + m.name.size() + data.size());
        }
    }
}

TEST_F(Rewrite, NamesKeepTheHostFormAndPresentMembersAreSkipped) {
    Put("ReadMe", varno_test::TextBytes(100));
    Put("Sub/Deep/File.Txt", varno_test::TextBytes(200));
    // The patterns are upper case, yet the names below must come out in the host's case with
    // forward slashes.
    ASSERT_EQ(AddFiles("C:\\N.ZIP", {"*.*", "SUB\\DEEP\\*.*"}), 0);
    auto members = ReadMembers("C:\\N.ZIP");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "ReadMe");
    EXPECT_EQ(members[1].name, "Sub/Deep/File.Txt");

    // Adding the same files again changes nothing, byte for byte.
    const auto before = ReadHostFile(host_ + "/N.ZIP");
    // `readme.` is the DOS way to write a name without an extension. A pattern that finds nothing
    // makes the add fail, so the 0 shows that it did reach ReadMe.
    ASSERT_EQ(AddFiles("C:\\N.ZIP", {"*.*", "SUB\\DEEP\\*.*", "readme."}), 0);
    EXPECT_TRUE(ReadHostFile(host_ + "/N.ZIP") == before);

    // A file whose name differs from a member's only in case is that member.
    std::filesystem::rename(Prog("Sub/Deep/File.Txt"), Prog("Sub/Deep/FILE.TXT"));
    // The file on disk is now FILE.TXT while the member is still File.Txt. A case-sensitive
    // comparison would add it as a third member.
    ASSERT_EQ(AddFiles("C:\\N.ZIP", {"SUB\\DEEP\\*.TXT"}), 0);
    EXPECT_EQ(ReadMembers("C:\\N.ZIP").size(), 2u);
}

TEST_F(Rewrite, NeverAddsTheArchiveItsCopyHiddenOrSystemFiles) {
    Put("DATA.TXT", varno_test::TextBytes(100));
    Put("HIDDEN.TXT", varno_test::TextBytes(100));
    // The hidden file, the symbolic link and the archive itself are left out without a report; the
    // list of skipped files at the end holds only the twins.
    ASSERT_EQ(dos::SetAttributes("HIDDEN.TXT", dos::kAttrHidden), 0);
    std::filesystem::create_symlink(Prog("DATA.TXT"), Prog("LINK.TXT"));
    // Two names one case-blind namespace cannot tell apart: neither is added, both reported.
    Put("Twin.txt", varno_test::TextBytes(10));
    Put("TWIN.TXT", varno_test::TextBytes(20));
    std::vector<std::string> skipped;
    AddSettings settings;
    settings.callbacks.onFileSkipped = [&](const std::string& path, const std::string&) { skipped.push_back(path); };
    // The archive lies in the directory being added, named by its full path, then in lower case.
    for (const char* name : {"C:\\PROG\\SELF.ZIP", "self.zip"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(AddFiles(name, {"*.*"}, settings), 0);
        auto members = ReadMembers(name);
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(members[0].name, "DATA.TXT");
        EXPECT_FALSE(std::filesystem::exists(Prog("SELF.!!!")));
    }
    // Under another name (a hard link), the archive is still recognised as itself.
    std::filesystem::create_hard_link(Prog("self.zip"), Prog("ALIAS.ZIP"));
    ASSERT_EQ(AddFiles("self.zip", {"*.*"}, settings), 0);
    auto members = ReadMembers("self.zip");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].name, "DATA.TXT");
    // The order of the reports is not part of the contract, so they are sorted. Three adds with a
    // listener report two names each, which makes six; upper case sorts first.
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped, (std::vector<std::string>{"TWIN.TXT", "TWIN.TXT", "TWIN.TXT", "Twin.txt", "Twin.txt",
                                                 "Twin.txt"}));
    // Without a listener the engine says nothing: no stray line reaches the caller's screen.
    testing::internal::CaptureStdout();
    // No settings are passed, so there is no skip callback, though `*.TXT` still meets the twins.
    // The captured text must be fetched afterwards, as that is what ends the capture.
    EXPECT_EQ(AddFiles("C:\\QUIET.ZIP", {"*.TXT"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Rewrite, FailedOperationsLeaveTheArchiveAsItWas) {
    Put("A.TXT", varno_test::TextBytes(30000));
    Put("ONLY/SECRET.TXT", varno_test::TextBytes(100));
    // With its only file hidden, the directory exists but offers nothing to add, which has to
    // count as a pattern without a match.
    ASSERT_EQ(dos::SetAttributes("ONLY\\SECRET.TXT", dos::kAttrHidden), 0);
    ASSERT_EQ(AddFiles("C:\\F.ZIP", {"A.TXT"}), 0);
    const std::string archiveHost = host_ + "/F.ZIP";
    const auto before = ReadHostFile(archiveHost);
    Put("B.TXT", varno_test::TextBytes(30000, 5));

    struct Case {
        const char* label;
        std::vector<std::string> patterns;
        zip::ZipCallbacks callbacks;
        zip::ZipError expected;
    };
    zip::ZipCallbacks stop;
    // Returning false cancels. The bound of 8192 lies well inside the 30000 bytes of B.TXT, so the
    // stop comes when part of the member has already been processed.
    stop.onProgress = [](uint32_t done, uint32_t) { return done < 8192; };
    // In the first case B.TXT exists and could be added, but the second pattern finds nothing: one
    // empty pattern fails the whole add.
    const Case cases[] = {
        {"pattern finds nothing", {"B.TXT", "NOSUCH.*"}, {}, 2},
        {"only hidden files", {"ONLY\\*.*"}, {}, 2},
        {"progress says stop", {"B.TXT"}, stop, zip::kZipErrCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AddSettings settings;
        settings.callbacks = c.callbacks;
        EXPECT_EQ(AddFiles("C:\\F.ZIP", c.patterns, settings), c.expected);
        ExpectUnchanged(archiveHost, before);
    }
    // A delete whose archive has a member with a broken local header.
    auto broken = before;
    // Overwrites the P of the first local header's PK signature. The directory at the end stays
    // intact, so the archive still opens and the error appears only when the delete reads the
    // member.
    broken[0] = 'X';
    WriteHostFile(archiveHost, broken);
    zip::ZipPatternList none;
    // Matches no member, so A.TXT would be carried over. The damaged header must be noticed there
    // too, not only for members being dropped.
    zip::ZipAddPattern("NOSUCH.*", none);
    EXPECT_EQ(WithEngine("C:\\F.ZIP", [&](zip::ZipEngine& e) { zip::ZipDelete(e, none); }), zip::kZipErrCorrupt);
    // The comparison is with the damaged bytes: the failed delete may neither repair nor worsen
    // them.
    ExpectUnchanged(archiveHost, broken);
}

TEST_F(Rewrite, AnExcusedFailureLeavesTheFileOutAndTheArchiveSound) {
    Put("A.TXT", varno_test::TextBytes(30000, 1));
    Put("B.TXT", varno_test::TextBytes(30000, 2));
    Put("C.TXT", varno_test::TextBytes(30000, 3));
    AddSettings settings;
    std::string current;
    // onMemberStart notes which file is current, and onProgress then refuses to go on while that
    // file is B.TXT. This relies on the start being announced before any progress of the same
    // file.
    settings.callbacks.onMemberStart = [&](uint16_t, const std::string& name) { current = name; };
    settings.callbacks.onProgress = [&](uint32_t, uint32_t) { return current != "B.TXT"; };
    // Returning true excuses the failure. Without this callback a stop from onProgress ends the
    // whole add with kZipErrCancelled, as the previous test shows.
    settings.callbacks.onMemberAdded = [](const zip::ZipMember&, const std::string&, zip::ZipError) { return true; };
    ASSERT_EQ(AddFiles("C:\\E.ZIP", {"*.TXT"}, settings), 0);
    auto members = ReadMembers("C:\\E.ZIP");
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "A.TXT");
    EXPECT_EQ(members[1].name, "C.TXT");
    // The two names alone would not reveal remains of the abandoned B.TXT between them, so unzip
    // reads the whole archive.
    EXPECT_EQ(RunTool({"unzip", "-t", "-qq", host_ + "/E.ZIP"}).exitCode, 0);
}

TEST_F(Rewrite, FreshenReplacesChosenMembersAndKeepsCommentsAndExtraFields) {
    // An archive with member comments, extra fields, an archive comment and a member naming
    // a file outside the tree.
    Put("A.TXT", varno_test::TextBytes(1000, 1));
    Put("B.TXT", varno_test::TextBytes(1000, 2));
    // The file really exists one level above Prog, where ../Outside.txt points. Otherwise the
    // freshen would pass it over simply because nothing was found.
    WriteHostFile(host_ + "/Outside.txt", std::string("outside"));
    // The members are dated 2000, older than the files just written. The extra field is 8 bytes:
    // the id 0x9999, the length 4 in little-endian order and the four letters.
    auto made = RunTool({"python3", "-c",
                         "import sys, zipfile\n"
                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                         "    for name in ['A.TXT', 'B.TXT', '../Outside.txt']:\n"
                         "        info = zipfile.ZipInfo(name, (2000, 1, 1, 0, 0, 0))\n"
                         "        info.comment = b'comment of ' + name.encode()\n"
                         "        info.extra = b'\\x99\\x99\\x04\\x00abcd'\n"
                         "        z.writestr(info, b'old ' + name.encode())\n"
                         "    z.comment = b'the archive comment'\n",
                         host_ + "/FR.ZIP"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    std::vector<std::string> asked;
    ASSERT_EQ(WithEngine("C:\\FR.ZIP",
                         [&](zip::ZipEngine& engine) {
                             zip::ZipSetOnBeforeAdd(engine, [&](const std::string& disk, const std::string&,
                                                                zip::ZipMember&) {
                                 asked.push_back(disk);
                                 // Both names inside the tree are offered, but only A.TXT is
                                 // accepted, so B.TXT shows what a refused member keeps.
                                 return disk == "A.TXT";
                             });
                             zip::ZipFreshen(engine);
                         }),
              0);
    EXPECT_EQ(asked, (std::vector<std::string>{"A.TXT", "B.TXT"}));  // never the outside one

    auto members = ReadMembers("C:\\FR.ZIP");
    ASSERT_EQ(members.size(), 3u);
    const std::string a = "comment of A.TXT";
    // A replaced member loses its extra field but keeps its comment. Its size goes from the 9
    // bytes of `old A.TXT` to the 1000 of the file on disk.
    EXPECT_TRUE(members[0].extra.empty());
    EXPECT_EQ(std::string(members[0].comment.begin(), members[0].comment.end()), a);
    EXPECT_EQ(members[0].uncompressedSize, 1000u);
    // The refused member still has all 8 bytes of its extra field. Its comment differs from the
    // first one in a single letter, so comparing lengths is enough here.
    EXPECT_EQ(members[1].extra.size(), 8u);
    EXPECT_EQ(members[1].comment.size(), a.size());
    EXPECT_EQ(members[2].name, "../Outside.txt");
    auto list = RunTool({"unzip", "-z", host_ + "/FR.ZIP"});
    EXPECT_NE(list.output.find("the archive comment"), std::string::npos);
    auto test = RunTool({"7zz", "t", host_ + "/FR.ZIP"});
    EXPECT_EQ(test.exitCode, 0) << test.output;
}

TEST_F(Rewrite, FreshenAnnouncesTheMethodItIsAboutToUse) {
    Put("A.TXT", varno_test::TextBytes(5000, 1));
    struct Case {
        uint8_t addMode;
        uint8_t freshenMode;
        uint16_t method;
    };
    // Each pair changes the method, so an old value left in the member can't pass for the new one:
    // the first case goes from stored to deflated, the second the other way.
    const Case cases[] = {
        {zip::kModeStore, zip::kModeDeflate, zip::kMethodDeflated},
        {zip::kModeDeflate, zip::kModeStore, zip::kMethodStored},
        {zip::kModeStore, zip::kModeShrink, zip::kMethodShrunk},
        {zip::kModeDeflate, zip::kModeImplode, zip::kMethodImploded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A leftover archive would already hold A.TXT, and the add would skip it and keep the
        // method of the previous case.
        std::filesystem::remove(host_ + "/M.ZIP");
        AddSettings settings;
        settings.mode = c.addMode;
        ASSERT_EQ(AddFiles("C:\\M.ZIP", {"A.TXT"}, settings), 0);
        std::vector<uint16_t> announced;
        ASSERT_EQ(WithEngine("C:\\M.ZIP",
                             [&](zip::ZipEngine& engine) {
                                 zip::ZipSetMode(engine, c.freshenMode);
                                 zip::ZipSetOnBeforeAdd(engine, [&](const std::string&, const std::string&,
                                                                    zip::ZipMember& member) {
                                     // The callback runs before compression, yet the member must
                                     // already carry the method chosen by ZipSetMode and not the
                                     // one found in the archive.
                                     announced.push_back(member.method);
                                     return true;
                                 });
                                 zip::ZipFreshen(engine);
                             }),
                  0);
        // A list of one element, so the callback must also have come exactly once.
        EXPECT_EQ(announced, std::vector<uint16_t>{c.method});
        // The announcement must also match what was written. This needs text that compresses well;
        // with random bytes the fallback would store the member after all.
        EXPECT_EQ(ReadMembers("C:\\M.ZIP")[0].method, c.method);
    }
}

TEST_F(Rewrite, DeleteDropsMatchingMembersAndCarriesTheRestByteForByte) {
    Put("KEEP.TXT", varno_test::TextBytes(5000, 1));
    Put("DROP.TXT", varno_test::TextBytes(5000, 2));
    Put("LongerName.Extension", varno_test::TextBytes(5000, 3));
    ASSERT_EQ(AddFiles("C:\\D.ZIP", {"*.*"}), 0);
    auto before = ReadMembers("C:\\D.ZIP");
    std::vector<std::string> started;
    zip::ZipPatternList patterns;
    zip::ZipAddPattern("DROP.TXT", patterns);
    ASSERT_EQ(WithEngine("C:\\D.ZIP",
                         [&](zip::ZipEngine& engine) {
                             zip::ZipSetOnMemberStart(engine, [&](uint16_t method, const std::string& name) {
                                 // In a delete the callback reports the members being dropped, not
                                 // those carried over, and the method argument is 1.
                                 EXPECT_EQ(method, 1);
                                 started.push_back(name);
                             });
                             zip::ZipDelete(engine, patterns);
                         }),
              0);
    EXPECT_EQ(started, std::vector<std::string>{"DROP.TXT"});
    auto after = ReadMembers("C:\\D.ZIP");
    ASSERT_EQ(after.size(), 2u);
    for (const auto& member : after) {
        const zip::ZipMember* was = Find(before, member.name);
        // Guards the dereferences below: Find returns null if a member's name changed on the way.
        ASSERT_NE(was, nullptr);
        EXPECT_EQ(member.crc, was->crc);
        EXPECT_EQ(member.compressedSize, was->compressedSize);
    }
    // Equal CRC and size fields say nothing about the data behind them. Dropping a member shifts
    // whatever follows it, so unzip is used to confirm that offsets and data still agree.
    EXPECT_EQ(RunTool({"unzip", "-t", "-qq", host_ + "/D.ZIP"}).exitCode, 0);
}

TEST_F(Rewrite, ASecondAddOnTheSameEngineKeepsTheFirst) {
    Put("ONE.TXT", varno_test::TextBytes(100, 1));
    Put("TWO.TXT", varno_test::TextBytes(100, 2));
    zip::ZipEngine engine;
    // The engine stays open across both adds, so the second must build on what the first wrote and
    // not on the empty archive that ZipCreate started with.
    ASSERT_EQ(zip::ZipCreate(engine, "C:\\TWICE.ZIP"), 0);
    zip::ZipPatternList one, two;
    zip::ZipAddPattern("ONE.TXT", one);
    zip::ZipAddPattern("TWO.TXT", two);
    EXPECT_EQ(zip::ZipAdd(engine, one), 0);
    EXPECT_EQ(zip::ZipAdd(engine, two), 0);
    zip::ZipClose(engine);
    EXPECT_EQ(ReadMembers("C:\\TWICE.ZIP").size(), 2u);
}

TEST_F(Rewrite, FormatLimitsStopOrSkipBeforeTheArchiveBreaks) {
    // Five files of 2000 bytes, F0.TXT to F4.TXT, against a limit of three members in the first
    // part.
    for (int i = 0; i < 5; ++i) Put("F" + std::to_string(i) + ".TXT", varno_test::TextBytes(2000, i));
    Put("BIG.BIN", varno_test::RandomBytes(5000));
    std::vector<std::string> skipped;
    AddSettings reporting;
    reporting.callbacks.onFileSkipped = [&](const std::string& path, const std::string&) { skipped.push_back(path); };

    zip::ZipWriteLimits limits;
    limits.maxMembers = 3;
    zip::ZipSetWriteLimits(limits);
    // Exceeding the member count fails the add as a whole: the first three files are not kept
    // either, and the archive stays at zero bytes.
    EXPECT_EQ(AddFiles("C:\\L.ZIP", {"F*.TXT"}), zip::kZipErrShortWrite);
    EXPECT_EQ(ReadHostFile(host_ + "/L.ZIP").size(), 0u);  // the empty file ZipCreate made

    limits = {};
    // The random data is stored, so the member takes 30 + 7 + 5000 = 5037 bytes. Its directory
    // entry adds 46 + 7 = 53, giving 5090, and the 22 bytes of the end record bring the total to
    // 5112, over the limit.
    limits.maxArchiveBytes = 5100;  // the member fits, its directory entry does not
    zip::ZipSetWriteLimits(limits);
    EXPECT_EQ(AddFiles("C:\\L2.ZIP", {"BIG.BIN"}), zip::kZipErrShortWrite);

    limits = {};
    // One byte less than BIG.BIN. Unlike the two limits above, this one skips the file, reports it
    // and lets the add succeed with the other five.
    limits.maxFileBytes = 4999;
    zip::ZipSetWriteLimits(limits);
    ASSERT_EQ(AddFiles("C:\\L3.ZIP", {"*.*"}, reporting), 0);
    EXPECT_EQ(ReadMembers("C:\\L3.ZIP").size(), 5u);
    EXPECT_EQ(skipped, std::vector<std::string>{"BIG.BIN"});

    // A real file of 4 GiB (sparse, never read) under the real limits.
    zip::ZipSetWriteLimits({});
    // BIG.BIN is still in the list from the previous part and would spoil the comparison below.
    skipped.clear();
    std::filesystem::create_directories(Prog("HUGE"));
    WriteHostFile(Prog("HUGE/SMALL.TXT"), std::string("small"));
    WriteHostFile(Prog("HUGE/FOUR.GIB"), std::string());
    // 4 GiB is 4294967296, one more than a 32-bit size field can hold. The suffix matters, as 4 <<
    // 30 overflows an int. resize_file extends the file without writing data, so it takes hardly
    // any disk space.
    std::filesystem::resize_file(Prog("HUGE/FOUR.GIB"), 4ull << 30);
    ASSERT_EQ(AddFiles("C:\\L4.ZIP", {"HUGE\\*.*"}, reporting), 0);
    EXPECT_EQ(ReadMembers("C:\\L4.ZIP").size(), 1u);
    // The path is reported in DOS form, with the directory part of the pattern.
    EXPECT_EQ(skipped, std::vector<std::string>{"HUGE\\FOUR.GIB"});
}

TEST_F(Rewrite, RecoveryPutsACompleteCopyBackAndDropsLeftovers) {
    Put("A.TXT", varno_test::TextBytes(20000));
    ASSERT_EQ(AddFiles("C:\\R.ZIP", {"A.TXT"}), 0);
    const auto complete = ReadHostFile(host_ + "/R.ZIP");
    // The first half of the bytes lacks the end record, which stands for a write that was
    // interrupted.
    const std::vector<uint8_t> cut(complete.begin(), complete.begin() + complete.size() / 2);
    const std::string archive = host_ + "/R.ZIP";
    const std::string copy = host_ + "/R.!!!";
    struct Case {
        const char* label;
        const std::vector<uint8_t>* archive;  // null: missing
        const std::vector<uint8_t>* copy;
        const std::vector<uint8_t>* archiveAfter;
        bool copyAfter;
    };
    // The copy replaces the archive only if the copy is complete and the archive is not. If the
    // archive is complete, the copy is dropped whatever its state. If neither is complete, both
    // stay as they are, so nothing that might still be of use is lost.
    const Case cases[] = {
        {"archive missing", nullptr, &complete, &complete, false},
        {"archive cut short", &cut, &complete, &complete, false},
        {"leftover copy", &complete, &complete, &complete, false},
        {"leftover copy cut short", &complete, &cut, &complete, false},
        {"both cut short", &cut, &cut, &cut, true},
        {"archive missing, copy cut short", nullptr, &cut, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous case may have left or restored an archive, and two of the cases need it to
        // be missing.
        std::filesystem::remove(archive);
        if (c.archive) WriteHostFile(archive, *c.archive);
        WriteHostFile(copy, *c.copy);
        // Opening recovers; it succeeds wherever a complete archive was left.
        zip::ZipEngine engine;
        // Compares two truth values: the open must succeed exactly where the table expects the
        // complete archive. The pointers are compared, not the contents, so the table has to refer
        // to `complete` itself and not to a duplicate.
        EXPECT_EQ(zip::ZipOpen(engine, "C:\\R.ZIP") == 0, c.archiveAfter == &complete);
        zip::ZipClose(engine);
        if (c.archiveAfter) {
            EXPECT_TRUE(ReadHostFile(archive) == *c.archiveAfter);
        } else {
            EXPECT_FALSE(std::filesystem::exists(archive));
        }
        if (c.copyAfter) {
            EXPECT_TRUE(ReadHostFile(copy) == *c.copy);
        }
        EXPECT_EQ(std::filesystem::exists(copy), c.copyAfter);
        std::filesystem::remove(copy);
    }
    // The last case left no archive and its copy has just been removed, so this asks about a
    // missing file, which must count as incomplete.
    EXPECT_TRUE(zip::IsCompleteArchive("C:\\R.ZIP") == false);
    WriteHostFile(archive, complete);
    EXPECT_TRUE(zip::IsCompleteArchive("C:\\R.ZIP"));

    // Without an open: the archive is missing and ZipCreate is asked for a new one. It puts the
    // complete copy back instead and reports the archive as existing; the add then keeps it.
    std::filesystem::remove(archive);
    WriteHostFile(copy, complete);
    Put("B.TXT", varno_test::TextBytes(100));
    zip::ZipEngine engine;
    EXPECT_EQ(zip::ZipCreate(engine, "C:\\R.ZIP"), zip::kZipErrArchiveExists);
    EXPECT_TRUE(ReadHostFile(archive) == complete);
    EXPECT_FALSE(std::filesystem::exists(copy));
    ASSERT_EQ(AddFiles("C:\\R.ZIP", {"B.TXT"}), 0);
    auto members = ReadMembers("C:\\R.ZIP");
    ASSERT_EQ(members.size(), 2u);
    // Had ZipCreate started a new archive over the recovered one, only B.TXT would be here.
    EXPECT_EQ(members[0].name, "A.TXT");
    EXPECT_EQ(members[1].name, "B.TXT");
}

TEST_F(Rewrite, CreateNeverDestroysAFileItCannotRead) {
    // Random bytes are stored uncompressed, so the archive is longer than 20000 bytes and its
    // first 9000 can't reach the end record. Text might shrink below 9000, and the cut would then
    // fail.
    Put("A.TXT", varno_test::RandomBytes(20000));
    ASSERT_EQ(AddFiles("C:\\N.ZIP", {"A.TXT"}), 0);
    const auto complete = ReadHostFile(host_ + "/N.ZIP");
    const std::vector<uint8_t> head(complete.begin(), complete.begin() + 9000);  // no end record
    std::vector<uint8_t> trailing = complete;
    trailing.insert(trailing.end(), 100, 'x');  // opens, though not complete
    const std::vector<uint8_t> empty;
    const std::string archive = host_ + "/N.ZIP";
    const std::string copy = host_ + "/N.!!!";
    struct Case {
        const char* label;
        const std::vector<uint8_t>* archive;
        const std::vector<uint8_t>* copy;  // null: none
        zip::ZipError error;
        const std::vector<uint8_t>* archiveAfter;
        bool copyAfter;
    };
    // Only the empty file may be taken over as a new archive. Whatever else has content gives
    // kZipErrArchiveExists and keeps its bytes, except that a complete copy replaces the headless
    // archive; even then the error is reported, since an archive now exists.
    const Case cases[] = {
        {"the head of an archive, no copy", &head, nullptr, zip::kZipErrArchiveExists, &head, false},
        {"the head, an incomplete copy", &head, &head, zip::kZipErrArchiveExists, &head, true},
        {"the head, a complete copy", &head, &complete, zip::kZipErrArchiveExists, &complete, false},
        {"a complete archive", &complete, nullptr, zip::kZipErrArchiveExists, &complete, false},
        {"an end record with bytes after it", &trailing, nullptr, zip::kZipErrArchiveExists, &trailing, false},
        {"an empty file", &empty, nullptr, 0, &empty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteHostFile(archive, *c.archive);
        // Clears the copy an earlier case left behind; removing a file that isn't there is no
        // error.
        std::filesystem::remove(copy);
        if (c.copy) WriteHostFile(copy, *c.copy);
        zip::ZipEngine engine;
        EXPECT_EQ(zip::ZipCreate(engine, "C:\\N.ZIP"), c.error);
        zip::ZipClose(engine);
        // In the last case the file is still empty after create and close, so ZipCreate by itself
        // writes no end record.
        EXPECT_TRUE(ReadHostFile(archive) == *c.archiveAfter);
        EXPECT_EQ(std::filesystem::exists(copy), c.copyAfter);
        if (c.copyAfter) {
            EXPECT_TRUE(ReadHostFile(copy) == *c.copy);
        }
    }
}

}  // namespace
