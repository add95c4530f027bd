#include "platform/qt/QtPlatform.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "common/Text_qt.h"
#include "platform/qt/Modul.h"

namespace lq::platform {

QString QtDialogs::DisplayText(const std::string& cp1252) {
  QString s = ToQ(cp1252);
  s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  return s;
}

namespace {

// Qt wraps a message at about 500 px, which leaves single words of a
// sentence on lines of their own. The box is widened so every line of the
// text stays whole, as far as Qt lets a box grow: min(screen - 480, 1000)
// pixels (the whole screen up to 1024 wide), of which the icon and the
// margins take about 100. A wider label would be cut by the box.
int TextGrenze(const QMessageBox& box) {
  const QScreen* s = box.screen();
  const int schirm = s ? s->availableGeometry().width() : 1280;
  const int boxGrenze = schirm <= 1024 ? schirm : std::min(schirm - 480, 1000);
  return std::max(300, boxGrenze - 100);
}

void TextSetzen(QMessageBox& box, const QString& text) {
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  const QFontMetrics fm(label ? label->font() : box.font());
  const int grenze = TextGrenze(box);
  QStringList zeilen = text.split(QChar('\n'));
  int breit = 0;
  for (QString& zeile : zeilen) {
    breit = std::max(breit, fm.horizontalAdvance(zeile));
    // A line that has to wrap may hold a path without blanks: it may also
    // break after each "/" (a zero-width space), rather than be cut.
    if (fm.horizontalAdvance(zeile) > grenze) zeile.replace(QChar('/'), QStringLiteral("/\u200B"));
  }
  box.setText(zeilen.join(QChar('\n')));
  if (label) label->setMinimumWidth(std::min(breit + 4, grenze));
}

}  // namespace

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
  TextSetzen(box, DisplayText(text));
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

std::optional<std::string> QtDialogs::FileDialog(bool save, const FileDialogRequest& request) {
  QFileDialog dlg(parent_, ToQ(request.title), ToQ(request.initialDir.empty() ? "." : request.initialDir),
                  QtFilter(request.filter));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile
                       : (request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
  dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!request.defaultExt.empty()) dlg.setDefaultSuffix(ToQ(request.defaultExt));
  if (!request.fileName.empty()) dlg.selectFile(ToQ(request.fileName));
  // QFileDialog never changes the process's current folder.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  QString chosen = dlg.selectedFiles().front();
  // Files in the current folder are named without a folder, as the programs
  // keep every file there.
  QFileInfo fi(chosen);
  if (fi.absolutePath() == QDir::currentPath()) chosen = fi.fileName();
  return FromQ(chosen);
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest& request) { return FileDialog(false, request); }
std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest& request) { return FileDialog(true, request); }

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

namespace {

// Only uncompressed RIFF/WAVE files are handed to the player.
bool LooksLikeWav(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(12);
  return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

}  // namespace

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

Sound* QtSound::Player() {
  if (tried_) return player_.get();
  tried_ = true;
  // Qt Multimedia and the sound server's libraries take a good part of a
  // program's start, so they are loaded with the first sound.
  QString fehler;
  using Create = Sound* (*)();
  const auto create = reinterpret_cast<Create>(ModulEintritt(
      ModulOrte(QStringLiteral("liblq_qtsound.so"), QStringLiteral(LQ_QTSOUND_BUILD_PATH)), "lq_qtsound_create", &fehler));
  // A missing sound is not worth a message box; the reason goes to the log.
  if (create) player_.reset(create());
  else std::fprintf(stderr, "%s\n", qPrintable(fehler));
  return player_.get();
}

bool QtSound::PlayAsync(const std::string& path) {
  QString file = ToQ(path);
  if (!QFileInfo::exists(file)) {
    // Names like ".\\R1.WAV" use the Windows folder separator.
    QString alt = file;
    alt.replace(QChar('\\'), QChar('/'));
    if (alt == file || !QFileInfo::exists(alt)) return false;
    file = alt;
  }
  if (!QFileInfo(file).isFile() || !LooksLikeWav(file)) return false;
  Sound* p = Player();
  // The player takes the path as UTF-8, so no folder name is lost.
  return p && p->PlayAsync(QFileInfo(file).absoluteFilePath().toStdString());
}

void QtSound::Stop() {
  if (player_) player_->Stop();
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
