// Keeping and asking for the cleanup password.
#include "frontend/cleanup_password.h"

#include <sys/random.h>

#include <cstdio>

#include "common/settings/password_scramble.h"
#include "frontend/front_end_dialog.h"
#include "frontend/options_dialogs.h"
#include "frontend/resources.h"
#include "frontend/sha256.h"

namespace frontend {

namespace {

// Keeps the cleanup password as a salted SHA-256 hash and asks for it before guarded work. The
// stored form is 80 hexadecimal digits, 16 of salt and 64 of hash. AskCleanupPassword loads the
// settings, lets the user through when no password is set, and otherwise runs the question; if the
// match was against a value kept as plain text, it stores that password again as a hash.
constexpr size_t kSaltDigits = 16;
constexpr size_t kHashDigits = kSaltDigits + 64;

std::string Hex(const uint8_t* bytes, size_t count) {
    std::string text;
    char pair[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

// Lower-case digits are refused, since Hex writes capitals only.
bool IsHexDigits(std::string_view text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

// The digest covers the salt as its hexadecimal text, not its raw bytes. The salt leads the result
// so that a later check can cut it off and hash with it again.
std::string HashWithSalt(std::string_view salt, std::string_view password) {
    std::array<uint8_t, 32> digest = Sha256(std::string(salt) + std::string(password));
    return std::string(salt) + Hex(digest.data(), digest.size());
}

// The value as the file holds it (the reader has unscrambled it).
std::string StoredValue(const settings::GlobalSettings& settings) {
    return settings::ScramblePassword(settings.cleanupPassword, settings::ScrambleKey());
}

class PasswordQuestion : public FrontEndDialog {
public:
    explicit PasswordQuestion(FrontEnd& frontEnd) : FrontEndDialog(kPasswordProtected, frontEnd, std::nullopt) {}
    // Set by the check in Store and read by AskCleanupPassword once the dialog has ended.
    bool upgrade = false;

protected:
    bool Store() override {
        if (CleanupPasswordMatches(frontEnd_.settings, Text(1100), &upgrade)) return true;
        ShowError("Error!", "Incorrect Password!");
        return false;
    }
};

class PasswordEditor : public FrontEndDialog {
public:
    explicit PasswordEditor(FrontEnd& frontEnd) : FrontEndDialog(kEditPassword, frontEnd, std::nullopt) {}

protected:
    // The edit starts empty: the password is never shown, not even masked.
    bool Store() override {
        SetCleanupPassword(frontEnd_.settings, Text(1100));
        WriteFrontEndSettings(frontEnd_);
        return true;
    }
};

}  // namespace

bool HasCleanupPassword(const settings::GlobalSettings& settings) { return !settings.cleanupPassword.empty(); }

bool CleanupPasswordMatches(const settings::GlobalSettings& settings, std::string_view typed, bool* upgrade) {
    *upgrade = false;
    std::string stored = StoredValue(settings);
    if (stored.size() == kHashDigits && IsHexDigits(stored))
        return HashWithSalt(stored.substr(0, kSaltDigits), typed) == stored;
    *upgrade = settings.cleanupPassword == typed;
    return *upgrade;
}

void SetCleanupPassword(settings::GlobalSettings& settings, std::string_view password) {
    // An empty password removes the protection, because HasCleanupPassword looks only for a
    // non-empty field.
    if (password.empty()) {
        settings.cleanupPassword.clear();
        return;
    }
    uint8_t salt[kSaltDigits / 2];
    size_t got = 0;
    while (got < sizeof salt) {
        // A call may deliver fewer bytes than asked for, so the loop goes on until all eight are
        // filled.
        ssize_t n = getrandom(salt + got, sizeof salt - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    std::string hash = HashWithSalt(Hex(salt, sizeof salt), password);
    // The field holds the unscrambled form, so the hash is unscrambled here and StoredValue gets
    // its digits back by scrambling.
    settings.cleanupPassword = settings::UnscramblePassword(hash, settings::ScrambleKey());
}

bool AskCleanupPassword(FrontEnd& frontEnd) {
    LoadFrontEndSettings(frontEnd);
    if (!HasCleanupPassword(frontEnd.settings)) return true;
    PasswordQuestion question(frontEnd);
    if (question.Execute() != win::kIdOk) return false;
    if (question.upgrade) {
        SetCleanupPassword(frontEnd.settings, question.Text(1100));
        WriteFrontEndSettings(frontEnd);
    }
    return true;
}

void EditCleanupPassword(FrontEnd& frontEnd) {
    // The present password must be given before it can be replaced.
    if (!AskCleanupPassword(frontEnd)) return;
    PasswordEditor editor(frontEnd);
    editor.Execute();
}

}  // namespace frontend
