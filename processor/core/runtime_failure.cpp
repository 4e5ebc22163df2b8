// CheckDos stays out of line so that the return address it records is its caller's.
#include "processor/core/runtime_failure.h"

namespace core {

[[gnu::noinline]] void CheckDos(dos::Error error, const char* what) {
    if (error == dos::kOk) return;
    auto caller = reinterpret_cast<uintptr_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
    throw RunTimeFailure(error, what, caller);
}

}  // namespace core
