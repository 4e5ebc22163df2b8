// The removal pass after a compress: the loose files of the tree whose current content the
// archive holds are deleted, everything else stays.
#pragma once

#include <string>

namespace intzip {

// Refuses a drive root (" Error! " box, exit code 1). Otherwise walks the current directory's
// tree and deletes each normal, read-only or archive file that is not the archive itself (by
// file identity) and that the open archive holds: read unchanged by this run's engine, or of
// the member's size and CRC-32. Files the engine skipped are never deleted.
void RemoveArchivedFiles(const std::string& archiveName);

}  // namespace intzip
