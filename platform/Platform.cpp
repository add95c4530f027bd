/*
 * Supplies the process-wide dialog, clock and sound services through accessors that return the
 * installed object when one is set and a built-in fallback otherwise. The fallbacks print message
 * text to stderr, answer questions No and cancel file dialogs, read the system clock, and play
 * nothing. The setters store only a raw pointer, so an installed object must outlive its
 * installation; passing null brings the fallback back.
 */
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"

namespace lq::platform {
namespace {

class SilentDialogs final : public Dialogs {
 public:
  Answer Message(MsgKind, const std::string& text, Buttons buttons) override {
    std::fprintf(stderr, "%s\n", text.c_str());
    return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
  }
  std::optional<std::string> OpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const FileDialogRequest&) override { return std::nullopt; }
};

class SystemClock final : public Clock {
 public:
  TimeOfDay TimeOfDayUtc() override {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // The epoch milliseconds modulo one day give the UTC time of day; for example, 45296789 ms
    // into the day splits into 12 h, 34 min, 56 s and 789 ms.
    auto dayMs = static_cast<long long>(ms % 86400000LL);
    TimeOfDay t;
    t.hour = static_cast<int>(dayMs / 3600000);
    t.minute = static_cast<int>(dayMs / 60000 % 60);
    t.second = static_cast<int>(dayMs / 1000 % 60);
    t.millisecond = static_cast<int>(dayMs % 1000);
    return t;
  }
  uint32_t TickCount() override {
    using namespace std::chrono;
    // Casting to 32 bits wraps the count about every 49.7 days, but differences taken in uint32_t
    // arithmetic still come out right across the wrap.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void ProcessEvents() override {}
};

class SilentSound final : public Sound {
 public:
  bool PlayAsync(const std::string&) override { return false; }
  void Stop() override {}
};

SilentDialogs gSilentDialogs;
SystemClock gSystemClock;
SilentSound gSilentSound;
Dialogs* gDialogs = nullptr;
Clock* gClock = nullptr;
Sound* gSound = nullptr;

}  // namespace

Dialogs& dialogs() { return gDialogs ? *gDialogs : gSilentDialogs; }
void setDialogs(Dialogs* d) { gDialogs = d; }
Clock& clock() { return gClock ? *gClock : gSystemClock; }
void setClock(Clock* c) { gClock = c; }
Sound& sound() { return gSound ? *gSound : gSilentSound; }
void setSound(Sound* s) { gSound = s; }

}  // namespace lq::platform
