// The headless back end: nothing is drawn, and keys come from VARNO_KEYS, a blank-separated
// list of tokens taken in order, one per key read:
//   a single character        types it (a letter answers the button whose hot key it is)
//   Enter Esc Tab Space Up Down Left Right     the named key (names in any case)
//   Alt+X                     Alt with the character X
//   Click:COL,ROW             a mouse click at a 1-based screen position
// An unknown token is reported once on standard error and skipped. These keys are never typed
// ahead, so nothing discards them. When the list is used up every key is Esc.
#pragma once

#include <string_view>
#include <vector>

#include "processor/textui/backend.h"

namespace textui {

// The keys of a VARNO_KEYS value; unknown tokens are reported on standard error and left out.
std::vector<Key> ParseKeyList(std::string_view list);

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(std::vector<Key> keys) : keys_(std::move(keys)) {}
    void Present(const ScreenModel&, const CrtState&, bool) override {}
    Key ReadKey() override;
    void DiscardWaitingKey() override {}
    bool Exhausted() const override { return next_ >= keys_.size(); }

private:
    std::vector<Key> keys_;
    size_t next_ = 0;
};

}  // namespace textui
