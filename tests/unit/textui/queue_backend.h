// A back end for tests: keys from a queue, some of them marked as typed ahead (waiting before
// the screen asks), and a copy of the screen each time a key is awaited.
#pragma once

#include <deque>
#include <vector>

#include "processor/textui/backend.h"
#include "processor/textui/console.h"

namespace textui_test {

class QueueBackend : public textui::Backend {
public:
    QueueBackend() { textui::UseBackendForTesting(this); }
    ~QueueBackend() override { textui::UseBackendForTesting(nullptr); }

    // Keys typed ahead: they are waiting before the next screen element asks for a key.
    void TypeAhead(textui::Key key) {
        keys_.push_front(key);
        ++waiting_;
    }
    void Add(textui::Key key) { keys_.push_back(key); }

    void Present(const textui::ScreenModel&, const textui::CrtState&, bool) override {}
    textui::Key ReadKey() override {
        seen.push_back(textui::Screen());
        if (keys_.empty()) return textui::Key{textui::KeyKind::kEsc};
        textui::Key key = keys_.front();
        keys_.pop_front();
        if (waiting_ > 0) --waiting_;
        return key;
    }
    bool Exhausted() const override { return keys_.empty(); }
    void DiscardWaitingKey() override {
        if (waiting_ == 0) return;
        keys_.pop_front();
        --waiting_;
    }

    std::vector<textui::ScreenModel> seen;  // the screen at each key wait

private:
    std::deque<textui::Key> keys_;
    int waiting_ = 0;
};

}  // namespace textui_test
