#pragma once
// The settings page's edits as a draft: what the fields hold, as typed. The
// draft is checked as a whole and turned into new settings in one step, so a
// refused draft changes nothing of the current settings.
#include <optional>
#include <string>
#include <string_view>

#include "common/Settings.h"

namespace lq::teacher {

// The texts are UTF-8 as typed, so a character Windows-1252 cannot hold is
// still there to be refused instead of silently becoming "?".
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

// The page's text fields, in the order of the page.
enum class Feld { Kennwort1, Kennwort2, NamenDatei, ErlaubteZeit, StrafZeit, AnzeigeFalsch };

// A character of a field that Windows-1252 cannot hold: the settings file
// would keep "?" in its place.
struct Zeichenfehler {
  Feld feld = Feld::Kennwort1;
  int position = 0;     // from 1, counted in characters
  std::string meldung;  // the refusal to show (Windows-1252)
};

// The first such character, fields in page order; nothing when every text
// fits.
std::optional<Zeichenfehler> ZeichensatzFehler(const EinstellungenEntwurf& d);

// The same for the password typed at the gate (UTF-8): such a password can
// never match a stored one, so it is refused instead of compared.
std::optional<std::string> KennwortEingabeFehler(std::string_view getipptUtf8);

// The settings the draft makes of `aktuell`: a confirmed, non-empty new
// password replaces the old one; an unconfirmed one is dropped (the caller
// has told the teacher). AufgabenName is kept: the task page owns it.
// Throws EConvertError ("'<text>' ist kein gültiger Integerwert") for the
// first time field that is not a whole number, and lq::Exception with the
// message of ZeichensatzFehler() for a draft it refuses; nothing is taken
// then.
Einstellungen AusEntwurf(const Einstellungen& aktuell, const EinstellungenEntwurf& d);

// The draft holds no edit: password fields empty, every other field equal to
// the stored value (a time field by its number, so " 30" equals 30).
bool WieGespeichert(const Einstellungen& gespeichert, const EinstellungenEntwurf& d);

}  // namespace lq::teacher
