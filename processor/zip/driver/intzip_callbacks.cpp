// The progress lines of the internal ZIP driver and the bookkeeping done alongside them.
//
// Lines go to the progress screen's output window through the processor's text output: a
// member's line is opened by ShowMemberStart or ConfirmAdd and closed by its result. Besides
// printing, the extract result notes members that were let pass unextracted.
#include "processor/zip/driver/intzip_callbacks.h"

#include <cstdio>

#include "processor/zip/driver/intzip_content.h"
#include "processor/zip/driver/intzip_state.h"

namespace intzip {

namespace {

using zip::ZipEngine;
using zip::ZipError;
using zip::ZipMember;

// Pads on the left and never cuts: 7 at width 3 gives "  7", and a number wider than the field
// comes out whole.
std::string RightAligned(uint32_t value, size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string PaddedRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string Hex8(uint32_t value) {
    // Eight hex digits plus the terminating zero fill the buffer exactly.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

void ShowArchiveHeader(const std::string& archiveName, const uint8_t* comment, size_t length) {
    const ZipEngine& engine = Driver().engine;
    std::string line = zip::ZipTestOption(engine, zip::OptUpdating) ||
                               zip::ZipTestOption(engine, zip::OptDeleting)
                           ? "Updating "
                           : "Searching ";
    line += archiveName;
    // The comment is taken by pointer and length, so it needs no terminating zero; a null pointer
    // or a zero length leaves the " - " off too.
    if (comment && length > 0) {
        line += " - ";
        line.append(reinterpret_cast<const char*>(comment), length);
    }
    textui::WriteText(line + "\r\n");
}

void ShowMemberStart(uint16_t method, const std::string& name) {
    const ZipEngine& engine = Driver().engine;
    // Deleting is tested ahead of updating, so it wins if both are set. Its line is ended here,
    // while an extraction line stays open for ShowExtractResult to finish.
    if (zip::ZipTestOption(engine, zip::OptDeleting)) {
        textui::WriteText("Deleting: " + FileNamePart(name) + "\r\n");
        return;
    }
    // While updating, the line for a member is opened by ConfirmAdd instead.
    if (zip::ZipTestOption(engine, zip::OptUpdating)) return;
    // The words are padded to 11 characters so that the names line up. A method outside the table
    // prints no start line.
    const char* word = nullptr;
    switch (method) {
        case 0: word = " Extracting"; break;
        case 1: word = "UnShrinking"; break;
        case 2: case 3: case 4: case 5: word = "  Expanding"; break;
        case 6: word = "  Exploding"; break;
        case 8: word = "  Inflating"; break;
        default: return;
    }
    textui::WriteText(std::string(word) + ": " + name + "  ");
}

// Prints a dot per call unless updating, when it rewrites a four-character percentage in place.
// Four backspaces followed by three digits and "%" leave the cursor where it was, which
// ShowAddResult counts on. It returns true on both paths.
bool ShowFileProgress(uint32_t done, uint32_t total) {
    DriverState& driver = Driver();
    if (!zip::ZipTestOption(driver.engine, zip::OptUpdating)) {
        textui::WriteText(".");
        return true;
    }
    const uint32_t percent = PercentOf(done, total);
    if (percent != driver.lastFilePercent) {
        textui::WriteText("\b\b\b\b" + RightAligned(percent, 3) + "%");
        driver.lastFilePercent = percent;
    }
    return true;
}

// Closes the line opened by ShowMemberStart. Codes 9960 to 9963 concern one member: extraction
// goes on, but skippedMembers makes IntZipDecompressArchive return false. Any other nonzero code
// returns false.
bool ShowExtractResult(const ZipMember& member, const std::string&, ZipError error) {
    DriverState& driver = Driver();
    bool goOn = true;
    // Only the last four decimal digits choose the case, so 19962 is handled like 9962.
    switch (error % 10000) {
        case 0: break;
        case 9960: textui::WriteText("Unknown compression method used"); break;
        case 9961: textui::WriteText("Cannot extract encrypted file"); break;
        case 9962:
            textui::WriteText("CRC error: Is " + Hex8(zip::ZipLastComputedCrc(driver.engine)) + ", should be " +
                              Hex8(member.crc));
            break;
        case 9963: textui::WriteText("Cannot create output file"); break;
        default: goOn = false; break;
    }
    const uint32_t kind = error % 10000;
    if (kind >= 9960 && kind <= 9963) driver.skippedMembers = true;
    textui::WriteText("\r\n");
    // Failed members count as well, so the bar still moves towards the total when some are passed
    // over.
    ++driver.counters.filesDone;
    textui::ShowPercentComplete(2, driver.counters);
    return goOn;
}

// Each word is 17 columns wide and ends in at least four blanks, which the percentage overwrites.
// ShowAddResult steps back by fixed amounts, so these widths and its backspaces must change
// together.
const char* MethodWord(uint16_t method) {
    switch (method) {
        case 0: return "  storing        ";
        case 1: return "  shrinking      ";
        case 6: return "  imploding      ";
        case 8: return "  deflating      ";
        default: return "";
    }
}

// Equal disk and member names mark a refresh, which goes ahead only for a strictly newer file. A
// stamp error other than kErrNotRegularFile skips the comparison and lets the member through.
bool ConfirmAdd(const std::string& diskName, const std::string& memberName, ZipMember& member) {
    const bool refresh = diskName == memberName;
    if (refresh) {
        // A name that stopped being a regular file after the engine opened it is passed over
        // as the engine passes such names over: the member stays as it is.
        uint32_t disk = 0;
        const dos::Error error = LooseFileStamp(diskName, &disk);
        if (error == dos::kErrNotRegularFile) {
            NoteSkippedFile(diskName);
            return false;
        }
        // With the date in the high word, a plain integer comparison orders the stamps by time.
        // Equal stamps count as unchanged.
        const uint32_t stored = (uint32_t{member.date} << 16) | member.time;
        if (error == 0 && disk <= stored) return false;
    }
    DriverState& driver = Driver();
    // PercentOf never exceeds 100, so 101 forces the first progress call for this member to print,
    // even at 0%.
    driver.lastFilePercent = 101;
    textui::WriteText(std::string(refresh ? "Updating: " : "  Adding: ") +
                      PaddedRight(FileNamePart(diskName), 12) + MethodWord(member.method));
    return true;
}

bool ShowAddResult(const ZipMember& member, const std::string&, ZipError error) {
    DriverState& driver = Driver();
    if (error % 10000 != 0) return false;
    const uint32_t percent = PercentOf(member.compressedSize, member.uncompressedSize);
    // A member can end up stored after its line announced another method. From column 17, 15
    // backspaces return to column 2, just past the two leading blanks; "storing" with its four
    // blanks then covers a word like "deflating" and stops at column 13, where four backspaces
    // would also have stopped.
    std::string line = member.method != 0 ? "\b\b\b\b" : std::string(15, '\b') + "storing    ";
    textui::WriteText(line + "(" + RightAligned(percent, 3) + "%), done\r\n");
    if (driver.countAdded) {
        ++driver.counters.filesDone;
        textui::ShowPercentComplete(1, driver.counters);
    }
    return true;
}

}  // namespace

// 64-bit arithmetic keeps d * 100 from overflowing. For 10,000,000 of 20,000,000 the scaled values
// are 39063 and 78125, giving 50. The cap matters in ShowAddResult, where compressed data can be
// larger than the original.
uint32_t PercentOf(uint32_t done, uint32_t total) {
    uint64_t d = done;
    uint64_t t = total;
    if (t > 16384000) {
        d = (d + 128) / 256;
        t = (t + 128) / 256;
    }
    if (t == 0) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(d * 100 / t, 100));
}

// The header handler is put back before the error is returned, so a failed read does not leave it
// off. What goes back is ShowArchiveHeader, whatever was set before.
zip::ZipError ReadMembersQuietly(zip::ZipMemberList& members) {
    ZipEngine& engine = Driver().engine;
    zip::ZipSetOnArchiveHeader(engine, nullptr);
    const zip::ZipError error = zip::ZipReadDirectory(engine, members, {});
    zip::ZipSetOnArchiveHeader(engine, ShowArchiveHeader);
    return error;
}

void InstallCompressCallbacks(bool countForBar) {
    DriverState& driver = Driver();
    // Kept in the driver state because ShowAddResult reads it later, once for each added member.
    driver.countAdded = countForBar;
    ZipEngine& engine = driver.engine;
    zip::ZipSetOnMemberStart(engine, ShowMemberStart);
    zip::ZipSetOnProgress(engine, ShowFileProgress);
    zip::ZipSetOnArchiveHeader(engine, ShowArchiveHeader);
    zip::ZipSetOnBeforeAdd(engine, ConfirmAdd);
    zip::ZipSetOnMemberAdded(engine, ShowAddResult);
}

void InstallDecompressCallbacks() {
    ZipEngine& engine = Driver().engine;
    // The answer is given before extraction, from the size and time recorded in the archive.
    zip::ZipSetOnBeforeExtract(engine, [](const ZipMember& member, const std::string& outputName) {
        return ConfirmOverwrite(outputName, member.uncompressedSize, member.time);
    });
    zip::ZipSetOnArchiveHeader(engine, ShowArchiveHeader);
    zip::ZipSetOnMemberStart(engine, ShowMemberStart);
    zip::ZipSetOnMemberExtracted(engine, ShowExtractResult);
    zip::ZipSetOnProgress(engine, ShowFileProgress);
}

}  // namespace intzip
