#pragma once
// Qt implementations of the platform layer.
#include <QString>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"

class QWidget;

namespace lq::platform {

class QtDialogs : public Dialogs {
 public:
  // appTitle: caption of the plain notice and general error boxes.
  explicit QtDialogs(QString appTitle) : appTitle_(std::move(appTitle)) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  Answer Message(MsgKind kind, const std::string& text, Buttons buttons = Buttons::Ok) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;

  // "Caption (*.auf)|*.auf|..." -> Qt name filters.
  static QString QtFilter(const std::string& delphiFilter);
  // Message texts use LF CR or CR LF pairs; Qt wants single LFs.
  static QString DisplayText(const std::string& cp1252);

 private:
  std::optional<std::string> FileDialog(bool save, const FileDialogRequest& request);
  QString appTitle_;
  QWidget* parent_ = nullptr;
};

class QtClock : public Clock {
 public:
  TimeOfDay TimeOfDayUtc() override;
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
  void ProcessEvents() override;
};

// Checks the file, then hands it to the Qt Multimedia player, which lives
// in the module liblq_qtsound.so loaded with the first sound. Without the
// module nothing plays.
class QtSound : public Sound {
 public:
  QtSound();
  ~QtSound() override;
  bool PlayAsync(const std::string& path) override;
  void Stop() override;

 private:
  Sound* Player();
  std::unique_ptr<Sound> player_;
  bool tried_ = false;
};

// Installs the Qt platform for the whole program (call after QApplication).
void InstallQtPlatform(const QString& appTitle);

}  // namespace lq::platform
