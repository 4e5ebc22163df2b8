// Building an archiver's command line and its argument list side by side.
#include "processor/archivers/archiver_command.h"

#include "platform/dos/dos.h"

namespace archivers {

ArchiverCommand::ArchiverCommand(std::string_view directory, std::string_view tool) {
    command_.program = std::string(directory) + std::string(tool);
}

ArchiverCommand& ArchiverCommand::Switches(std::string_view text) {
    command_.parameters += text;
    for (std::string& word : dos::SplitCommandTail(text)) command_.arguments.push_back(std::move(word));
    return *this;
}

ArchiverCommand& ArchiverCommand::Whole(std::string_view text) {
    command_.parameters += text;
    command_.arguments.emplace_back(text);
    return *this;
}

}  // namespace archivers
