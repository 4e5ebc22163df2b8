// Numbers, dates and times as DOS 6.22 shows them with the United States country settings,
// and the prompt text built from PROMPT's '$' codes.
//
// - Sizes carry ',' between thousands ("54,645").
// - DIR shows a stamp as "mm-dd-yy" and a 12-hour time with 'a'/'p' ("  6:22a").
// - DATE shows "Wed 12-16-2026"; TIME shows " 1:37:06.12p"; "$T" in a prompt the 24-hour
//   "13:37:06.12" and "$D" the same date as DATE.
// - A host drive has no volume label; its serial number is made from the host directory the
//   drive maps to, so it stays the same from run to run while the mapping does.
// - Prompt codes: $P drive and directory, $N drive, $G '>', $L '<', $B '|', $Q '=', $$ '$',
//   $T time, $D date, $V the version line, $_ a line end, $E escape, $H backspace; any other
//   code shows nothing. No PROMPT gives "$P$G".
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace command {

std::string WithThousands(uint64_t value);

std::string DirectoryDate(dos::DosDateTime stamp);
std::string DirectoryTime(dos::DosDateTime stamp);

// `hundredths` 0..99 of the current second.
std::string DateCommandText(const std::tm& now);
std::string TimeCommandText(const std::tm& now, int hundredths);
std::string PromptTimeText(const std::tm& now, int hundredths);

// "MS-DOS Version 6.22" (the OS/2 form for a major version of 10 or more).
std::string VersionText(dos::DosVersion version);

// " Volume in drive C has no label" and " Volume Serial Number is XXXX-XXXX", each ending in
// CR LF.
std::string VolumeLines(char drive);

// The prompt for `code` (PROMPT's value; "" for the default).
std::string ExpandPrompt(std::string_view code);

}  // namespace command
