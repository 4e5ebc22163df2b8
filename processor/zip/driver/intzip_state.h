// What the internal ZIP driver keeps for the whole processor run: the one engine (its
// callbacks stay installed from one operation to the next), the pattern list, the percentage
// counters, and the files the engine declined to archive.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/dos/held_directory.h"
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
    // The version each file had when the engine archived it in this run, by comparable member
    // name (the removal pass takes a file still of that version without reading it again).
    std::unordered_map<std::string, dos::FileVersion> archivedVersions;
};

// The driver's state for this run.
DriverState& Driver();

// Records a file the engine (or the driver's refresh check) declined to archive, so that the
// removal pass leaves it alone.
void NoteSkippedFile(std::string_view path);

// Records the version of a file the engine archived (OnFileArchived).
void NoteArchivedFile(const std::string& memberName, const dos::FileVersion& version);

// A member or file name in the form names are compared in: '\' separators, upper case.
std::string ComparableName(std::string_view name);
// The file-name part of a name: what follows its last '\' or '/'.
std::string FileNamePart(std::string_view name);

}  // namespace intzip
