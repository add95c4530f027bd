#pragma once
// The settings page's edits as a draft: what the fields hold, as typed. The
// draft is checked as a whole and turned into new settings in one step, so a
// refused draft changes nothing of the current settings.
#include <string>

#include "common/Settings.h"

namespace lq::teacher {

struct EinstellungenEntwurf {
  std::string kennwort1;  // "Neues Kennwort:"
  std::string kennwort2;  // "Bestätigtes neues Kennwort:"
  std::string namenDatei;
  std::string erlaubteZeit;  // the three time fields' texts
  std::string strafZeit;
  std::string anzeigeFalsch;
  bool gewinnspiel = false;
  bool einDurchgang = false;
  bool tonAn = true;
};

// The draft that shows exactly the given settings (empty password fields).
EinstellungenEntwurf EntwurfVon(const Einstellungen& e);

// The two password fields agree (both empty counts as agreeing).
bool KennwortBestaetigt(const EinstellungenEntwurf& d);

// The settings the draft makes of `aktuell`: a confirmed, non-empty new
// password replaces the old one; an unconfirmed one is dropped (the caller
// has told the teacher). AufgabenName is kept: the task page owns it.
// Throws EConvertError ("'<text>' ist kein gültiger Integerwert") for the
// first time field that is not a whole number; nothing is taken then.
Einstellungen AusEntwurf(const Einstellungen& aktuell, const EinstellungenEntwurf& d);

// The draft holds no edit: password fields empty, every other field equal to
// the stored value (a time field by its number, so " 30" equals 30).
bool WieGespeichert(const Einstellungen& gespeichert, const EinstellungenEntwurf& d);

}  // namespace lq::teacher
