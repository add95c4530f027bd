#pragma once
// Shared pieces of the fuzz targets: the fake platform (message boxes are only
// recorded, the clock stands still so every input runs the same way), a
// private working folder per process, and small input splitters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/Rng.h"
#include "platform/fake/ScriptedDialogs.h"

namespace lq::fuzz {

// A property the code promises does not hold: report and abort, so libFuzzer
// keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property violated: %s\n", what);
  std::abort();
}
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// What the string cipher gives back for `plain`: every byte 1..255 unchanged;
// a 0 comes back as 255 (or as 0 right after a cipher byte 255).
inline bool CipherRoundTripMatches(std::string_view plain, std::string_view back) {
  if (plain.size() != back.size()) return false;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == back[i]) continue;
    if (plain[i] != '\0' || back[i] != '\xFF') return false;
  }
  return true;
}

// Installed once per process; the recorded messages are dropped before each
// input so memory does not grow over millions of runs.
inline platform::FakePlatform& Platform() {
  static platform::FakePlatform* fake = new platform::FakePlatform;
  return *fake;
}

// Creates a fresh folder under /dev/shm (or /tmp) once and makes it the
// current folder: the programs work on files in the current folder, and
// RAM-backed storage keeps the fsync of safe writes cheap.
void EnterPrivateFolder();

// Called at the start of every input: same generator state, same clock, no
// messages left over, so a crash reproduces from its file alone.
inline platform::FakePlatform& BeginInput() {
  auto& fake = Platform();
  fake.dialogs.Clear();
  fake.dialogs.answers.clear();
  fake.dialogs.fileAnswers.clear();
  fake.clock.now = {12, 34, 56, 789};
  ProgramRng().state = 0;
  return fake;
}

// Plain write (no fsync): fuzz inputs are thrown away anyway.
void WriteFile(const std::string& name, std::string_view bytes);

// Splits at LF; a CR before it stays part of the line (callers that care
// decide). A last piece without LF counts, an LF at the very end adds nothing.
std::vector<std::string> SplitLines(std::string_view bytes);

// Reads input front to back.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data), size) {}
  bool Empty() const { return pos_ >= data_.size(); }
  uint8_t Byte() { return Empty() ? 0 : static_cast<uint8_t>(data_[pos_++]); }
  std::string_view Take(size_t n) {
    if (n > data_.size() - pos_) n = data_.size() - pos_;
    std::string_view s = data_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string_view Rest() { return Take(data_.size() - pos_); }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

}  // namespace lq::fuzz
