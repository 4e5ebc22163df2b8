// Runs a piece of the processor that ends the run (FailRun, EndRun, FailStartup, the run-time
// error screen, the declined questions) in this process through core::RunToEnd, as main does,
// with a back end that answers with the keys given (then Enter) and keeps the text of every
// screen it was given.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "processor/core/run_end.h"
#include "processor/textui/backend.h"
#include "processor/textui/console.h"

namespace core_test {

class RecordingBackend : public textui::Backend {
public:
    explicit RecordingBackend(std::deque<textui::Key> keys = {}) : keys_(std::move(keys)) {
        textui::UseBackendForTesting(this);
    }
    ~RecordingBackend() override { textui::UseBackendForTesting(nullptr); }

    void Present(const textui::ScreenModel& screen, const textui::CrtState&, bool) override {
        for (int row = 1; row <= textui::kScreenRows; ++row) {
            for (int column = 1; column <= textui::kScreenColumns; ++column) {
                screens += static_cast<char>(screen.At(column, row).character);
            }
            screens += '\n';
        }
    }
    textui::Key ReadKey() override {
        if (keys_.empty()) return textui::Key{textui::KeyKind::kEnter};
        textui::Key key = keys_.front();
        keys_.pop_front();
        return key;
    }
    void DiscardWaitingKey() override {}
    bool Exhausted() const override { return false; }

    std::string screens;

private:
    std::deque<textui::Key> keys_;
};

struct RunEnd {
    int exitCode = -1;
    std::string screens;  // every screen shown, row by row
    bool Shows(const std::string& text) const { return screens.find(text) != std::string::npos; }
};

inline RunEnd RunUntilEnded(const std::function<void()>& body, std::deque<textui::Key> keys = {}) {
    RecordingBackend backend(std::move(keys));
    RunEnd end;
    end.exitCode = core::RunToEnd(body);
    end.screens = backend.screens;
    return end;
}

}  // namespace core_test
