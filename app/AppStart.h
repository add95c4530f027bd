#pragma once
// What both programs do before their first window: German texts for Qt's
// own dialogs and menus, "*" in password fields, and finding the class
// folder (argument, --ordner, the administrator's default, the current
// folder).
#include <QString>
#include <QStringList>

#include <functional>

class QApplication;
class QWidget;

namespace lq::app {

// Loads Qt's German translations from the Qt translations folder; when
// they are not installed, a small built-in German catalogue of the most
// visible texts (file dialog, text field menu, standard buttons) stands in
// and a notice goes to the log. Returns the translation file that was used
// (the catalogue's resource path in the fallback).
QString QtUebersetzungLaden(QApplication& app);
// Same, from another folder (tests: an empty folder forces the fallback).
QString QtUebersetzungLaden(QApplication& app, const QString& ordner);

// Password fields show "*" for each character, in every window.
void KennwortSternchen(QApplication& app);

// Where the class folder came from.
enum class Quelle { Argument, OptionOrdner, Systemvorgabe, AktuellerOrdner };

struct OrdnerWahl {
  QString ordner;  // absolute path; empty when `fehler` is set
  Quelle quelle = Quelle::AktuellerOrdner;
  QString fehler;  // refused command line or folder (German), else empty
};

// The system-wide default: key "Ordner" of the INI file QSettings reads in
// system scope for organisation "Lernquelle", application "Klassenordner"
// (on Debian /etc/xdg/Lernquelle/Klassenordner.ini). Empty when not set.
QString SystemvorgabeOrdner();
QString SystemvorgabeDatei();

// Decides the class folder. `args` are the arguments after the program
// name: a folder, or "--ordner DIR" / "--ordner=DIR". A folder given on the
// command line wins over the system default, which wins over the current
// folder. A folder that does not exist or is a file is refused with a
// German message; so is an unknown option or a second folder.
OrdnerWahl KlassenordnerBestimmen(const QStringList& args, const QString& systemvorgabe);

// Makes the chosen folder the current folder, as the programs work on the
// files of the current folder. False when it cannot be entered.
bool OrdnerBetreten(const QString& ordner);

// German explanation of how to give the class folder, for a start without
// a settings file in `ordner`. `programm` is the command name.
QString OhneKlassenordnerText(const QString& programm, const QString& ordner);

// Start-up measurement: with the environment variable
// LQ_ENDE_NACH_ERSTEM_FENSTER set, the program ends as soon as its first
// window has been shown and painted (used by bench/startup_bench).
void EndeNachErstemFensterWennVerlangt(QApplication& app);

// Runs `tun` once, right after `fenster` has been painted for the first
// time: work the first picture does not need waits until it is on screen.
void NachDemErstenBild(QWidget& fenster, std::function<void()> tun);

// Folder choice of the student program: true when the class folder is the
// current folder now; otherwise a German explanation went through the
// program's dialogs.
bool SchuelerOrdnerWaehlen(const QStringList& args);

}  // namespace lq::app
