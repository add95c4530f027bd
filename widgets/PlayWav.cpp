#include "widgets/PlayWav.h"

#include "common/Text.h"
#include "platform/Sound.h"

namespace lq {

namespace {
constexpr size_t kMaxNameLength = 250;
}

TPlayWav::TPlayWav(QObject* parent) : QObject(parent) {}
TPlayWav::~TPlayWav() = default;

bool TPlayWav::Playable(const std::string& name) {
  if (name.size() > kMaxNameLength) return false;
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  return AsciiUpper(name.substr(dot)) == ".WAV";
}

void TPlayWav::Play(const std::string& name) {
  if (!Playable(name)) return;
  // A sound that cannot be played is not worth a message: the run goes on.
  try {
    (void)platform::sound().PlayAsync(name);
  } catch (...) {
  }
}

}  // namespace lq
