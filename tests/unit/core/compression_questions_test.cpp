// The sequences' questions: Yes goes on, anything else ends the run, and declining to compress
// in update mode removes the stale archive from a hard disk only.
#include "processor/core/compression_questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/temp_drive.h"
#include "tests/unit/core/run_to_end.h"

namespace core {
namespace {

using textui::Key;
using textui::KeyKind;

// Puts each of the three questions to four answers, twelve runs in all, and tells a return from an
// ended run by a flag set right after the call.
TEST(CompressionQuestions, YesGoesOnAnythingElseEndsTheRun) {
    varno_test::TempDrives drives("C");
    for (void (*question)(RunContext&) : {ConfirmCompression, ConfirmFirstDiskette, ConfirmLastDiskette}) {
        for (Key answer : {Key{KeyKind::kCharacter, 'y'}, Key{KeyKind::kEnter}, Key{KeyKind::kCharacter, 'n'},
                           Key{KeyKind::kEsc}}) {
            RunContext context;
            context.startDrive = "C:";
            // Stays false when the question ends the run, because control then never reaches the
            // assignment after the call.
            bool wentOn = false;
            core_test::RunEnd end = core_test::RunUntilEnded(
                [&] {
                    question(context);
                    wentOn = true;
                },
                {answer});
            // The exit code is 0 for every answer, so it cannot tell going on from stopping; only
            // the flag does.
            EXPECT_EQ(end.exitCode, 0);
            // Enter counts as Yes just like the letter y, while n and Esc must end the run.
            bool yes = answer.kind == KeyKind::kEnter || answer.character == 'y';
            EXPECT_EQ(wentOn, yes);
            EXPECT_TRUE(end.Shows("Do you wish to continue?")) << end.screens;
        }
    }
}

TEST(CompressionQuestions, DecliningInUpdateModeRemovesTheStaleArchive) {
    struct Case {
        const char* name;
        bool updateOption;
        bool onFloppy;
        Key answer;
        bool removed;
        // Rows that leave out the last value run as kZip, so only the internal ZIP and ARJ rows
        // name a type.
        settings::CompressionType type = settings::CompressionType::kZip;
    } cases[] = {
        {"declined in update mode", true, false, Key{KeyKind::kCharacter, 'n'}, true},
        {"Esc in update mode", true, false, Key{KeyKind::kEsc}, true},
        {"declined in update mode, internal ZIP", true, false, Key{KeyKind::kCharacter, 'n'}, true,
         settings::CompressionType::kIntZip},
        {"declined without update mode", false, false, Key{KeyKind::kCharacter, 'n'}, false},
        {"declined with the archive on a floppy", true, true, Key{KeyKind::kCharacter, 'n'}, false},
        {"accepted in update mode", true, false, Key{KeyKind::kCharacter, 'y'}, false},
        // An ARJ program's archive is no .ZIP file: a .ZIP of the same name is not its own.
        {"declined in update mode, ARJ", true, false, Key{KeyKind::kCharacter, 'n'}, false,
         settings::CompressionType::kArj},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own drive, so an archive removed in one row cannot affect the next.
        varno_test::TempDrives drives("C");
        std::filesystem::create_directory(drives.Host('C') + "/ARC");
        std::string archive = drives.Host('C') + "/ARC/WP.ZIP";
        std::ofstream(archive) << "PK";
        // The archive is made read-only, so the rows that expect removal also prove that this
        // attribute does not stop it.
        ASSERT_EQ(dos::SetAttributes("C:\\ARC\\WP.ZIP", dos::kAttrReadOnly | dos::kAttrArchive), dos::kOk);
        RunContext context;
        context.startDrive = "C:";
        // The path carries no extension: the file on disk is WP.ZIP, and the name to delete is
        // formed from this path and the compression type.
        context.archivePath = "C:\\ARC\\WP";
        context.programSettings.updateOption = c.updateOption;
        context.programSettings.floppy = c.onFloppy;
        context.programSettings.compressionType = c.type;
        core_test::RunEnd end = core_test::RunUntilEnded([&] { ConfirmCompression(context); }, {c.answer});
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(!std::filesystem::exists(archive), c.removed);
    }
    // Nothing to remove is no failure.
    varno_test::TempDrives drives("C");
    // Neither the archive nor its ARC directory exists on this new drive, yet declining must still
    // end with code 0 and no error box.
    RunContext context;
    context.startDrive = "C:";
    context.archivePath = "C:\\ARC\\WP";
    context.programSettings.updateOption = true;
    core_test::RunEnd end = core_test::RunUntilEnded([&] { ConfirmCompression(context); }, {Key{KeyKind::kEsc}});
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_FALSE(end.Shows(" Error! ")) << end.screens;
}

}  // namespace
}  // namespace core
