#include "teacher/EinstellungenEntwurf.h"

#include "common/Errors.h"

namespace lq::teacher {

EinstellungenEntwurf EntwurfVon(const Einstellungen& e) {
  EinstellungenEntwurf d;
  d.namenDatei = e.NamenDatei;
  d.erlaubteZeit = std::to_string(e.ZeitProAufgabe);
  d.strafZeit = std::to_string(e.Strafzeit);
  d.anzeigeFalsch = std::to_string(e.AnzeigezeitFalsch);
  d.gewinnspiel = e.GewinnspielModus;
  d.einDurchgang = e.EinDurchgang;
  d.tonAn = e.TonAn;
  return d;
}

bool KennwortBestaetigt(const EinstellungenEntwurf& d) { return d.kennwort1 == d.kennwort2; }

Einstellungen AusEntwurf(const Einstellungen& aktuell, const EinstellungenEntwurf& d) {
  // All conversions come first: a field that is no number ends here with
  // the copy untouched.
  const int zeit = StrToInt(d.erlaubteZeit);
  const int straf = StrToInt(d.strafZeit);
  const int anzeige = StrToInt(d.anzeigeFalsch);
  Einstellungen neu = aktuell;
  if (KennwortBestaetigt(d) && !d.kennwort1.empty()) neu.Lehrerkennwort = d.kennwort1;
  neu.NamenDatei = d.namenDatei;
  neu.ZeitProAufgabe = zeit;
  neu.Strafzeit = straf;
  neu.AnzeigezeitFalsch = anzeige;
  neu.GewinnspielModus = d.gewinnspiel;
  neu.EinDurchgang = d.einDurchgang;
  neu.TonAn = d.tonAn;
  return neu;
}

bool WieGespeichert(const Einstellungen& gespeichert, const EinstellungenEntwurf& d) {
  auto gleich = [](const std::string& text, int wert) {
    int v = 0;
    return TryStrToInt(text, v) && v == wert;
  };
  return d.kennwort1.empty() && d.kennwort2.empty() && d.namenDatei == gespeichert.NamenDatei &&
         gleich(d.erlaubteZeit, gespeichert.ZeitProAufgabe) && gleich(d.strafZeit, gespeichert.Strafzeit) &&
         gleich(d.anzeigeFalsch, gespeichert.AnzeigezeitFalsch) && d.gewinnspiel == gespeichert.GewinnspielModus &&
         d.einDurchgang == gespeichert.EinDurchgang && d.tonAn == gespeichert.TonAn;
}

}  // namespace lq::teacher
