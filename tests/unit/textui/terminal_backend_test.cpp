// The terminal back end on a pseudo-terminal: what it writes (only the cells that changed, the
// colours of the attributes, code page 437 as UTF-8, nothing past a small terminal's edges),
// the keys it reads from raw bytes, a resize while it waits, and the terminal modes it takes
// and gives back.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <regex>
#include <string>

#include "processor/textui/terminal_backend.h"

namespace {

using textui::Key;
using textui::KeyKind;

// The test holds the master side and plays the terminal and its user: Drain reads what the back
// end wrote, Type and SetSize act as keyboard and window. The back end gets the slave for both
// input and output.
class PtyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        ASSERT_TRUE(backend_.Open(slave_, slave_));
        // Removes what Open wrote, so that the first Drain in a test returns only that test's
        // output.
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
        // The loop ends once nothing has arrived for 100 ms, so even a call that finds the
        // terminal quiet takes that long. A failed read or the end of input stops it earlier.
        while (poll(&ready, 1, 100) > 0) {
            ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
        return bytes;
    }

    void SetSize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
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
    // 80 x 25 cells at three UTF-8 bytes for each shade make at least 6000 bytes.
    EXPECT_GE(first.size(), 2000u * 3) << "the first drawing covers every cell";
    EXPECT_NE(first.find("░░░"), std::string::npos);

    backend_.Present(screen_, crt_, false);
    EXPECT_EQ(Drain(), "") << "nothing changed, nothing written";

    screen_.Put(10, 5, 254, 0x1E);
    backend_.Present(screen_, crt_, false);
    std::string change = Drain();
    EXPECT_NE(change.find("\x1b[5;10H"), std::string::npos) << change;
    EXPECT_NE(change.find("\x1b[0;93;44m■"), std::string::npos) << "yellow on blue, the small square";
    // The move, the colour and the square take 7 + 10 + 3 = 20 bytes; the limit leaves room for
    // cursor sequences but not for a redraw.
    EXPECT_LT(change.size(), 60u);

    backend_.Present(screen_, crt_, true);
    EXPECT_GE(Drain().size(), 2000u * 3) << "a full redraw when asked";
}

// The low four bits choose the foreground, 30 to 37 or 90 to 97 for the bright half, and the high
// bits the background. Attributes count blue as 1 and red as 4, the terminal the other way round:
// 0x1F becomes 97;44 and 0x4F becomes 97;41.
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

// A click carries column, then row. Releases, other buttons, the wheel and keys such as F5 yield
// no key, so ReadKey goes on to the "k" behind them. ESC also begins arrows, mouse reports and Alt
// keys, which is why only a pause can show that it was pressed by itself.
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
    // DiscardWaitingKey does not wait for input, so both bytes get time to arrive first.
    usleep(20000);
    backend_.DiscardWaitingKey();
    EXPECT_EQ(backend_.ReadKey(), (Key{KeyKind::kCharacter, 'b'}));
}

TEST_F(PtyTest, InputEndMeansEsc) {
    close(master_);
    // TearDown closes master_, so it needs a valid descriptor again.
    master_ = open("/dev/null", O_RDONLY);
    EXPECT_EQ(backend_.ReadKey(), Key{KeyKind::kEsc});
    EXPECT_TRUE(backend_.Exhausted());
    EXPECT_EQ(backend_.ReadKey(), Key{KeyKind::kEsc});
}

// The farthest column any character in `bytes` is written to, and the lowest row.
void FarthestCell(const std::string& bytes, int* column, int* row) {
    *column = 0;
    *row = 0;
    static const std::regex kMove("\x1b\\[([0-9]+);([0-9]+)H");
    static const std::regex kOtherSequence("\x1b\\[[0-9;?]*[A-Za-z]");
    std::sregex_iterator it(bytes.begin(), bytes.end(), kMove), end;
    for (; it != end; ++it) {
        auto next = std::next(it);
        // The text of a move runs up to the next move, or to the end for the last one. Other
        // sequences are cut out of it because they fill no cell.
        size_t from = static_cast<size_t>(it->position() + it->length());
        size_t to = next == end ? bytes.size() : static_cast<size_t>(next->position());
        std::string text = std::regex_replace(bytes.substr(from, to - from), kOtherSequence, "");
        int characters = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so the three bytes of
        // a shade count as one character.
        for (char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        *row = std::max(*row, std::stoi((*it)[1]));
        *column = std::max(*column, std::stoi((*it)[2]) + characters - 1);
    }
}

std::string Shades(int count) {
    std::string shades;
    for (int i = 0; i < count; ++i) shades += "░";
    return shades;
}

// The notice takes row 20, which leaves 60 x 19 cells. The focus ends at column 66 and row 23, so
// the view moves by 6 columns and 4 rows: the text at (15, 23) appears at column 9 of row 19,
// after eight shades.
TEST_F(PtyTest, SmallTerminalShowsTheFocusAndTheNotice) {
    SetSize(60, 20);
    screen_.Fill(textui::kFullScreen, 176, 0x07);
    screen_.Write(15, 23, "focused", 0x70);  // the bottom row of a ten-line box's frame
    screen_.SetFocus(textui::Rect{15, 8, 66, 23});
    backend_.Present(screen_, crt_, false);
    std::string drawn = Drain();
    int column = 0;
    int row = 0;
    FarthestCell(drawn, &column, &row);
    EXPECT_EQ(column, 60);
    EXPECT_EQ(row, 20);
    EXPECT_NE(drawn.find("\x1b[20;1H\x1b[0;30;47mTerminal too small: the screen needs 80x25"), std::string::npos)
        << "the notice on the bottom row";
    EXPECT_NE(drawn.find("\x1b[19;1H" + Shades(8) + "\x1b[0;30;47mfocused"), std::string::npos)
        << "the focused element's last row above the notice, moved six columns left";

    // At 80x25 nothing is moved, so 14 shades stand before the text. The redraw must come from the
    // new size alone, since Present gets false.
    SetSize(80, 25);
    backend_.Present(screen_, crt_, false);
    drawn = Drain();
    EXPECT_EQ(drawn.find("Terminal too small"), std::string::npos);
    EXPECT_NE(drawn.find("\x1b[23;1H" + Shades(14) + "\x1b[0;30;47mfocused"), std::string::npos)
        << "a new size draws everything";
    FarthestCell(drawn, &column, &row);
    EXPECT_EQ(column, 80);
    EXPECT_EQ(row, 25);
}

TEST_F(PtyTest, ResizeWhileWaitingForAKeyRedrawsAndLosesNoKey) {
    screen_.Fill(textui::kFullScreen, 176, 0x07);
    backend_.Present(screen_, crt_, false);
    Drain();
    std::future<Key> key = std::async(std::launch::async, [this] { return backend_.ReadKey(); });
    // Gives the other thread time to be waiting in ReadKey before the size changes. No Present
    // follows, so ReadKey itself must redraw the screen that was last presented.
    usleep(50000);
    SetSize(60, 20);
    // The pseudo-terminal is not this process's controlling terminal, so the size change sends it
    // no signal and the test has to.
    kill(getpid(), SIGWINCH);
    std::string drawn;
    // Up to 50 rounds of at least 100 ms each give the redraw about five seconds.
    for (int i = 0; i < 50 && drawn.find("Terminal too small") == std::string::npos; ++i) drawn += Drain();
    EXPECT_NE(drawn.find("\x1b[2J"), std::string::npos) << "the whole screen again";
    EXPECT_NE(drawn.find("Terminal too small"), std::string::npos);
    EXPECT_NE(drawn.find("░░░"), std::string::npos);
    Type("y");
    ASSERT_EQ(key.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(key.get(), (Key{KeyKind::kCharacter, 'y'}));
}

TEST_F(PtyTest, ClicksAreTurnedIntoScreenPositions) {
    SetSize(60, 20);
    screen_.SetFocus(textui::Rect{15, 8, 66, 23});  // shown from screen column 7, row 5
    backend_.Present(screen_, crt_, false);
    Type("\x1b[<0;12;3M");
    // Column 12 + 6 and row 3 + 4 give (18, 7), the reverse of the shift used for drawing.
    EXPECT_EQ(backend_.ReadKey(), (Key{KeyKind::kClick, 0, 18, 7}));
    Type("\x1b[<0;12;20M" "k");  // on the notice row: not a screen cell
    EXPECT_EQ(backend_.ReadKey(), (Key{KeyKind::kCharacter, 'k'}));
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
    EXPECT_NE(released.find("\x1b[?7h"), std::string::npos) << "automatic margins on";

    backend_.Resume();
    tcgetattr(slave_, &modes);
    EXPECT_FALSE(modes.c_lflag & ICANON);
    std::string taken = Drain();
    EXPECT_NE(taken.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(taken.find("\x1b[?7l"), std::string::npos) << "automatic margins off";
    screen_.Put(1, 1, 'Z', 0x07);
    backend_.Present(screen_, crt_, false);
    // One cell was put, yet at least one byte per cell must come, because the terminal no longer
    // shows what was last drawn.
    EXPECT_GE(Drain().size(), 2000u) << "the whole screen again after taking the terminal back";
}

}  // namespace
