#pragma once
// The teacher program's way into a class folder when it starts without a
// settings file: a choice between a new folder and an existing one (with
// the folders opened last), and the dialog that creates a new one.
#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lq::app {

// Folders the teacher program opened last, newest first, kept in the
// user's settings (~/.config/Lernquelle/LernquelleLehrer.ini).
class ZuletztGeoeffnet {
 public:
  static constexpr int kMax = 8;
  // Only folders that still hold a settings file.
  QStringList Liste() const;
  void Merken(const QString& ordner);
};

// True when `ordner` holds the settings file "Lernquelle.ini".
bool IstKlassenordner(const QString& ordner);

// "Neuen Klassenordner anlegen": folder, password twice, names and task
// file names, times, modes, sample files. "Anlegen" checks everything,
// reports a problem through the program's dialogs and stays open; on
// success the folder exists with its settings file and the dialog is
// accepted.
class TNeuerKlassenordner : public QDialog {
  Q_OBJECT
 public:
  explicit TNeuerKlassenordner(const QString& vorschlag, QWidget* parent = nullptr);
  QString Ordner() const { return angelegt_; }

 private:
  void BDurchsuchenClick();
  void BAnlegenClick();

  QLineEdit* EOrdner;
  QLineEdit* EKennwort1;
  QLineEdit* EKennwort2;
  QLineEdit* ENamen;
  QLineEdit* EAufgaben;
  QLineEdit* EZeit;
  QLineEdit* EStrafzeit;
  QLineEdit* EAnzeigezeit;
  QCheckBox* CBGewinnspiel;
  QCheckBox* CBEinDurchgang;
  QCheckBox* CBTon;
  QCheckBox* CBBeispiele;
  QString angelegt_;
};

// The start choice. Accepted with Ordner() set to a class folder.
class TKlassenordnerWahl : public QDialog {
  Q_OBJECT
 public:
  // `ordner`: the folder suggested for a new class folder (empty: the
  // standard one, ~/Klassenordner); `hinweis`: why the choice is shown.
  TKlassenordnerWahl(const QString& ordner, const QString& hinweis, const QStringList& zuletzt,
                     QWidget* parent = nullptr);
  QString Ordner() const { return gewaehlt_; }
  // Asks for an existing folder; replaceable for tests.
  std::function<QString(QWidget*)> OrdnerAuswahl;

 private:
  void BNeuClick();
  void BOeffnenClick();
  void ZuletztOeffnen();
  bool Nehmen(const QString& ordner);

  QString ordner_;
  QListWidget* LBZuletzt;
  QPushButton* BZuletzt;
  QString gewaehlt_;
};

// Folder choice of the teacher program at start: the folder from the
// command line or the administrator's default when it is a class folder;
// otherwise the start choice. Empty when the user gave up. A refused
// command line is reported first.
QString LehrerOrdnerWaehlen(const QStringList& args, ZuletztGeoeffnet& zuletzt);

}  // namespace lq::app
