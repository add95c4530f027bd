// The teacher's "löschen" while a student program holds the lock: the window
// stays alive, after two seconds a box names the holder with "Abbrechen",
// and cancelling leaves the table as it was.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/CryptStringGrid.h"
#include "common/FileLayouts.h"
#include "common/ResultsLock.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "platform/fake/ScriptedDialogs.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"
#include "tests/teacher/LehrerFenster.h"
#include "student/Kopfrechnen.h"
#include "common/Text.h"
#include "common/Text_qt.h"
#include <QComboBox>
#include <QLineEdit>
#include <filesystem>

namespace lq {
namespace {

TEST(Warten, DeleteWaitsForAStudentWithTheWindowAlive) {
  test::TempDir dir;
  platform::FakePlatform fake;
  platform::QtClock realClock;  // real 100 ms waits between the lock tests
  platform::setClock(&realClock);
  Einstellungen ini;
  ini.Lehrerkennwort = "geheim";
  ini.NamenDatei = "7a";
  ini.AufgabenName = "Bruch";
  ASSERT_TRUE(WriteIni(ini, platform::dialogs()));
  test::TempDir::Write("7a.txt", "Klasse 7a\r\nanna\r\n");
  {
    TCryptStringGrid g;
    resultsfile::ConfigureGrid(g);
    g.Filename = "7aBruch.erg";
    g.SetCell(0, 1, "anna");
    g.SaveToFile();
  }
  test::LehrerFenster w;
  w.fenster->show();
  QTest::keyClicks(w.EKennwort, "geheim");
  QTest::keyClick(w.EKennwort, Qt::Key_Return);
  w.PageControl->setCurrentWidget(w.TabSheetEinstellungen);
  w.PageControl->setCurrentWidget(w.TabSheetErgebnis);

  // A queue of students that keeps moving: the lock changes every 50 ms.
  std::atomic<bool> stop{false};
  test::TempDir::Write(kLockFileName, "Kim\r\n");
  std::thread students([&] {
    for (int k = 0; !stop; ++k) {
      test::TempDir::Write(kLockFileName, "Kim\r\n" + std::to_string(k) + "\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });

  bool sawBox = false;
  int ticks = 0;
  QTimer ticker;  // runs only while the wait pumps the window's events
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(100);
  // The box comes after about two seconds; on a busy machine a little later.
  QTimer probe;
  const auto started = std::chrono::steady_clock::now();
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto* box = w.fenster->findChild<QProgressDialog*>();
    // The lock is rewritten all the time, so its holder may read as empty
    // for a moment; the name must show up.
    if (!box || !box->isVisible() || waited < 2.5 || !box->labelText().contains(QStringLiteral("\"Kim\""))) {
      if (waited > 8.0) stop = true;  // no box at all: let the queue end
      return;
    }
    probe.stop();
    sawBox = true;
    QPushButton* cancel = box->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    test::SaveScreen(*w.fenster, QStringLiteral("lehrer_warten_fenster"));
    test::SaveScreen(*box, QStringLiteral("lehrer_warten_box"));
    cancel->click();
  });
  probe.start(100);
  fake.dialogs.answers = {platform::Answer::Yes};
  const auto t0 = std::chrono::steady_clock::now();
  w.BErgebnisLoeschen->click();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  stop = true;
  students.join();
  platform::setClock(&fake.clock);

  EXPECT_TRUE(sawBox);
  EXPECT_GT(ticks, 10) << "the window's events were not processed while waiting";
  EXPECT_LT(s, 12.0);
  EXPECT_TRUE(FileExists("7aBruch.erg")) << "a cancelled delete deletes nothing";
  EXPECT_TRUE(w.BErgebnisLoeschen->isVisibleTo(w.fenster.get()));
  EXPECT_EQ(fake.dialogs.messages.size(), 1u) << "only the question; a cancelled wait needs no word";
}

// A student program finishing while another holds the lock: the window shows
// who is writing, stays alive, and "Abbrechen" leaves the row delivered.
TEST(Warten, StudentWaitsWithTheWindowAliveAndCanCancel) {
  test::TempDir dir;
  platform::FakePlatform fake;
  Einstellungen ein;
  ein.Lehrerkennwort = "lehrer";
  ein.NamenDatei = "7a";
  ein.AufgabenName = "Bruch";
  ein.ZeitProAufgabe = 30;
  ASSERT_TRUE(WriteIni(ein, platform::dialogs()));
  {
    TCryptStringGrid g;
    taskfile::ConfigureGrid(g);
    g.SetCell(0, 0, taskfile::kHeader);
    g.SetCell(0, 1, "1+1");
    g.SetCell(0, 2, "2+2");
    taskfile::WriteOptions(g, {0, 0, 1, 1});
    g.Filename = "Bruch.auf";
    g.SaveToFile();
  }
  test::TempDir::Write("7a.txt", "Klasse 7a\r\nAnna\r\nBen\r\n");
  TFKopfrechnen w;
  w.show();
  auto* namen = w.findChild<QComboBox*>(QStringLiteral("CBNamen"));
  ASSERT_TRUE(namen);
  namen->setCurrentIndex(1);
  w.CBNamenChange();
  w.BWeiterClick();
  w.findChild<QLineEdit*>(QStringLiteral("EErgebnis"))->setText(QStringLiteral("2"));
  w.BOkClick();

  test::TempDir::Write(kLockFileName, "Kim\r\n");
  std::atomic<bool> stop{false};
  std::thread kim([&] {
    for (int k = 0; !stop; ++k) {
      test::TempDir::Write(kLockFileName, "Kim\r\n" + std::to_string(k) + "\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  platform::QtClock realClock;
  platform::setClock(&realClock);
  bool sawBox = false;
  // As above: wait for the box with the holder's name, a little longer on a
  // busy machine.
  QTimer probe;
  const auto started = std::chrono::steady_clock::now();
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    auto* box = w.findChild<QProgressDialog*>(QStringLiteral("WarteBox"));
    if (!box || !box->isVisible() || waited < 2.5 || !box->labelText().contains(QStringLiteral("\"Kim\""))) {
      if (waited > 8.0) stop = true;
      return;
    }
    probe.stop();
    sawBox = true;
    test::SaveScreen(w, QStringLiteral("schueler_warten_fenster"));
    test::SaveScreen(*box, QStringLiteral("schueler_warten_box"));
    box->cancel();
  });
  probe.start(100);
  fake.dialogs.answers = {platform::Answer::Yes};  // leave during the second task
  w.close();
  stop = true;
  kim.join();
  platform::setClock(&fake.clock);

  EXPECT_TRUE(sawBox);
  const auto texts = fake.dialogs.TextsUtf8();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(),
            "Das Warten auf die Ergebnisdatei wurde abgebrochen.\n\rDeine Ergebnisse sind sicher abgegeben und werden "
            "beim nächsten Schreiben in die Ergebnisdatei eingetragen.");
  EXPECT_FALSE(FileExists("7aBruch.erg"));
  int pending = 0;
  for (auto& e : std::filesystem::directory_iterator("."))
    pending += e.path().extension() == ".neu";
  EXPECT_EQ(pending, 1) << "the row is delivered";
}

}  // namespace
}  // namespace lq
