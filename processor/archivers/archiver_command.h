// An archiver's command line, built piece by piece in the order it reads. Each piece is either
// switch text (appended as written; every blank-separated word in it becomes one argument) or
// one whole argument (a path, or a switch joined to a path such as "-@" + list file). The line
// is what the user sees and what the length limit measures; the child gets the arguments one
// by one, so a path holding blanks (a host directory reached through Z:) is never split, and no
// word of a path can become a switch or a second file name.
#pragma once

#include <string>
#include <string_view>

#include "processor/core/child_runner.h"

namespace archivers {

class ArchiverCommand {
public:
    // The program: the directory FindArchiver left in the path setting (ending in "\") and the
    // tool's file name.
    ArchiverCommand(std::string_view directory, std::string_view tool);

    // Switch text as written, blanks included.
    ArchiverCommand& Switches(std::string_view text);
    // One argument, appended to the line as written.
    ArchiverCommand& Whole(std::string_view text);

    // The command line as it reads: the program, then every piece as written.
    std::string Line() const { return command_.program + command_.parameters; }
    const core::ChildCommand& Command() const { return command_; }

private:
    core::ChildCommand command_;
};

}  // namespace archivers
