#pragma once
#include <string>

namespace lq::platform {

class Sound {
 public:
  virtual ~Sound() = default;
  // Starts playing the WAV file and returns at once; a sound still playing is
  // cut off. Returns false when nothing could be started (missing file, no
  // audio device, not a WAV); never throws.
  virtual bool PlayAsync(const std::string& path) = 0;
  virtual void Stop() = 0;
};

// Default: a silent sound that plays nothing.
Sound& sound();
void setSound(Sound* s);

}  // namespace lq::platform
