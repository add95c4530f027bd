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
  ASSERT_TRUE(WriteIni(ini));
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
  QTimer::singleShot(3000, [&] {
    auto* box = w.fenster->findChild<QProgressDialog*>();
    if (!box) return;
    sawBox = box->isVisible();
    EXPECT_NE(box->labelText().indexOf(QStringLiteral("\"Kim\"")), -1) << box->labelText().toStdString();
    QPushButton* cancel = box->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Abbrechen"));
    test::SaveScreen(*w.fenster, QStringLiteral("lehrer_warten_fenster"));
    test::SaveScreen(*box, QStringLiteral("lehrer_warten_box"));
    cancel->click();
  });
  fake.dialogs.answers = {platform::Answer::Yes};
  const auto t0 = std::chrono::steady_clock::now();
  w.BErgebnisLoeschen->click();
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  stop = true;
  students.join();
  platform::setClock(&fake.clock);

  EXPECT_TRUE(sawBox);
  EXPECT_GT(ticks, 20) << "the window's events were not processed while waiting";
  EXPECT_LT(s, 10.0);
  EXPECT_TRUE(FileExists("7aBruch.erg")) << "a cancelled delete deletes nothing";
  EXPECT_TRUE(w.BErgebnisLoeschen->isVisibleTo(w.fenster.get()));
  EXPECT_EQ(fake.dialogs.messages.size(), 1u) << "only the question; a cancelled wait needs no word";
}

}  // namespace
}  // namespace lq
