// ZipDelete: the archive rewritten without the members the patterns match; OnMemberStart
// (method 1) hears of each one dropped.
#include "processor/zip/rewrite_transaction.h"
#include "processor/zip/zip_rewrite.h"

namespace zip {

ZipError DeleteMembers(EngineState& engine, const ZipPatternList& patterns) {
    engine.options = static_cast<uint16_t>((engine.options | OptDeleting) & ~OptUpdating);
    return RunRewrite(engine, [&](Rewrite& rewrite, ZipMemberList& kept) -> ZipError {
        ZipMemberList members;
        if (ZipError error = ReadAllMembers(engine, members)) return error;
        for (ZipMember& member : members) {
            if (ZipMatchPatterns(member.name, patterns)) {
                if (engine.callbacks.onMemberStart) engine.callbacks.onMemberStart(1, member.name);
                continue;
            }
            if (ZipError error = rewrite.CarryOver(member)) return error;
            kept.push_back(std::move(member));
        }
        return 0;
    });
}

}  // namespace zip
