// The search for the disk files ZipAdd adds: each pattern's directory is listed and the names
// that match its name and extension are taken, in pattern order.
//
// The search passes over what the format or the namespace cannot hold: files of 4 GiB or more
// and names that collide by case (both told to the caller through OnFileSkipped), and whatever
// the DOS layer reports as system (links, FIFOs, devices, system files), as it passes over
// hidden files.
//
// Every open of a file to be archived goes through OpenFileToArchive, which never follows a
// link in the last name: a name that became a link, FIFO, socket, device or directory after
// the search (or, when freshening, since the member was archived) is passed over and told to
// the caller through OnFileSkipped, never opened and never archived.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "processor/zip/engine_state.h"

namespace zip {

// A disk file found by the pattern list.
struct FoundFile {
    std::string path;            // directory (host case) + found name: opened, and the member name
    dos::FileIdentity identity;  // which host file it is, for recognising the archive
    uint8_t attributes = 0;
    uint32_t hostMode = 0;
};

// Appends the files the patterns find. 2 when a pattern finds none.
ZipError FindFiles(const EngineState& engine, const ZipPatternList& patterns, std::vector<FoundFile>& files);

// Opens `path` for archiving. `*passedOver` says the name is no regular file (then told to
// OnFileSkipped and 0 returned); other open errors are returned as they are.
ZipError OpenFileToArchive(const EngineState& engine, const std::string& path, dos::File* file, bool* passedOver);

}  // namespace zip
