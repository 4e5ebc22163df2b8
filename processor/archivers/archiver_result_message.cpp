// The result-to-message mapping: one table per result kind, one row per tool, each row a list
// of code ranges and the message that explains them.
#include "processor/archivers/archiver_result_message.h"

#include <span>

namespace archivers {
namespace {

struct CodeRange {
    int first;
    int last;
    unsigned message;
};

constexpr CodeRange kArjExit[] = {{1, 1, 60}, {2, 2, 61}, {3, 3, 62}, {4, 4, 63}, {5, 5, 64},
                                  {6, 6, 65}, {7, 7, 66}, {8, 8, 67}, {9, 9, 68}};
constexpr CodeRange kLhaExit[] = {{1, 1, 69}, {2, 2, 70}, {3, 3, 71}};
constexpr CodeRange kPkunzipExit[] = {{1, 1, 72},   {2, 3, 73},   {4, 8, 74},   {9, 9, 75},     {10, 10, 76},
                                      {11, 11, 77}, {50, 50, 78}, {51, 51, 79}, {255, 255, 80}};
constexpr CodeRange kPkzipExit[] = {{1, 1, 81},   {2, 3, 82},   {4, 11, 83},  {12, 12, 84},
                                    {13, 13, 85}, {14, 14, 86}, {15, 15, 87}, {16, 16, 88},
                                    {17, 17, 89}, {18, 18, 90}, {255, 255, 91}};
// The start failures every archiver shares: DOS errors of the start, then the runner's own.
constexpr CodeRange kArchiverStart[] = {{2, 2, 92},   {3, 3, 93},   {5, 5, 94},   {6, 6, 95},
                                        {8, 8, 96},   {10, 10, 97}, {11, 11, 98}, {18, 18, 99},
                                        {-1, -1, 100}, {-2, -2, 101}, {-3, -3, 102}, {-4, -4, 103},
                                        {-5, -5, 104}};

std::span<const CodeRange> ArchiverRow(int toolIndex, ResultKind kind) {
    if (kind == ResultKind::kExecError) return kArchiverStart;
    switch (toolIndex) {
        case kToolArj: return kArjExit;
        case kToolLha: return kLhaExit;
        case kToolPkunzip: return kPkunzipExit;
        default: return kPkzipExit;
    }
}

}  // namespace

unsigned ArchiverResultMessage(int toolIndex, ResultKind kind, int code) {
    if (toolIndex >= kToolInCommand && toolIndex <= kToolProgram) {
        unsigned offset = static_cast<unsigned>(toolIndex - kToolInCommand);
        return (kind == ResultKind::kExitCode ? 208u : 211u) + offset;
    }
    if (toolIndex < kToolArj || toolIndex > kToolPkzip) return 0;
    for (const CodeRange& range : ArchiverRow(toolIndex, kind)) {
        if (code >= range.first && code <= range.last) return range.message;
    }
    return 0;
}

}  // namespace archivers
