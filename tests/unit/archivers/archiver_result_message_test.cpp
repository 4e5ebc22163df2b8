// Which message explains a child's result, for the program launch's children.
#include "processor/archivers/archiver_result_message.h"

#include <gtest/gtest.h>

namespace archivers {
namespace {

TEST(ArchiverResultMessageTest, LaunchChildrenHaveOneMessagePerToolAndKind) {
    struct Case {
        int tool;
        ResultKind kind;
        int code;
        unsigned message;
    } cases[] = {
        {kToolInCommand, ResultKind::kExitCode, 1, 208},  {kToolOutCommand, ResultKind::kExitCode, 3, 209},
        {kToolProgram, ResultKind::kExitCode, 521, 210},  {kToolInCommand, ResultKind::kExecError, 2, 211},
        {kToolOutCommand, ResultKind::kExecError, 2, 212}, {kToolProgram, ResultKind::kExecError, -5, 213},
        {7, ResultKind::kExitCode, 1, 0},                  {-1, ResultKind::kExecError, 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArchiverResultMessage(c.tool, c.kind, c.code), c.message) << c.tool << " " << c.code;
    }
}

}  // namespace
}  // namespace archivers
