// The decisions of an ending run: whether it is the last user, and the compress marker.
#include "platform/dos/dos.h"
#include "processor/coordination/coordination.h"
#include "processor/coordination/decision_lock.h"
#include "processor/coordination/number_files.h"
#include "processor/coordination/refusals.h"

namespace coordination {
namespace {

// Another user's launch is under way: it compresses at its end, this run ends without
// compressing. The decision lock stays held until this process has ended and its number files
// are gone, so that of two users ending together the second finds the first gone.
void EndWhenNotLast(core::RunContext& context) {
    if (AnotherUserNumberFileExists(context)) core::EndRun(context, false);
}

}  // namespace

void CheckLastUser(core::RunContext& context) {
    if (!context.NetworkMultitaskerOn()) return;
    TakeDecisionLock(context, Waiter::kEndingUser);
    EndWhenNotLast(context);
    ReleaseDecisionLock();
}

void TakeCompressMarker(core::RunContext& context) {
    if (!context.NetworkMultitaskerOn()) return;
    // A user may have started since the last-user check: it found this run's number file and
    // runs the program on its loose files now.
    TakeDecisionLock(context, Waiter::kEndingUser);
    EndWhenNotLast(context);
    if (dos::Exists(context.compressMarkerPath, dos::Existence::kAnyEntry) ||
        !CreateLockFile(context, context.compressMarkerPath)) {
        Refuse(context, kMsgCompressing, false);
    }
    context.holdsCompressMarker = true;
    // From the marker on the program belongs to the compression: a user starting now is
    // refused by the marker, and once it is gone finds no user and decompresses for itself.
    GiveUpUserNumber(context);
    ReleaseDecisionLock();
}

}  // namespace coordination
