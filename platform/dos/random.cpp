// Clock-seeded random numbers.
//
// Decision: the seed mixes the wall clock in nanoseconds with the process id, so processes
// started in the same instant on one machine draw different temporary names; the generator
// seeds itself from the clock on first use if Randomize was not called.
#include <time.h>
#include <unistd.h>

#include <random>

#include "platform/dos/dos.h"

namespace dos {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator;
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        Randomize();
    }
    return generator;
}

}  // namespace

void Randomize() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::seed_seq seed{static_cast<uint64_t>(now.tv_sec), static_cast<uint64_t>(now.tv_nsec),
                       static_cast<uint64_t>(getpid())};
    Generator().seed(seed);
}

uint32_t Random(uint32_t range) {
    if (range == 0) return 0;
    return std::uniform_int_distribution<uint32_t>(0, range - 1)(Generator());
}

}  // namespace dos
