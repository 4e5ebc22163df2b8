// Reading the bytes a decompression needs from an archiver's listing of the archive: ARJ "l",
// LHA "l" and PKUNZIP "-vb" print dashed separator lines, the entries in fixed columns under the
// first and a totals line under the second.
//
// Two readings: from the totals line (its byte total, plus seven tenths of a cluster per file
// for the rounding of the last cluster of each file), or from every entry (each size rounded up
// to whole clusters). Figures are 64-bit.
//
// Decisions of this module:
// - A listing the reading cannot use is reported as unreadable, never taken for "nothing
//   needed": no totals separator, a totals line whose count or total is not a number (totals
//   reading); no entry separator or no totals separator after the entries (entry reading). A
//   listing that can be read and sums to 0 (members all empty) is a true 0.
// - With a cluster size of 0 the totals reading adds no allowance and the entry reading counts
//   each size as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace archivers {

// The totals reading over lines as the listing shows them (screen rows or file lines, in
// order): each line trimmed of blanks is compared with the three totals separators (trimmed);
// the line after a match holds the count and total in the columns of that archiver. A later
// match replaces an earlier one, so only the last one counts.
std::optional<int64_t> TotalsEstimate(const std::vector<std::string>& lines, uint32_t clusterSize);

// The entry reading: lines compared untrimmed; an entry separator selects its archiver's size
// column and starts the entries, a totals separator of any archiver ends them; every entry whose
// size field is a number adds its size rounded up to whole clusters.
std::optional<int64_t> EntriesEstimate(const std::vector<std::string>& lines, uint32_t clusterSize);

// count x cluster x 7/10, rounded to the nearest integer with halves up.
int64_t ClusterAllowance(int64_t fileCount, uint32_t clusterSize);

}  // namespace archivers
