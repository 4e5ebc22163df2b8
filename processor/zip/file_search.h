// The search for the disk files ZipAdd adds: each pattern's directory is listed and the names
// that match its name and extension are taken, in pattern order.
//
// The search passes over what the format or the namespace cannot hold: files of 4 GiB or more
// and names that collide by case (both told to the caller through OnFileSkipped), and whatever
// the DOS layer reports as system (links, FIFOs, devices, system files), as it passes over
// hidden files.
//
// Every open of a file to be archived goes through FoundFileOpener or OpenFileToArchive,
// which never follow a link in the last name: a name that became a link, FIFO, socket, device
// or directory after the search (or, when freshening, since the member was archived) is passed
// over and told to the caller through OnFileSkipped, never opened and never archived. Found
// files are opened by their names in their directory, held open while its files are taken in
// turn, so no whole path is resolved per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/held_directory.h"
#include "processor/zip/engine_state.h"

namespace zip {

// A disk file found by the pattern list.
struct FoundFile {
    std::string path;            // directory (host case) + found name: the member name
    dos::FileIdentity identity;  // which host file it is, for recognising the archive
    uint8_t attributes = 0;
    uint32_t hostMode = 0;
    uint32_t pattern = 0;        // the pattern that found it, whose directory holds it
    uint32_t nameLength = 0;     // of the host name found there, which ends `path`

    std::string Name() const { return path.substr(path.size() - nameLength); }
};

// Appends the files the patterns find. 2 when a pattern finds none.
ZipError FindFiles(const EngineState& engine, const ZipPatternList& patterns, std::vector<FoundFile>& files);

// Opens found files for archiving, holding the directory of the last one open.
class FoundFileOpener {
public:
    // `patterns`: those the files were found by.
    FoundFileOpener(const EngineState& engine, const ZipPatternList& patterns) : engine_(engine), patterns_(patterns) {}
    // `*passedOver` says the name is no regular file (then told to OnFileSkipped and 0
    // returned); other open errors are returned as they are. `version` from the opened file.
    ZipError Open(const FoundFile& found, dos::File* file, dos::FileVersion* version, bool* passedOver);

private:
    const EngineState& engine_;
    const ZipPatternList& patterns_;
    dos::HeldDirectory held_;
    size_t heldPattern_ = SIZE_MAX;  // whose directory is held
};

// Opens `path` for archiving, as FoundFileOpener::Open does.
ZipError OpenFileToArchive(const EngineState& engine, const std::string& path, dos::File* file,
                           dos::FileVersion* version, bool* passedOver);

}  // namespace zip
