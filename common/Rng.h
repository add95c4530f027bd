#pragma once
// The program-wide pseudo-random generator: one 32-bit state per program.
// Its exact arithmetic is part of the file formats (the settings file cipher
// draws from it), so it must never change.
#include <cstdint>

namespace lq {

namespace platform {
class Clock;
}

class Rng {
 public:
  uint32_t state = 0;

  // state := state * 134775813 + 1 (mod 2^32)
  void Step() { state = state * 134775813u + 1u; }

  // A value in 0 .. n-1: one step, then (state * n) div 2^32.
  uint32_t Draw(uint32_t n) {
    Step();
    return static_cast<uint32_t>((static_cast<uint64_t>(state) * n) >> 32);
  }

  // ((h*60 + m)*60 + s)*1000 + ms of the clock's current UTC time.
  void SeedFromClock(platform::Clock& clock);
  static uint32_t SeedFor(int hour, int minute, int second, int millisecond) {
    return static_cast<uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
  }
};

// The one generator of this program.
Rng& ProgramRng();

}  // namespace lq
