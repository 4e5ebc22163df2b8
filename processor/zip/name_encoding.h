// How member names beyond ASCII are stored and read, so that every reader of the format
// takes a name the same way.
//
// Writing: a name that is valid UTF-8 and not plain ASCII is marked with general-purpose flag
// bit 11 ("the name is UTF-8"); the version needed to extract is not raised for it, so older
// readers still accept the member. ASCII names keep their flags.
// Reading: with bit 11 the stored name is UTF-8 (one that is not valid UTF-8 is refused when
// extracted or refreshed, see UsableOnHost); without it, a member made by a host that writes
// names in the OEM code page (FAT, HPFS, NTFS in both numberings, VFAT) holds a code page 437
// name, converted here to the host's UTF-8; a member made by any other host (Unix above all)
// keeps its bytes as they are. Pattern matching, the duplicate and case-collision rules and
// the output file name all work on the converted name, and a rewrite stores it back as UTF-8
// with bit 11.
#pragma once

#include <string_view>

#include "processor/zip/zip_engine.h"

namespace zip {

constexpr uint16_t kFlagUtf8Name = 0x0800;

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Turns the stored name of a member just read from the central directory into the host's
// form, by the reading rule above.
void DecodeStoredName(ZipMember& member);

// The name flag a member written with `name` carries: bit 11 for valid non-ASCII UTF-8, else 0.
uint16_t NameFlag(std::string_view name);

}  // namespace zip
