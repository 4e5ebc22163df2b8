// The failure endings of the internal ZIP driver.
//
// | operation                        | text                                   | end                 |
// | IntZipUnpackedSpace              | "Error calculating file sizes.  ..."   | clean-up 2, EndRun  |
// |                                  | "Error building file list.  ..."       | clean-up 2, EndRun  |
// | IntZipCompressDirectory          | "Error creating ZIP file.  ..."        | clean-up 1, EndRun  |
// |                                  | "Error compressing ZIP file.  ..."     | clean-up 1, EndRun  |
// | IntZipDecompressArchive          | "Error opening / decompressing ..."    | clean-up 2, EndRun  |
// | IntZipListArchive                | "Error opening ZIP file.  ...", ...    | FailRun 19          |
// | IntZipFreshenArchive, ...Deleted | "Error opening ZIP File.  ..."         | FailRun 23          |
// | IntZipDeleteListed               | "Insufficient Memory!"                 | FailRun 0           |
#include "processor/zip/driver/intzip_failures.h"

#include "processor/core/reporting.h"
#include "processor/core/run_end.h"
#include "processor/core/signal_file.h"
#include "processor/textui/textui.h"
#include "processor/zip/driver/intzip_state.h"

namespace intzip {

void FailOperation(core::RunContext& context, const std::string& text, FailureEnd end) {
    zip::ZipClose(Driver().engine);
    textui::ShowErrorBox(" Error! ", text);
    const int cleanup = context.holdsCompressMarker ? core::kCleanupCompressMarker : core::kCleanupNone;
    switch (end) {
        case FailureEnd::kRemoveCompressMarker:
            core::CleanUp(context, core::kCleanupCompressMarker);
            break;
        case FailureEnd::kRemoveDecompressMarker:
            core::CleanUp(context, core::kCleanupDecompressMarker);
            break;
        case FailureEnd::kListMessage:
            core::FailRun(context, 19, 0, cleanup, core::kSignalError, false);
        case FailureEnd::kOpenMessage:
            core::FailRun(context, 23, 0, cleanup, core::kSignalError, false);
        case FailureEnd::kNoMessage:
            core::FailRun(context, 0, 0, cleanup, core::kSignalError, false);
    }
    core::EndRun(context, false);
}

std::string WithNumber(const std::string& text, unsigned number) { return text + std::to_string(number); }

}  // namespace intzip
