#pragma once
// The results table follows its file while the page is shown.
//
// DateiBeobachter notices that a file changed: change notification from the
// system, and, because that says nothing on a network share, a cheap poll
// of the file's size, time and identity about once a second. It only reads
// the file's attributes, never the lock file, and never opens the file.
//
// LiveTabelle reloads the page's grid when its file changed: the new
// content is read into a grid of its own first, so a file that cannot be
// read leaves the table as it was; the teacher's sort is applied again, and
// rows that are new or changed are highlighted for a few seconds.
#include <QObject>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <string>

#include "common/CryptStringGrid.h"

class QFileSystemWatcher;
class QTimer;
class QWidget;

namespace lq {

class TGridModel;
class TGridView;

// Size, modification time and identity of a file; all zero when missing.
struct DateiStand {
  bool vorhanden = false;
  long long groesse = 0;
  long long zeitNs = 0;
  long long aenderungNs = 0;  // status change: a rename over the file
  unsigned long long inode = 0;
  std::string zusatz;  // what else belongs to the file (see DateiBeobachter::Zusatz)
  bool operator==(const DateiStand&) const = default;
};
DateiStand StandVon(const std::string& osPfad);

// Names of the delivery files in the current folder ("_ABGABE_...", see
// common/Delivery.h) as one stamp: a row delivered, merged or removed
// changes it. One directory listing, no file is opened.
std::string AbgabenStempel();

class DateiBeobachter : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPollMs = 500;

  // Without `benachrichtigen` only the poll runs, as on a network share.
  explicit DateiBeobachter(QObject* parent = nullptr, bool benachrichtigen = true);

  // Follows `datei` (Windows-1252, in the current folder or with a path);
  // the present state counts as seen.
  void Beobachten(const std::string& datei);
  // Stops following; no more signals.
  void Anhalten();
  bool Aktiv() const { return !pfad_.isEmpty(); }
  // What was last reported (or taken as seen).
  const DateiStand& Stand() const { return stand_; }
  // Compares at once (also called by the poll and the notification).
  void Pruefen();

  // A cheap stamp of other files that belong to the watched one (e.g. the
  // names of rows delivered but not merged yet); a change counts as a
  // change of the file.
  std::function<std::string()> Zusatz;

 signals:
  // The file's state differs from the one last seen.
  void Geaendert();

 private:
  void Anmelden();

  QFileSystemWatcher* waechter_;
  QTimer* takt_;
  QString pfad_;
  DateiStand stand_;
};

class LiveTabelle : public QObject {
  Q_OBJECT
 public:
  static constexpr int kHervorhebungMs = 4000;

  // `grid` is the page's table; model and view show it. The live reload
  // runs while `seite` is visible.
  LiveTabelle(TCryptStringGrid& grid, TGridModel& model, TGridView& view, QWidget& seite);

  // The page loaded `datei` afresh (its own order): follow it from here,
  // with no sort of the teacher's applied yet.
  void Geladen(const std::string& datei);
  // The page waits for `datei` to appear (it does not exist yet).
  void Warten(const std::string& datei);
  // The shown file got another name: follow that name, keep sort and table.
  void Umbenannt(const std::string& datei);
  // Stop following (the file was deleted).
  void Anhalten();
  // The teacher sorted: re-applied after each reload.
  void Sortiert(int spalte, bool aufsteigend);

  // Called when the file that was awaited appeared; the page shows it.
  std::function<void()> Erschienen;
  // Adds to a freshly read table what the file does not hold yet (rows
  // delivered but not merged), as the page does when it loads.
  std::function<void(TCryptStringGrid&, const std::string& datei)> Ergaenzen;
  // See DateiBeobachter::Zusatz.
  void SetZusatz(std::function<std::string()> zusatz);

  // Grid rows highlighted as new or changed.
  bool Hervorgehoben(int gridRow) const { return hervor_.contains(gridRow); }
  const DateiBeobachter& Beobachter() const { return *beobachter_; }
  // Reads the file again now if it changed (what the timer does).
  void Aktualisieren();

 signals:
  // The table was reloaded from the file.
  void NeuGeladen();

 private:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void Folgen();
  // Rows whose content is still fresh, after a reload or when one fades.
  void Markieren();

  TCryptStringGrid& grid_;
  TGridModel& model_;
  TGridView& view_;
  QWidget& seite_;
  DateiBeobachter* beobachter_;
  QTimer* ausblenden_;
  std::string datei_;
  bool warten_ = false;
  int sortSpalte_ = -1;
  bool sortAuf_ = true;
  QSet<int> hervor_;
  // Content of new or changed rows and when its highlight ends: a row
  // stays highlighted across the reloads of its delivery and its merge.
  QHash<QByteArray, qint64> frisch_;
  QElapsedTimer uhr_;
};

}  // namespace lq
