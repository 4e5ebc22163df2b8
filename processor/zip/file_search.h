// The search for the disk files ZipAdd adds: each pattern's directory is listed and the names
// that match its name and extension are taken, in pattern order.
//
// The search passes over what the format or the namespace cannot hold: files of 4 GiB or more
// and names that collide by case (both told to the caller through OnFileSkipped), and whatever
// the DOS layer reports as system (links, FIFOs, devices, system files), as it passes over
// hidden files.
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

}  // namespace zip
