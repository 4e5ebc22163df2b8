// The host tools' exit codes told in the DOS tools' codes, which the processor judges.
// arj already uses the DOS ARJ codes and is passed through unchanged.
#pragma once

namespace adapters {

// DOS PKZIP codes the adapters give themselves.
enum PkzipCode { kPkzipZipError = 3, kPkzipNothingToDo = 12, kPkzipFileNotFound = 13,
                 kPkzipDiskFull = 14, kPkzipBadParameters = 16, kPkzipCannotOpen = 18 };
// DOS PKUNZIP codes.
enum PkunzipCode { kPkunzipWarning = 1, kPkunzipZipError = 3, kPkunzipNoZip = 9,
                   kPkunzipBadParameters = 10, kPkunzipNoFiles = 11 };
// DOS ARJ codes.
enum ArjCode { kArjFatal = 2, kArjCannotOpen = 6, kArjUserError = 7 };
// DOS LHA codes.
enum LhaCode { kLhaCrcError = 1, kLhaFatal = 2 };

int PkzipCodeOfZip(int zipCode);
int PkunzipCodeOfUnzip(int unzipCode);
int LhaCodeOfLhasa(int lhasaCode);

}  // namespace adapters
