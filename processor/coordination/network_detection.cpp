// Resolving NetworkMultitasker "AUTO": a multitasker (DESQview, the time-slice release
// service, OS/2, Windows) or a network (IPX, the network check) makes it "YES", else "NO".
//
// The DESQview, time-slice and OS/2 checks and the IPX check are made once per processor (the
// first time they are needed, which is when the setting is resolved at start); the Windows and
// network checks each time. On this host the answers come from VARNO_DETECT and
// VARNO_DOS_VERSION (a major version of 10 or more is OS/2).
#include "platform/dos/dos.h"
#include "processor/coordination/coordination.h"

namespace coordination {
namespace {

struct StartChecks {
    bool multitasker = false;
    bool ipx = false;
};

const StartChecks& ChecksMadeAtStart() {
    static const StartChecks checks{dos::Detect(dos::Detector::kDesqview) ||
                                        dos::Detect(dos::Detector::kTimeslice) ||
                                        dos::GetDosVersion().major >= 10,
                                    dos::Detect(dos::Detector::kIpx)};
    return checks;
}

bool MultitaskerOrNetworkAnswers() {
    const StartChecks& start = ChecksMadeAtStart();
    return start.multitasker || dos::Detect(dos::Detector::kWindows) || start.ipx ||
           dos::Detect(dos::Detector::kNetwork);
}

}  // namespace

void ResolveNetworkMultitasker(core::RunContext& context) {
    std::string& setting = context.globalSettings.networkMultitasker;
    if (setting == "AUTO") setting = MultitaskerOrNetworkAnswers() ? "YES" : "NO";
}

}  // namespace coordination
