// Names for the run's temporary and hand-off files: eight upper-case hexadecimal digits drawn
// from the random generator, with a fixed extension, in a fixed directory.
//
// The generator is seeded from the clock once per run, at the first draw. (Seeding it again
// for every name would repeat the same draw until the clock moves on, so a name that clashes
// with an existing file would be drawn again and again instead of replaced.)
#pragma once

#include <string>

#include "processor/core/run_context.h"

namespace core {

// Eight upper-case hexadecimal digits: two random numbers below 65535, the second first.
std::string RandomBaseName();

// directory + base + extension, drawing new base names while a file of that name exists.
// `directory` ends in "\" (or is a drive such as "C:"); `extension` includes the dot.
std::string UniqueFileName(const std::string& directory, const std::string& extension);

// The makers: each stores its name in the run context.
void MakeExclusionListName(RunContext& context);  // home + base + ".SCF"
void MakeExtractionListName(RunContext& context); // home + base + ".SXF"
void MakeSwapFileName(RunContext& context);       // home + base + ".SWF"
void MakeBatchFileName(RunContext& context);      // program drive + directory + "\" + base + ".BAT"
// The capture file of an archiver listing: home + base + ".RND". Drawn like the others, so a
// listing never overwrites a file that happens to carry the name.
void MakeCaptureFileName(RunContext& context);

}  // namespace core
