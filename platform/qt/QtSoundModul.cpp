// The WAV player on Qt Multimedia, a module of its own that the programs
// load with their first sound (see QtSound): Qt Multimedia and the sound
// server's libraries are then no part of the start.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <memory>

#include "platform/Sound.h"

namespace {

// Qt Multimedia reports a missing sound server, a missing device or an
// undecodable file on the console. A failed sound is not worth a word, so
// those lines are dropped; everything else goes to the previous handler.
QtMessageHandler gPreviousHandler = nullptr;
std::atomic<int> gSoundCallDepth{0};  // > 0 while the sound layer talks to the device

bool IsSoundNoise(const QString& msg) {
  return msg.startsWith(QLatin1String("PulseAudioService")) ||
         msg.startsWith(QLatin1String("QSoundEffect")) ||
         msg.startsWith(QLatin1String("No audio device")) ||
         msg.startsWith(QLatin1String("QAudioSink")) ||
         msg.startsWith(QLatin1String("QAudioOutput"));
}

void SoundMessageFilter(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  if (type != QtFatalMsg && (gSoundCallDepth > 0 || IsSoundNoise(msg))) return;
  if (gPreviousHandler) {
    gPreviousHandler(type, ctx, msg);
  } else {
    const QByteArray line = qFormatLogMessage(type, ctx, msg).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
  }
}

struct QuietSound {
  QuietSound() { ++gSoundCallDepth; }
  ~QuietSound() { --gSoundCallDepth; }
};

// Plays a checked WAV file; the path is UTF-8 and absolute.
class Player : public lq::platform::Sound {
 public:
  Player() { gPreviousHandler = qInstallMessageHandler(SoundMessageFilter); }
  ~Player() override {
    QuietSound quiet;
    effect_.reset();
  }
  bool PlayAsync(const std::string& utf8Path) override {
    QuietSound quiet;
    // The sound still playing is cut off even when the new one cannot start.
    if (effect_) effect_->stop();
    if (QMediaDevices::audioOutputs().isEmpty()) return false;
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(utf8Path)));
    effect_->play();
    return true;
  }
  void Stop() override {
    QuietSound quiet;
    if (effect_) effect_->stop();
  }

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

extern "C" Q_DECL_EXPORT lq::platform::Sound* lq_qtsound_create() { return new Player; }
