// The file search of ZipAdd (see file_search.h).
#include "processor/zip/file_search.h"

#include "processor/zip/host_case.h"
#include "processor/zip/zip_compress.h"

namespace zip {

// Turns a pattern list into the files to archive, then opens them one at a time. The index stored
// with each found file links the two steps: FoundFileOpener uses it to look up the directory
// again, so it needs the list the search ran on. Both open routes end in PassOverIrregular, which
// turns a name that is no regular file into a return of 0 with the passed-over flag set, so
// callers must test that flag before using the file.
ZipError FindFiles(const EngineState& engine, const ZipPatternList& patterns, std::vector<FoundFile>& files) {
    const auto& skipped = engine.callbacks.onFileSkipped;
    auto tell = [&skipped](const std::string& path, const char* reason) {
        if (skipped) skipped(path, reason);
    };
    for (size_t index = 0; index < patterns.size(); ++index) {
        const ZipPattern& pattern = patterns[index];
        // The listing yields bare names, so they are matched against a copy of the pattern without
        // its directory.
        ZipPattern namePart = pattern;
        namePart.directory.clear();
        const ZipPatternList single{namePart};
        // The directory in the host's case is found once, without a case-blind search per file.
        const std::string memberDirectory = HostCaseDirectory(pattern.directory);
        bool foundAny = false;
        dos::Finder finder;
        dos::FindData found;
        dos::Error error = finder.First(pattern.directory + "*.*", dos::kAttrSystem, &found);
        for (; error == 0; error = finder.Next(&found)) {
            if (!ZipMatchPatterns(found.name, single)) continue;
            const std::string path = memberDirectory + found.name;
            if (found.attributes & dos::kAttrSystem) {
                if (found.caseCollision) tell(path, "another name differs only in case");
                continue;
            }
            if (found.size > ZipCurrentWriteLimits().maxFileBytes) {
                tell(path, "too large for a ZIP archive");
                continue;
            }
            // Set only after the skips above: a pattern whose matches were all passed over still
            // counts as finding none.
            foundAny = true;
            files.push_back({path, found.identity, found.attributes, found.hostMode, static_cast<uint32_t>(index),
                             static_cast<uint32_t>(found.name.size())});
        }
        // Ends the whole search; files from earlier patterns stay in the list.
        if (!foundAny) return kZipErrNoFileFound;
    }
    return 0;
}

namespace {

// The outcome of an open for archiving: a name that is no regular file is passed over and told.
ZipError PassOverIrregular(const EngineState& engine, const std::string& path, dos::Error error, bool* passedOver) {
    *passedOver = error == dos::kErrNotRegularFile;
    if (!*passedOver) return error;
    if (engine.callbacks.onFileSkipped) engine.callbacks.onFileSkipped(path, "not a regular file");
    return 0;
}

}  // namespace

ZipError FoundFileOpener::Open(const FoundFile& found, dos::File* file, dos::FileVersion* version, bool* passedOver) {
    *passedOver = false;
    if (!held_.IsOpen() || heldPattern_ != found.pattern) {
        // Cleared before the open, so that after a failure no index matches and the next call
        // tries again.
        heldPattern_ = SIZE_MAX;
        const std::string& directory = patterns_[found.pattern].directory;
        if (dos::Error error = held_.Open(directory.empty() ? "." : directory)) return error;
        heldPattern_ = found.pattern;
    }
    return PassOverIrregular(engine_, found.path, held_.OpenFile(found.Name(), file, version), passedOver);
}

ZipError OpenFileToArchive(const EngineState& engine, const std::string& path, dos::File* file,
                           dos::FileVersion* version, bool* passedOver) {
    dos::Error error = dos::OpenFileNoFollow(path, file);
    // Taken from the open file, so it describes what will be read even if the name has since
    // changed hands.
    if (error == 0) error = dos::VersionOfOpenFile(*file, version);
    return PassOverIrregular(engine, path, error, passedOver);
}

}  // namespace zip
