// The look of dialogs, message boxes and windows on a desktop, read from BWCC.DLL: a text
// file of "key=value" lines that the custom-control library's place holds on this host.
//
// BWCC.DLL is looked for as a library is: beside the running program first, then in each
// directory of the DOS PATH, so one copy in the Windows System directory serves every
// program when that directory is on the PATH. Keys: "Scheme=" (base, plastic, gtk+ or gleam),
// "Background=" and "Foreground=" (red,green,blue, each 0 to 255), "FontSize=" (8 to 24).
// Lines starting with ';' are comments; a key whose value cannot be read keeps the back end's
// default, and so does every key when no BWCC.DLL is found.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct DialogLook {
    std::optional<std::string> scheme;
    std::optional<Rgb> background;
    std::optional<Rgb> foreground;
    std::optional<int> fontSize;
    bool operator==(const DialogLook&) const = default;
};

DialogLook ParseDialogLook(std::string_view text);

// The look from the first BWCC.DLL found (see above); an empty look when there is none.
DialogLook LoadDialogLook();

}  // namespace win
