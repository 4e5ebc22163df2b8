// The editor's program record: one program information file as the editor shows it. The
// drive, directory and name keys are held as whole paths (executable, parent, launch and
// compressed file), which the writer splits again; everything else is the settings record of
// the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/settings/program_settings.h"

namespace frontend {

struct EditorRecord {
    settings::ProgramSettings program;  // its drive, directory and name keys are unused
    std::string executablePath;         // "C:\APPS\WORD.EXE"
    std::string parentDirectory;        // "C:\APPS"
    std::string launchDirectory;        // "C:\APPS"
    std::string compressedFilePath;     // "C:\APPS\WORD.ZIP"
    bool useAlternateParent = false;
};

// The record of a new file.
EditorRecord NewFileRecord();

// Loads the file at `path` into a record that starts from the new-file defaults. False when
// the file does not exist (the record then keeps the defaults).
bool LoadEditorRecord(std::string_view path, EditorRecord* record);

// Writes the record as a program information file at `path`. 0 or the DOS error.
uint16_t SaveEditorRecord(std::string_view path, const EditorRecord& record);

// ---- Path pieces ----
// The directory of a path with its "\" ("C:\APPS\WORD.EXE" -> "C:\APPS\"), "" without one.
std::string DirectoryWithSlash(std::string_view path);
// The file name of a path without its extension ("C:\APPS\WORD.EXE" -> "WORD").
std::string BaseName(std::string_view path);
// A directory as the editor shows it: a root keeps "C:\", any other loses its trailing "\".
std::string DirectoryWithoutSlash(std::string_view directory);
// Whether a text is a full path: it holds ".", ":" and "\".
bool IsFullPath(std::string_view text);

// The editor's multi-line text of a list (entries joined by CR LF), and back.
std::string ListText(const std::vector<std::string>& entries);
std::vector<std::string> ListEntries(std::string_view text);

}  // namespace frontend
