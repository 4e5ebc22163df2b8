// The cleanup password: how it is kept, and the question that guards the cleanup and the
// password dialog.
//
// Host decision: the file keeps a salted hash, never the password. The value under
// CleanupPassword is 16 hexadecimal digits of random salt followed by the 64 hexadecimal digits
// of SHA-256(salt digits + password), passed through the settings file's scramble so that
// every reader of the file reads it unchanged; the front end compares a typed password with
// it. A value of another form is an old scrambled password: it is accepted once, when typed
// correctly, and the file then holds its hash instead.
#pragma once

#include <string>
#include <string_view>

#include "common/settings/global_settings.h"
#include "frontend/front_end.h"

namespace frontend {

bool HasCleanupPassword(const settings::GlobalSettings& settings);
// Whether `typed` is the password. `*upgrade` is set when it matched an old scrambled value.
bool CleanupPasswordMatches(const settings::GlobalSettings& settings, std::string_view typed, bool* upgrade);
// Keeps the salted hash of `password` in the record (an empty one removes the protection).
void SetCleanupPassword(settings::GlobalSettings& settings, std::string_view password);

// Reloads the settings record, and asks for the password when one is set ("PASSWORDPROTECTED",
// asked again after a wrong one). True when the protected dialog may open.
bool AskCleanupPassword(FrontEnd& frontEnd);

// The "EDITPASSWORD" dialog (command 306), after the question.
void EditCleanupPassword(FrontEnd& frontEnd);

}  // namespace frontend
