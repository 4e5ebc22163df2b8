// Every command line the processor gives an outside archiver, each built from its pieces in
// the order it reads (see archiver_command.h): compress, test and extract for ARJ, LHA and
// PKZIP/PKUNZIP, the disk-space listings, the directory list, and the old-file, new-file and
// delete runs of update mode. `directory` is the path setting FindArchiver filled in (ending in
// "\"); `archive` the archive path without extension; option texts are the switches the
// option settings were rewritten into. An empty list file name leaves its selection out.
#pragma once

#include <string>
#include <string_view>

#include "common/settings/settings_codes.h"
#include "processor/archivers/archiver_command.h"

namespace archivers {

// An option setting as a switch: `prefix` ("-", or "/" for LHA) + value + " "; "" stays "".
std::string OptionSwitch(std::string_view value, std::string_view prefix);

// The PKZIP options of a compress run: ZIPCompressionOptions (already a switch), then "-u " in
// update mode off a floppy, or the spanning switch on a floppy; with DOS verify on, the options
// are trimmed and "v " appended, so that the letter joins the spanning switch.
struct PkzipOptionFacts {
    std::string zipOptions;
    bool update = false;
    bool floppy = false;
    settings::FloppyFormat floppyFormat = settings::FloppyFormat::kErase;
    bool floppyDosVerify = false;
};
std::string PkzipCompressOptions(const PkzipOptionFacts& facts);

// The selection pieces of a PKUNZIP run: " @" + extraction list, then " -x@" + exclusion list.
struct Selection {
    std::string extractionList;
    std::string exclusionList;
};

ArchiverCommand ArjCompress(std::string_view directory, bool testTemporary, std::string_view options,
                            std::string_view archive);
ArchiverCommand LhaCompress(std::string_view directory, std::string_view options, std::string_view archive);
ArchiverCommand PkzipCompress(std::string_view directory, bool subdirectoryDeletion,
                              std::string_view options, std::string_view archive);

ArchiverCommand ArjTest(std::string_view directory, std::string_view archive);
ArchiverCommand LhaTest(std::string_view directory, std::string_view archive);
ArchiverCommand PkunzipTest(std::string_view directory, std::string_view archive);

ArchiverCommand ArjExtract(std::string_view directory, std::string_view archive);
ArchiverCommand LhaExtract(std::string_view directory, std::string_view archive);
ArchiverCommand PkunzipExtract(std::string_view directory, bool sorted, std::string_view archive,
                               const Selection& selection);

ArchiverCommand ArjListing(std::string_view directory, std::string_view archive);
ArchiverCommand LhaListing(std::string_view directory, std::string_view archive);
ArchiverCommand PkunzipListing(std::string_view directory, std::string_view archive,
                               const Selection& selection);

// PKUNZIP writing the archive's names to `listFile` ("-@" list): the directory list and the
// old-file list.
ArchiverCommand PkunzipNameList(std::string_view directory, std::string_view archive,
                                std::string_view listFile, const Selection& selection);
// PKZIP writing the names it would add now to `listFile`: the new-file list.
ArchiverCommand PkzipNameList(std::string_view directory, std::string_view archive, std::string_view listFile);
// PKZIP deleting the members named in `listFile`.
ArchiverCommand PkzipDelete(std::string_view directory, std::string_view archive, std::string_view listFile);

}  // namespace archivers
