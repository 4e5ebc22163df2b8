// The run-time error code list: the codes a failure of the processor's own code is reported
// with, in their fixed order. The code at position k is shown as message 105 + k; a code that
// is not in the list is shown as message 0 (the fallback text).
#pragma once

#include <cstddef>
#include <string_view>

namespace core {

struct RuntimeErrorCode {
    int code;
    std::string_view text;
};

// Every code of the list, in order (103 entries: messages 105 to 207).
std::size_t RuntimeErrorCodeCount();
const RuntimeErrorCode& RuntimeErrorCodeAt(std::size_t position);

// The message number that shows `code`: 105 + its position, or 0 when it is not listed.
unsigned RuntimeErrorMessageNumber(int code);

}  // namespace core
