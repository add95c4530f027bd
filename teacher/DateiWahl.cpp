/*
 * Turns a file-dialog choice into a base name in the current folder. WaehleDatei shows the open or
 * save dialog built by DateiDialog, then checks the extension and, when opening, that the file
 * exists in the current folder, showing an error otherwise. UeberschreibenErlaubt asks before a
 * save replaces a file.
 */
#include "teacher/DateiWahl.h"

#include "common/SafeFile.h"
#include "common/Text.h"
#include "common/Texte.h"
#include "teacher/FileNames.h"

namespace lq::teacher {
using texte::kZeilenumbruch;
using texte::Quoted;

platform::FileDialogRequest DateiDialog(const char* titelUtf8, const char* filter, const char* endungOhnePunkt,
                                        const std::string& vorgabe, bool mussExistieren) {
  platform::FileDialogRequest r;
  r.title = W(titelUtf8);
  r.filter = filter;
  r.defaultExt = endungOhnePunkt;
  r.initialDir = ".";
  r.fileName = vorgabe;
  // Only the open dialog insists that the file exists; a save may name a new one.
  r.mustExist = mussExistieren;
  return r;
}

std::optional<std::string> WaehleDatei(platform::Dialogs& d, Dialog dialog, const DateiArt& art,
                                       const char* titelUtf8, const std::string& vorgabe) {
  const bool oeffnen = dialog == Dialog::Oeffnen;
  // art.endung + 1 skips the dot, so ".auf" becomes the default extension "auf".
  const auto request = DateiDialog(titelUtf8, art.filter, art.endung + 1, vorgabe, oeffnen);
  const auto pfad = oeffnen ? d.OpenFile(request) : d.SaveFile(request);
  if (!pfad) return std::nullopt;
  if (!HasExtension(*pfad, art.endung, art.endungGross)) {
    d.Error(W("Die Datei-Erweiterung der ausgewählten Datei ist nicht ") + Quoted(art.endung) + "!");
    return std::nullopt;
  }
  std::string name = Basisname(*pfad);
  // The dialog may have been in another folder; only the current one counts.
  if (oeffnen && !FileExists(name + art.endung)) {
    d.Error("Die Datei mit dem Namen " + Quoted(name + art.endung) + " kann im aktuellen Verzeichnis" + kZeilenumbruch +
            W("nicht geöffnet werden!"));
    return std::nullopt;
  }
  return name;
}

bool UeberschreibenErlaubt(platform::Dialogs& d, const std::string& datei) {
  return d.AskYesNo(platform::MsgKind::Information, "HINWEIS: Die Datei " + Quoted(datei) + " existiert bereits." +
                                                        kZeilenumbruch + W("Soll diese Datei überschrieben werden?"));
}

}  // namespace lq::teacher
