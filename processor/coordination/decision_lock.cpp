// The decision lock (see decision_lock.h).
#include "processor/coordination/decision_lock.h"

#include "platform/dos/dos.h"
#include "processor/coordination/refusals.h"

namespace coordination {
namespace {

// The open lock file of this run; open only while the lock is held.
dos::File& HeldLockFile() {
    static dos::File file;
    return file;
}

bool OpenLockFile(const std::string& path, dos::File* file) {
    dos::Error created = dos::CreateNewFile(path, 0, file);
    if (created == dos::kOk) return true;
    return created == dos::kErrFileExists &&
           dos::OpenFile(path, dos::Access::kReadWrite, file) == dos::kOk;
}

// True when `path` still names the file that is open as `file`.
bool StillNames(const std::string& path, dos::File& file) {
    dos::FileIdentity opened;
    dos::FindData found;
    dos::Finder finder;
    return file.Identity(&opened) == dos::kOk &&
           finder.First(path, dos::kAttrHidden | dos::kAttrSystem, &found) == dos::kOk &&
           found.identity == opened;
}

// A starting run does not wait behind a run that holds the program: it is refused as the busy
// check would refuse it.
void RefuseWhileBusy(core::RunContext& context) {
    if (dos::Exists(context.decompressMarkerPath, dos::Existence::kAnyEntry)) {
        Refuse(context, kMsgDecompressingAtStart, true);
    }
    if (dos::Exists(context.compressMarkerPath, dos::Existence::kAnyEntry)) {
        Refuse(context, kMsgCompressingAtStart, true);
    }
}

enum class Attempt { kLocked, kTryAgain, kNoLock };

Attempt TryLock(core::RunContext& context, const std::string& path, Waiter waiter) {
    dos::File file;
    if (!OpenLockFile(path, &file)) return Attempt::kNoLock;
    for (;;) {
        dos::Error error = dos::LockRegion(file, 0, 1);
        if (error == dos::kOk) break;
        if (error != dos::kErrLockViolation) return Attempt::kNoLock;
        if (waiter == Waiter::kStartingUser) RefuseWhileBusy(context);
        dos::ReleaseTimeSlice();
    }
    if (!StillNames(path, file)) return Attempt::kTryAgain;
    HeldLockFile() = std::move(file);
    return Attempt::kLocked;
}

}  // namespace

void TakeDecisionLock(core::RunContext& context, Waiter waiter) {
    if (HeldLockFile().IsOpen()) return;
    const std::string path = context.programBase + ".LCK";
    // A name that keeps leading elsewhere than the file opened (a link planted in its place)
    // gives no lock: the run goes on without it.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (TryLock(context, path, waiter) != Attempt::kTryAgain) return;
    }
}

void ReleaseDecisionLock() { HeldLockFile() = dos::File(); }

}  // namespace coordination
