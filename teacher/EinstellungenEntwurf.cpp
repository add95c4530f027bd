#include "teacher/EinstellungenEntwurf.h"

#include <cstdio>

#include "common/Errors.h"
#include "common/Text.h"
#include "student/TaskLineCheck.h"

namespace lq::teacher {
namespace {

constexpr char kLb[] = "\n\r";

// The code point of the one character `utf8` holds ("U+221A"). The message
// box shows Windows-1252 only, so the character itself cannot be shown.
std::string Codepunkt(std::string_view utf8) {
  char32_t cp = 0xFFFD;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const size_t n = utf8.size();
  if (n == 1) cp = b(0);
  else if (n == 2) cp = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
  else if (n == 3) cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
  else if (n == 4) cp = (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 | (b(3) & 0x3Fu);
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// "Zeichen Nr. 3 <wo> (Unicode U+221A)".
std::string ZeichenAngabe(const FremdesZeichen& f, const std::string& wo) {
  return "Zeichen Nr. " + std::to_string(f.position) + " " + wo + " (Unicode " + Codepunkt(f.zeichen) + ")";
}

std::string Text(const EinstellungenEntwurf& d, Feld f) {
  switch (f) {
    case Feld::Kennwort1: return d.kennwort1;
    case Feld::Kennwort2: return d.kennwort2;
    case Feld::NamenDatei: return d.namenDatei;
    case Feld::ErlaubteZeit: return d.erlaubteZeit;
    case Feld::StrafZeit: return d.strafZeit;
    case Feld::AnzeigeFalsch: return d.anzeigeFalsch;
  }
  return {};
}

// The caption the teacher sees next to the field (UTF-8).
const char* Beschriftung(Feld f) {
  switch (f) {
    case Feld::Kennwort1: return "Neues Kennwort";
    case Feld::Kennwort2: return "Bestätigtes neues Kennwort";
    case Feld::NamenDatei: return "aus Namen-Datei";
    case Feld::ErlaubteZeit: return "Erlaubte Zeit pro Aufgabe";
    case Feld::StrafZeit: return "Strafzeit bei falschem Ergebnis";
    case Feld::AnzeigeFalsch: return "Anzeigezeit des Falsch-Smilies";
  }
  return "";
}

// A text taken from the draft; only called once ZeichensatzFehler() found
// nothing, so the conversion is exact.
std::string Cp1252(const std::string& utf8) { return Utf8ToCp1252(utf8); }

}  // namespace

EinstellungenEntwurf EntwurfVon(const Einstellungen& e) {
  EinstellungenEntwurf d;
  d.namenDatei = Cp1252ToUtf8(e.NamenDatei);
  d.erlaubteZeit = std::to_string(e.ZeitProAufgabe);
  d.strafZeit = std::to_string(e.Strafzeit);
  d.anzeigeFalsch = std::to_string(e.AnzeigezeitFalsch);
  d.gewinnspiel = e.GewinnspielModus;
  d.einDurchgang = e.EinDurchgang;
  d.tonAn = e.TonAn;
  return d;
}

bool KennwortBestaetigt(const EinstellungenEntwurf& d) { return d.kennwort1 == d.kennwort2; }

std::optional<Zeichenfehler> ZeichensatzFehler(const EinstellungenEntwurf& d) {
  for (Feld f : {Feld::Kennwort1, Feld::Kennwort2, Feld::NamenDatei, Feld::ErlaubteZeit, Feld::StrafZeit,
                 Feld::AnzeigeFalsch}) {
    const auto z = ErstesFremdesZeichen(Text(d, f));
    if (!z) continue;
    const std::string wo = std::string("im Feld \"") + Beschriftung(f) + "\"";
    return Zeichenfehler{f, z->position,
                         W("Fehler: Das " + ZeichenAngabe(*z, wo) +
                           " gibt es im Zeichensatz Windows-1252 nicht; gespeichert würde \"?\".") +
                             kLb + W("Die Einstellungen wurden nicht übernommen. Bitte dieses Zeichen ersetzen!")};
  }
  return std::nullopt;
}

std::optional<std::string> KennwortEingabeFehler(std::string_view getipptUtf8) {
  const auto z = ErstesFremdesZeichen(getipptUtf8);
  if (!z) return std::nullopt;
  return W("Das " + ZeichenAngabe(*z, "des eingegebenen Kennworts") +
           " gibt es im Zeichensatz Windows-1252 nicht, also auch in keinem gespeicherten Kennwort.") +
         kLb + W("Bitte das Kennwort noch einmal eingeben!");
}

Einstellungen AusEntwurf(const Einstellungen& aktuell, const EinstellungenEntwurf& d) {
  // All checks and conversions come first: a draft refused here ends with
  // the copy untouched.
  if (const auto fehler = ZeichensatzFehler(d)) throw Exception(fehler->meldung);
  const int zeit = StrToInt(Cp1252(d.erlaubteZeit));
  const int straf = StrToInt(Cp1252(d.strafZeit));
  const int anzeige = StrToInt(Cp1252(d.anzeigeFalsch));
  Einstellungen neu = aktuell;
  if (KennwortBestaetigt(d) && !d.kennwort1.empty()) neu.Lehrerkennwort = Cp1252(d.kennwort1);
  neu.NamenDatei = Cp1252(d.namenDatei);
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
  return d.kennwort1.empty() && d.kennwort2.empty() && d.namenDatei == Cp1252ToUtf8(gespeichert.NamenDatei) &&
         gleich(d.erlaubteZeit, gespeichert.ZeitProAufgabe) && gleich(d.strafZeit, gespeichert.Strafzeit) &&
         gleich(d.anzeigeFalsch, gespeichert.AnzeigezeitFalsch) && d.gewinnspiel == gespeichert.GewinnspielModus &&
         d.einDurchgang == gespeichert.EinDurchgang && d.tonAn == gespeichert.TonAn;
}

}  // namespace lq::teacher
