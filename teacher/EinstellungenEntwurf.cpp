/*
 * Moves the settings page's fields between stored settings and a UTF-8 draft. EntwurfVon fills a
 * draft from the settings. ZeichensatzFehler scans the six text fields in page order for the first
 * character Windows-1252 cannot hold and builds a refusal from the field's caption. AusEntwurf
 * runs that check and parses the three times before copying anything. WieGespeichert compares a
 * draft with the stored values to tell whether anything was edited.
 */
#include "teacher/EinstellungenEntwurf.h"

#include <cstdio>

#include "common/Errors.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "student/TaskLineCheck.h"

namespace lq::teacher {
namespace {

constexpr const char* kLb = texte::kZeilenumbruch;

// "Zeichen Nr. 3 <wo> (Unicode U+221A)".
std::string ZeichenAngabe(const FremdesZeichen& f, const std::string& wo) {
  return "Zeichen Nr. " + std::to_string(f.position) + " " + wo + " (Unicode " + UnicodeName(f.zeichen) + ")";
}

// Looks up a field's text by its enum, so the check can loop over the fields.
std::string Text(const EinstellungenEntwurf& d, Feld f) {
  switch (f) {
    case Feld::Kennwort1: return d.kennwort1;
    case Feld::Kennwort2: return d.kennwort2;
    case Feld::NamenDatei: return d.namenDatei;
    case Feld::ErlaubteZeit: return d.erlaubteZeit;
    case Feld::StrafZeit: return d.strafZeit;
    case Feld::AnzeigeFalsch: return d.anzeigeFalsch;
  }
  // This line is reached only for a value outside the enum.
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

// The password fields stay empty, so the stored password never appears in the draft. The times
// become decimal text, and NamenDatei becomes UTF-8 so that it compares with what the field holds.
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
  // Fields are checked in page order and the first bad character wins, so a bad password field is
  // reported before a bad file name.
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
  // The password is replaced only when both fields agree and are non-empty; otherwise the old one
  // stays.
  if (KennwortBestaetigt(d) && !d.kennwort1.empty()) neu.Lehrerkennwort = Cp1252(d.kennwort1);
  // Every field not set here, such as AufgabenName, keeps its value from the copy of `aktuell`.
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
  // A time text counts as unchanged only when it parses as a whole number equal to the stored one;
  // a text such as "abc" counts as an edit.
  auto gleich = [](const std::string& text, int wert) {
    int v = 0;
    return TryStrToInt(text, v) && v == wert;
  };
  // Any text in a password field counts as an edit, even one equal to the stored password.
  return d.kennwort1.empty() && d.kennwort2.empty() && d.namenDatei == Cp1252ToUtf8(gespeichert.NamenDatei) &&
         gleich(d.erlaubteZeit, gespeichert.ZeitProAufgabe) && gleich(d.strafZeit, gespeichert.Strafzeit) &&
         gleich(d.anzeigeFalsch, gespeichert.AnzeigezeitFalsch) && d.gewinnspiel == gespeichert.GewinnspielModus &&
         d.einDurchgang == gespeichert.EinDurchgang && d.tonAn == gespeichert.TonAn;
}

}  // namespace lq::teacher
