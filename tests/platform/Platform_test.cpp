/*
 * Tests the Qt platform layer and its scripted double. QtDialogs' filter and line-break conversion
 * are checked as plain functions. Real message boxes block in their own event loop, so each box
 * test queues a zero-delay single shot before the call; the shot runs once the box is up, finds it
 * among the top-level widgets, reads it and clicks a button. The scripted dialogs' answer queues,
 * message record and fake clock are checked through the global dialogs() and clock(), and
 * QtSound's lazy loading is checked through the process's memory map.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "common/Text.h"
#include "common/Text_qt.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/qt/QtPlatform.h"

namespace lq::platform {
namespace {

TEST(QtDialogs, FilterAndLineBreaks) {
  // QtFilter keeps only the description half of each "description|pattern" pair and joins several
  // pairs with ";;", as the two-pair case shows.
  EXPECT_EQ(QtDialogs::QtFilter("Aufgabendatei (*.auf)|*.auf"), QStringLiteral("Aufgabendatei (*.auf)"));
  EXPECT_EQ(QtDialogs::QtFilter("Textdatei (*.txt)|*.txt|Alle|*.*"),
            QStringLiteral("Textdatei (*.txt);;Alle (*.*)"));
  // Each of "\n\r", "\r\n" and a lone "\r" becomes a single "\n", and the umlaut survives the way
  // through W().
  EXPECT_EQ(QtDialogs::DisplayText(W("a\n\rb\r\nc\rd ü")), QStringLiteral("a\nb\nc\nd ü"));
}

// The real box shows the German captions and answers by the button pressed.
TEST(QtDialogs, YesNoBoxHasGermanButtons) {
  QtDialogs d("Lernquelle");
  QStringList seen;
  QString title;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        title = box->windowTitle();
        for (auto* b : box->buttons()) seen << b->text();
        for (auto* b : box->buttons())
          if (b->text() == QStringLiteral("&Nein")) b->click();
      }
    }
  });
  // The call returns only after the timer's lambda has clicked "&Nein", so the answer No comes
  // from that very button; the title "Warnung" follows from MsgKind::Warning.
  EXPECT_EQ(d.Message(MsgKind::Warning, "Frage?", Buttons::YesNo), Answer::No);
  EXPECT_EQ(title, QStringLiteral("Warnung"));
  EXPECT_EQ(seen, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
}

TEST(QtDialogs, NoticeUsesTheApplicationTitle) {
  QtDialogs d("LernquelleLehrer");
  QString title, button;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        title = box->windowTitle();
        button = box->buttons().front()->text();
        box->buttons().front()->click();
      }
  });
  // A notice takes its title from the name given to the constructor and has a single "OK" button,
  // which the lambda clicks.
  EXPECT_EQ(d.Message(MsgKind::Notice, "Hallo"), Answer::Ok);
  EXPECT_EQ(title, QStringLiteral("LernquelleLehrer"));
  EXPECT_EQ(button, QStringLiteral("OK"));
}

TEST(ScriptedDialogs, RecordsAndAnswersFromTheQueue) {
  FakePlatform fake;
  fake.dialogs.answers = {Answer::Yes};
  fake.dialogs.fileAnswers = {std::string("x.auf")};
  EXPECT_TRUE(dialogs().AskYesNo(MsgKind::Information, "Weiter?"));
  // The queue held one Yes; the second question finds it empty, answers false and counts as one
  // unexpected question.
  EXPECT_FALSE(dialogs().AskYesNo(MsgKind::Information, "Nochmal?"));  // queue empty
  EXPECT_EQ(fake.dialogs.unexpected, 1);
  EXPECT_EQ(dialogs().OpenFile({}), std::optional<std::string>("x.auf"));
  dialogs().Error(W("Fehler ä"));
  EXPECT_EQ(fake.dialogs.LastUtf8(), "Fehler ä");
  // Three messages: the two questions and the error; the file dialog is not among them.
  EXPECT_EQ(fake.dialogs.messages.size(), 3u);
  clock().Sleep(100);
  // The fake ticks grow by exactly the 100 slept, to 1100.
  EXPECT_EQ(fake.clock.TickCount(), 1100u);
}

TEST(QtClock, TicksAdvanceWithSleep) {
  QtClock c;
  uint32_t a = c.TickCount();
  c.Sleep(20);
  uint32_t b = c.TickCount();
  // Unsigned subtraction keeps the difference right even if the tick counter wraps between the two
  // reads.
  EXPECT_GE(b - a, 20u);
  auto t = c.TimeOfDayUtc();
  EXPECT_GE(t.hour, 0);
  EXPECT_LT(t.hour, 24);
}

TEST(QtSound, MissingFileIsSilent) {
  QtSound s;
  EXPECT_FALSE(s.PlayAsync("gibt-es-nicht.wav"));
}

// Qt Multimedia is loaded with the first sound, not at start.
TEST(QtSound, MultimediaIsLoadedWithTheFirstSound) {
  auto geladen = [] {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
  };
  // This holds only while no earlier test in this process has played a sound, since a mapped
  // library stays mapped.
  EXPECT_FALSE(geladen());
  QtSound s;
  EXPECT_FALSE(s.PlayAsync("gibt-es-nicht.wav"));
  EXPECT_FALSE(geladen());  // nothing to play: nothing loaded

  // A WAV file of 0.01 s silence, 8 kHz mono 8 bit.
  QByteArray wav("RIFF");
  auto u32 = [&wav](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xff)); };
  auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xff)).append(char(v >> 8)); };
  // The RIFF size is 36 plus the 80 data bytes; 80 one-byte samples at 8000 per second give the
  // 0.01 s, and 0x80 is the middle level of unsigned 8-bit samples.
  u32(36 + 80);
  wav.append("WAVEfmt ");
  u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
  wav.append("data");
  u32(80);
  wav.append(QByteArray(80, char(0x80)));
  const QString datei = QDir::temp().filePath(QStringLiteral("lq_ton_%1.wav").arg(QCoreApplication::applicationPid()));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(wav);
  f.close();
  // The return value is ignored; the test asks only whether the library got loaded.
  s.PlayAsync(FromQ(datei));  // true only where there is an audio device
  EXPECT_TRUE(geladen());
  s.Stop();
  QFile::remove(datei);
}

}  // namespace
}  // namespace lq::platform
