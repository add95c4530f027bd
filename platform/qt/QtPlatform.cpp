#include "platform/qt/QtPlatform.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPushButton>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include "common/Text_qt.h"

namespace lq::platform {

QString QtDialogs::DisplayText(const std::string& cp1252) {
  QString s = ToQ(cp1252);
  s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

Answer QtDialogs::Message(MsgKind kind, const std::string& text, Buttons buttons) {
  QMessageBox box(parent_);
  switch (kind) {
    case MsgKind::Error:
      box.setWindowTitle(QStringLiteral("Fehler"));
      box.setIcon(QMessageBox::Critical);
      break;
    case MsgKind::Warning:
      box.setWindowTitle(QStringLiteral("Warnung"));
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgKind::Information:
      box.setWindowTitle(QStringLiteral("Information"));
      box.setIcon(QMessageBox::Information);
      break;
    case MsgKind::Notice:
      box.setWindowTitle(appTitle_);
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MsgKind::General:
      box.setWindowTitle(appTitle_);
      box.setIcon(QMessageBox::Critical);
      break;
  }
  box.setText(DisplayText(text));
  if (buttons == Buttons::YesNo) {
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
  }
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
  return Answer::Ok;
}

QString QtDialogs::QtFilter(const std::string& delphiFilter) {
  const QStringList parts = ToQ(delphiFilter).split(QChar('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(QChar(';'), QChar(' '));
    // Qt reads the patterns from the brackets of the caption.
    if (caption.contains(QChar('('))) caption = caption.left(caption.indexOf(QChar('('))).trimmed();
    filters << QStringLiteral("%1 (%2)").arg(caption, patterns);
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> QtDialogs::FileDialog(bool save, const FileDialogSpec& spec) {
  QFileDialog dlg(parent_, ToQ(spec.title), ToQ(spec.initialDir.empty() ? "." : spec.initialDir),
                  QtFilter(spec.filter));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile
                       : (spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!spec.defaultExt.empty()) dlg.setDefaultSuffix(ToQ(spec.defaultExt));
  if (!spec.fileName.empty()) dlg.selectFile(ToQ(spec.fileName));
  // QFileDialog never changes the process's current folder.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  QString chosen = dlg.selectedFiles().front();
  // Files in the current folder are named without a folder, as the programs
  // keep every file there.
  QFileInfo fi(chosen);
  if (fi.absolutePath() == QDir::currentPath()) chosen = fi.fileName();
  return FromQ(chosen);
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogSpec& spec) { return FileDialog(false, spec); }
std::optional<std::string> QtDialogs::SaveFile(const FileDialogSpec& spec) { return FileDialog(true, spec); }

TimeOfDay QtClock::TimeOfDayUtc() {
  const QTime t = QDateTime::currentDateTimeUtc().time();
  return TimeOfDay{t.hour(), t.minute(), t.second(), t.msec()};
}

uint32_t QtClock::TickCount() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(timer.elapsed());
}

void QtClock::Sleep(uint32_t ms) { QThread::msleep(ms); }

void QtClock::ProcessEvents() { QCoreApplication::processEvents(); }

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

bool QtSound::PlayAsync(const std::string& path) {
  const QString file = ToQ(path);
  if (!QFileInfo::exists(file)) return false;
  if (QMediaDevices::audioOutputs().isEmpty()) return false;
  if (effect_) effect_->stop();
  effect_ = std::make_unique<QSoundEffect>();
  effect_->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  effect_->play();
  return true;
}

void QtSound::Stop() {
  if (effect_) effect_->stop();
}

void InstallQtPlatform(const QString& appTitle) {
  static QtDialogs* dialogs = nullptr;
  static QtClock* clock = nullptr;
  static QtSound* sound = nullptr;
  if (!dialogs) {
    dialogs = new QtDialogs(appTitle);
    clock = new QtClock;
    sound = new QtSound;
  }
  setDialogs(dialogs);
  setClock(clock);
  setSound(sound);
}

}  // namespace lq::platform
