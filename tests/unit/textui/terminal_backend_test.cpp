// The terminal back end on a pseudo-terminal: what it writes (only the cells that changed, the
// colours of the attributes, code page 437 as UTF-8), the keys it reads from raw bytes, and the
// terminal modes it takes and gives back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "processor/textui/terminal_backend.h"

namespace {

using textui::Key;
using textui::KeyKind;

class PtyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(backend_.Open(slave_, slave_));
        Drain();
    }
    void TearDown() override {
        backend_.Restore();
        close(master_);
        close(slave_);
    }

    // Everything written to the terminal since the last call.
    std::string Drain() {
        std::string bytes;
        char buffer[4096];
        pollfd ready{master_, POLLIN, 0};
        while (poll(&ready, 1, 100) > 0) {
            ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

    void Type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

    int master_ = -1;
    int slave_ = -1;
    textui::TerminalBackend backend_;
    textui::ScreenModel screen_;
    textui::CrtState crt_;
};

TEST_F(PtyTest, DrawsOnlyWhatChanged) {
    screen_.Fill(textui::kFullScreen, 176, 0x07);
    backend_.Present(screen_, crt_, false);
    std::string first = Drain();
    EXPECT_GE(first.size(), 2000u * 3) << "the first drawing covers every cell";
    EXPECT_NE(first.find("░░░"), std::string::npos);

    backend_.Present(screen_, crt_, false);
    EXPECT_EQ(Drain(), "") << "nothing changed, nothing written";

    screen_.Put(10, 5, 254, 0x1E);
    backend_.Present(screen_, crt_, false);
    std::string change = Drain();
    EXPECT_NE(change.find("\x1b[5;10H"), std::string::npos) << change;
    EXPECT_NE(change.find("\x1b[0;93;44m■"), std::string::npos) << "yellow on blue, the small square";
    EXPECT_LT(change.size(), 60u);

    backend_.Present(screen_, crt_, true);
    EXPECT_GE(Drain().size(), 2000u * 3) << "a full redraw when asked";
}

TEST_F(PtyTest, ColoursOfAttributes) {
    struct Case {
        uint8_t attribute;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0;37;40m"}, {0x70, "\x1b[0;30;47m"}, {0x1F, "\x1b[0;97;44m"},
        {0x4F, "\x1b[0;97;41m"}, {0x08, "\x1b[0;90;40m"}, {0x3E, "\x1b[0;93;46m"},
    };
    for (const Case& c : cases) {
        screen_.Put(1, 1, 'A', c.attribute);
        backend_.Present(screen_, crt_, false);
        EXPECT_NE(Drain().find(std::string(c.sgr) + "A"), std::string::npos) << int(c.attribute);
    }
}

TEST_F(PtyTest, ReadsKeys) {
    struct Case {
        const char* bytes;
        Key key;
    } cases[] = {
        {"\r", {KeyKind::kEnter}},
        {"\t", {KeyKind::kTab}},
        {"\x1b[Z", {KeyKind::kBackTab}},
        {"\x1b[A", {KeyKind::kUp}},
        {"\x1bOD", {KeyKind::kLeft}},
        {"y", {KeyKind::kCharacter, 'y'}},
        {" ", {KeyKind::kCharacter, ' '}},
        {"\x1bn", {KeyKind::kAlt, 'n'}},
        {"\xC3\xA9", {KeyKind::kCharacter, '\x82'}},
        {"\x1b[<0;24;13M", {KeyKind::kClick, 0, 24, 13}},
        {"\x1b[<0;24;13m\x1b[<2;5;5M\x1b[<64;5;5M\x1b[15~\x7f" "k", {KeyKind::kCharacter, 'k'}},  // skipped
        {"\x1b", {KeyKind::kEsc}},  // alone: Esc after the pause
    };
    for (const Case& c : cases) {
        Type(c.bytes);
        EXPECT_EQ(backend_.ReadKey(), c.key) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST_F(PtyTest, DiscardsOneWaitingKey) {
    backend_.DiscardWaitingKey();  // nothing waiting: returns at once
    Type("ab");
    usleep(20000);
    backend_.DiscardWaitingKey();
    EXPECT_EQ(backend_.ReadKey(), (Key{KeyKind::kCharacter, 'b'}));
}

TEST_F(PtyTest, InputEndMeansEsc) {
    close(master_);
    master_ = open("/dev/null", O_RDONLY);
    EXPECT_EQ(backend_.ReadKey(), Key{KeyKind::kEsc});
    EXPECT_TRUE(backend_.Exhausted());
    EXPECT_EQ(backend_.ReadKey(), Key{KeyKind::kEsc});
}

TEST_F(PtyTest, TakesAndGivesBackTheTerminalModes) {
    termios modes{};
    tcgetattr(slave_, &modes);
    EXPECT_FALSE(modes.c_lflag & ICANON);
    EXPECT_FALSE(modes.c_lflag & ECHO);
    EXPECT_TRUE(modes.c_lflag & ISIG) << "Ctrl+C still interrupts";

    backend_.Suspend();
    tcgetattr(slave_, &modes);
    EXPECT_TRUE(modes.c_lflag & ICANON);
    std::string released = Drain();
    EXPECT_NE(released.find("\x1b[?1049l"), std::string::npos) << "back to the main screen";
    EXPECT_NE(released.find("\x1b[?25h"), std::string::npos) << "cursor shown";
    EXPECT_NE(released.find("\x1b[?1000l"), std::string::npos) << "mouse reports off";

    backend_.Resume();
    tcgetattr(slave_, &modes);
    EXPECT_FALSE(modes.c_lflag & ICANON);
    EXPECT_NE(Drain().find("\x1b[?1049h"), std::string::npos);
    screen_.Put(1, 1, 'Z', 0x07);
    backend_.Present(screen_, crt_, false);
    EXPECT_GE(Drain().size(), 2000u) << "the whole screen again after taking the terminal back";
}

}  // namespace
