/*
 * Seeds a generator from the clock's UTC time of day; ProgramRng lazily creates the single shared
 * generator.
 */
#include "common/Rng.h"

#include "platform/Clock.h"

namespace lq {

void Rng::SeedFromClock(platform::Clock& clock) {
  const auto t = clock.TimeOfDayUtc();
  state = SeedFor(t.hour, t.minute, t.second, t.millisecond);
}

Rng& ProgramRng() {
  static Rng rng;
  return rng;
}

}  // namespace lq
