#pragma once
// The settings the teacher program holds while it runs, shared by its pages.
// Only this class reads and writes Lernquelle.ini for the teacher window;
// after each successful read or write it tells the pages, which show the
// derived file names (SetNamen) and refresh what depends on the settings.
#include <QObject>
#include <string>

#include "common/Settings.h"
#include "platform/Dialogs.h"

namespace lq {

class LehrerEinstellungen : public QObject {
  Q_OBJECT
 public:
  explicit LehrerEinstellungen(platform::Dialogs& dialogs, QObject* parent = nullptr);

  const Einstellungen& Aktuell() const { return einst_; }
  // The results file of the current settings, without ".erg".
  std::string ErgebnisName() const { return einst_.ErgebnisName(); }

  // Reads Lernquelle.ini; on success the read settings replace the current
  // ones and Gelesen() is emitted. False (after the messages) otherwise,
  // with the current settings unchanged. A time field that is no number
  // throws EConvertError.
  bool Lesen();

  // Writes the current settings. On success emits Geschrieben(), then warns
  // when the names file is not in the current folder. False (after the
  // message) when the file could not be written.
  bool Schreiben();

  // Settings accepted on the settings page: written first, and they replace
  // the current settings only when the file holds them. Same messages and
  // result as Schreiben().
  bool Uebernehmen(const Einstellungen& neu);

  // The task page's current task file. Held at once; the caller writes.
  void SetzeAufgabenName(const std::string& name) { einst_.AufgabenName = name; }

  // Puts back the task file name after a file that could not be read, with
  // no names-file warning (the teacher has just been told about the file).
  void AufgabenNameZuruecksetzen(const std::string& name);

 signals:
  void Gelesen();
  void Geschrieben();

 private:
  void NamenDateiPruefen();

  platform::Dialogs& dialogs_;
  Einstellungen einst_;
};

}  // namespace lq
