// SHA-256 (FIPS 180-4), for the salted hash of the cleanup password.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace frontend {

std::array<uint8_t, 32> Sha256(std::string_view data);

}  // namespace frontend
