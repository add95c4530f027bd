#pragma once
#include <cstdint>

namespace lq::platform {

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay TimeOfDayUtc() = 0;
  // Milliseconds since some fixed start, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // Lets the window process pending messages (paint, input) during a long
  // handler.
  virtual void ProcessEvents() = 0;
};

// The program's clock; by default the system clock without an event loop.
Clock& clock();
void setClock(Clock* c);  // nullptr restores the default; caller keeps ownership

}  // namespace lq::platform
