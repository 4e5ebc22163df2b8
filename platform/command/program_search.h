// Finding the program a command names, as DOS does: in the current directory first, then in each
// directory of PATH in order (only in the named directory when the command holds a drive or a
// path). A name without an extension is tried with ".COM", ".EXE", ".BAT" and ".BTM" in that
// order, then as it stands for host programs, which carry no extension; a name with an
// extension is tried as written. Lookup is case-insensitive through the DOS layer, hidden and
// system files included (the processor's launch batch file is hidden and read-only).
//
// A host program found by its bare name must be executable on the host (or be a link, which
// the DOS layer reports as system and which the start itself then judges), so a data file
// named like a command is not taken for one. Names holding '*' or '?' name no program.
//
// The bare name of a program DOS ships outside its interpreter (FIND, SORT, MORE, XCOPY,
// ATTRIB, ...) finds only a DOS program of that name (FIND.EXE, FIND.BAT, ...): a host program
// reached by that bare name would take DOS arguments its own way, so the name is not found.
// Named with its path or with an extension, a host program of such a name still runs.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace command {

struct FoundProgram {
    std::string path;     // full DOS path, the host name's case kept
    bool batch = false;   // ".BAT" or ".BTM": run by the interpreter itself
};

// 0 when found; 2 when not.
dos::Error FindProgram(std::string_view name, FoundProgram* found);

}  // namespace command
