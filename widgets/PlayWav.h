#pragma once
// Plays WAV files without waiting for them, through platform::sound().
// Owned by the window, either as a plain member or as a child QObject.
#include <QObject>
#include <string>

namespace lq {

class TPlayWav : public QObject {
  Q_OBJECT
 public:
  explicit TPlayWav(QObject* parent = nullptr);
  ~TPlayWav() override;

  // name: Windows-1252 file name, passed on unchanged (e.g. ".\\R1.WAV").
  // Returns at once; a sound still playing is cut off. Names whose
  // extension is not ".wav" (any case), and names longer than 250
  // characters, are ignored. Never reports a failure.
  void Play(const std::string& name);

  // The name test of Play: true when Play would hand the name on.
  static bool Playable(const std::string& name);
};

}  // namespace lq
