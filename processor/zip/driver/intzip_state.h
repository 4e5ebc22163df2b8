// What the internal ZIP driver keeps for the whole processor run: the one engine (its
// callbacks stay installed from one operation to the next), the pattern list, the percentage
// counters, and the files the engine declined to archive.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "processor/textui/textui.h"
#include "processor/zip/zip_engine.h"

namespace intzip {

struct DriverState {
    zip::ZipEngine engine;
    zip::ZipPatternList patterns;
    textui::ProgressCounters counters;

    // The percentage ShowFileProgress wrote last (101: none yet).
    uint32_t lastFilePercent = 101;
    // True while a compress into a new archive counts its members for the bar.
    bool countAdded = false;
    // Set when an extraction let a member pass unextracted (9960 to 9963).
    bool skippedMembers = false;
    // The files of the tree an extraction may meet, by comparable name: those there before it
    // began and those it extracted since (so the overwrite question needs no lookup per member).
    std::set<std::string> filesOnDisk;

    // Files the engine declined to archive (too large, a case twin, ...), by comparable name.
    std::set<std::string> skippedFiles;
};

// The driver's state for this run.
DriverState& Driver();

// Records a file the engine (or the driver's refresh check) declined to archive, so that the
// removal pass leaves it alone.
void NoteSkippedFile(std::string_view path);

// A member or file name in the form names are compared in: '\' separators, upper case.
std::string ComparableName(std::string_view name);
// The file-name part of a name: what follows its last '\' or '/'.
std::string FileNamePart(std::string_view name);

}  // namespace intzip
