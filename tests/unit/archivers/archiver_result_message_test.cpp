// Which message explains a child's result: the launch's children and the archivers' rows, at
// the edges of every range and for codes no row holds.
#include "processor/archivers/archiver_result_message.h"

#include <gtest/gtest.h>

namespace archivers {
namespace {

struct Case {
    int tool;
    ResultKind kind;
    int code;
    unsigned message;
};

void ExpectMessages(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(ArchiverResultMessage(c.tool, c.kind, c.code), c.message)
            << "tool " << c.tool << (c.kind == ResultKind::kExitCode ? " exit " : " start ") << c.code;
    }
}

constexpr ResultKind kExit = ResultKind::kExitCode;
constexpr ResultKind kStart = ResultKind::kExecError;

TEST(ArchiverResultMessageTest, LaunchChildrenHaveOneMessagePerToolAndKind) {
    ExpectMessages({
        {kToolInCommand, kExit, 1, 208},   {kToolOutCommand, kExit, 3, 209},
        {kToolProgram, kExit, 521, 210},   {kToolInCommand, kStart, 2, 211},
        {kToolOutCommand, kStart, 2, 212}, {kToolProgram, kStart, -5, 213},
        {7, kExit, 1, 0},                  {-1, kStart, 2, 0},
    });
}

TEST(ArchiverResultMessageTest, ArchiverExitCodesAtTheEdgesOfTheirRanges) {
    ExpectMessages({
        // ARJ: 1 to 9, one message each; 0 and 10 have none.
        {kToolArj, kExit, 0, 0}, {kToolArj, kExit, 1, 60}, {kToolArj, kExit, 2, 61},
        {kToolArj, kExit, 9, 68}, {kToolArj, kExit, 10, 0},
        // LHA: 1 to 3.
        {kToolLha, kExit, 1, 69}, {kToolLha, kExit, 3, 71}, {kToolLha, kExit, 4, 0},
        // PKUNZIP: ranges 2-3 and 4-8, then single codes with gaps.
        {kToolPkunzip, kExit, 1, 72}, {kToolPkunzip, kExit, 2, 73}, {kToolPkunzip, kExit, 3, 73},
        {kToolPkunzip, kExit, 4, 74}, {kToolPkunzip, kExit, 8, 74}, {kToolPkunzip, kExit, 9, 75},
        {kToolPkunzip, kExit, 10, 76}, {kToolPkunzip, kExit, 11, 77}, {kToolPkunzip, kExit, 12, 0},
        {kToolPkunzip, kExit, 49, 0}, {kToolPkunzip, kExit, 50, 78}, {kToolPkunzip, kExit, 51, 79},
        {kToolPkunzip, kExit, 52, 0}, {kToolPkunzip, kExit, 254, 0}, {kToolPkunzip, kExit, 255, 80},
        // PKZIP: ranges 2-3 and 4-11, then 12 to 18 and 255.
        {kToolPkzip, kExit, 1, 81}, {kToolPkzip, kExit, 3, 82}, {kToolPkzip, kExit, 4, 83},
        {kToolPkzip, kExit, 7, 83}, {kToolPkzip, kExit, 11, 83}, {kToolPkzip, kExit, 12, 84},
        {kToolPkzip, kExit, 18, 90}, {kToolPkzip, kExit, 19, 0}, {kToolPkzip, kExit, 255, 91},
        // An exit word with a termination type in its high byte matches no archiver row.
        {kToolPkunzip, kExit, 0x0102, 0}, {kToolArj, kExit, 0x0100 | 2, 0}, {kToolPkzip, kExit, 0x200 | 9, 0},
    });
}

TEST(ArchiverResultMessageTest, ArchiversShareTheStartFailureRow) {
    for (int tool : {kToolArj, kToolLha, kToolPkunzip, kToolPkzip}) {
        ExpectMessages({
            {tool, kStart, 2, 92},   {tool, kStart, 3, 93},   {tool, kStart, 4, 0},
            {tool, kStart, 5, 94},   {tool, kStart, 6, 95},   {tool, kStart, 8, 96},
            {tool, kStart, 10, 97},  {tool, kStart, 11, 98},  {tool, kStart, 18, 99},
            {tool, kStart, 15, 0},   {tool, kStart, -1, 100}, {tool, kStart, -5, 104},
            {tool, kStart, -6, 0},   {tool, kStart, 0, 0},
        });
    }
}

}  // namespace
}  // namespace archivers
