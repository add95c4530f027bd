// Choosing a task or results file: the dialog asked for, the extension check
// and, when opening, the check that the file is in the current folder.
#include <gtest/gtest.h>

#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "teacher/DateiWahl.h"
#include "tests/support/TempDir.h"

namespace lq::teacher {
namespace {

using platform::Answer;
using platform::MsgKind;

// The base name is returned only when the extension is all lower or all upper case. On opening,
// the file must also exist in the current folder, whatever folder the dialog answered with; saving
// needs no existing file.
TEST(DateiWahl, ChecksTheChoiceAndReturnsTheBaseName) {
  test::TempDir dir;
  test::TempDir::Write("Bruch.auf", "x");
  test::TempDir::Write("Alt.erg", "x");
  const std::string m3 = "Die Datei-Erweiterung der ausgewählten Datei ist nicht \".auf\"!";
  const std::string r4 = "Die Datei-Erweiterung der ausgewählten Datei ist nicht \".erg\"!";
  const struct {
    Dialog dialog;
    const DateiArt& art;
    // `nullopt` stands for a cancelled dialog.
    std::optional<std::string> pfad;  // the dialog's answer
    // `nullopt` means no file was chosen, whether through cancelling or through a refused choice.
    std::optional<std::string> name;
    std::string meldung;
  } cases[] = {
      {Dialog::Oeffnen, kAufgabenDatei, std::nullopt, std::nullopt, ""},
      {Dialog::Oeffnen, kAufgabenDatei, "Mathe.Auf", std::nullopt, m3},
      {Dialog::Speichern, kAufgabenDatei, "Mathe.aUF", std::nullopt, m3},
      {Dialog::Oeffnen, kAufgabenDatei, "D:\\Andere\\Bruch.auf", "Bruch", ""},
      {Dialog::Oeffnen, kAufgabenDatei, "/usb/Bruch.AUF", "Bruch", ""},
      {Dialog::Oeffnen, kAufgabenDatei, "D:\\Andere\\Fehlt.auf", std::nullopt,
       "Die Datei mit dem Namen \"Fehlt.auf\" kann im aktuellen Verzeichnis\n\rnicht geöffnet werden!"},
      {Dialog::Speichern, kAufgabenDatei, "/anderswo/Neu.AUF", "Neu", ""},  // need not exist
      {Dialog::Oeffnen, kErgebnisDatei, "x.Erg", std::nullopt, r4},
      {Dialog::Oeffnen, kErgebnisDatei, "/a/Alt.erg", "Alt", ""},
      {Dialog::Oeffnen, kErgebnisDatei, "/a/Fehlt.ERG", std::nullopt,
       "Die Datei mit dem Namen \"Fehlt.erg\" kann im aktuellen Verzeichnis\n\rnicht geöffnet werden!"},
      {Dialog::Speichern, kErgebnisDatei, "Gesichert.ERG", "Gesichert", ""},
  };
  for (const auto& c : cases) {
    // A fresh script for each case keeps its messages and dialog log free of earlier cases.
    platform::ScriptedDialogs d;
    d.fileAnswers = {c.pfad};
    const std::string was = c.pfad.value_or("(abgebrochen)");
    EXPECT_EQ(WaehleDatei(d, c.dialog, c.art, "Titel", ""), c.name) << was;
    EXPECT_EQ(d.TextsUtf8(), c.meldung.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.meldung})
        << was;
    for (const auto& m : d.messages) EXPECT_EQ(m.kind, MsgKind::Error) << was;
    // Each call shows exactly one file dialog, a save dialog just for `Speichern`.
    ASSERT_EQ(d.fileDialogs.size(), 1u);
    EXPECT_EQ(d.fileDialogs[0].save, c.dialog == Dialog::Speichern);
  }
}

TEST(DateiWahl, AsksForTheDialogOfTheKind) {
  platform::ScriptedDialogs d;
  // Both dialogs are cancelled; only the requests they were opened with are checked.
  d.fileAnswers = {std::nullopt, std::nullopt};
  WaehleDatei(d, Dialog::Oeffnen, kAufgabenDatei, "vorhandene Aufgaben-Datei öffnen", "Bruch.auf");
  WaehleDatei(d, Dialog::Speichern, kErgebnisDatei, "Umbenennen einer Ergebnis-Datei", "");
  ASSERT_EQ(d.fileDialogs.size(), 2u);
  const auto& o = d.fileDialogs[0].request;
  // The title with "ö" is converted from Cp1252 before comparing, while the plain ASCII title is
  // compared directly.
  EXPECT_EQ(Cp1252ToUtf8(o.title), "vorhandene Aufgaben-Datei öffnen");
  EXPECT_EQ(o.filter, "Aufgabendatei (*.auf)|*.auf");
  EXPECT_EQ(o.defaultExt, "auf");
  // The open dialog starts in the current folder and must pick an existing file, while the save
  // dialog lets a new name through.
  EXPECT_EQ(o.initialDir, ".");
  EXPECT_EQ(o.fileName, "Bruch.auf");
  EXPECT_TRUE(o.mustExist);
  const auto& s = d.fileDialogs[1].request;
  EXPECT_EQ(s.title, "Umbenennen einer Ergebnis-Datei");
  EXPECT_EQ(s.filter, "Ergebnis-Datei (*.erg)|*.erg");
  EXPECT_EQ(s.defaultExt, "erg");
  EXPECT_EQ(s.fileName, "");
  EXPECT_FALSE(s.mustExist);
}

TEST(DateiWahl, OverwriteQuestion) {
  // Yes allows overwriting and No refuses it. Either way exactly one information box with Yes/No
  // buttons asks the question.
  for (Answer a : {Answer::Yes, Answer::No}) {
    platform::ScriptedDialogs d;
    d.answers = {a};
    EXPECT_EQ(UeberschreibenErlaubt(d, "Alt.auf"), a == Answer::Yes);
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_EQ(d.messages[0].kind, MsgKind::Information);
    EXPECT_EQ(d.messages[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(d.TextsUtf8()[0],
              "HINWEIS: Die Datei \"Alt.auf\" existiert bereits.\n\rSoll diese Datei überschrieben werden?");
  }
}

}  // namespace
}  // namespace lq::teacher
