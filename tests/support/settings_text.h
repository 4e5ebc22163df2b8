// Settings files as the front end writes them, for tests that set up a home directory: each
// item becomes one line ending in carriage return + line feed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace varno_test {

// A program information file: its heading lines, then `items` ("ProgramDrive=C:", ...).
inline std::string ProgramInformationText(std::initializer_list<std::string_view> items) {
    std::string text = "Varno Professional For Windows - Varno Information File\r\nVIFVersion=2.02\r\n";
    for (std::string_view item : items) text.append(item).append("\r\n");
    return text;
}

// VARNOWIN.INI with its version line and `options` in the [OPTIONS] section.
inline std::string GlobalSettingsText(std::initializer_list<std::string_view> options) {
    std::string text = "INIVersion=2.02\r\n[OPTIONS]\r\n";
    for (std::string_view option : options) text.append(option).append("\r\n");
    return text;
}

}  // namespace varno_test
