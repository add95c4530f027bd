#pragma once
// Choosing a task or results file in a file dialog. Every file lives in the
// current folder, so a choice comes back as a base name; a path with another
// extension, or (when opening) a name whose file is not in the current
// folder, is refused with the teacher program's message.
#include <optional>
#include <string>

#include "platform/Dialogs.h"

namespace lq::teacher {

// A kind of file the teacher picks: its two accepted extensions and the
// dialog's filter.
struct DateiArt {
  const char* endung;       // ".auf"
  const char* endungGross;  // ".AUF"
  const char* filter;       // "Aufgabendatei (*.auf)|*.auf"
};
inline constexpr DateiArt kAufgabenDatei{".auf", ".AUF", "Aufgabendatei (*.auf)|*.auf"};
inline constexpr DateiArt kErgebnisDatei{".erg", ".ERG", "Ergebnis-Datei (*.erg)|*.erg"};

enum class Dialog { Oeffnen, Speichern };

// A file dialog starting in ".", with the title (UTF-8 in the source), the
// filter, the default extension without dot and the preset name.
platform::FileDialogRequest DateiDialog(const char* titelUtf8, const char* filter, const char* endungOhnePunkt,
                                        const std::string& vorgabe, bool mussExistieren);

// Shows the open or save dialog for `art`, then checks the chosen path: its
// last four characters must be exactly art.endung or art.endungGross, and
// when opening, base name + art.endung must exist in the current folder.
// Returns the base name; nothing when the dialog was cancelled or the choice
// refused (the refusal has been shown).
std::optional<std::string> WaehleDatei(platform::Dialogs& d, Dialog dialog, const DateiArt& art,
                                       const char* titelUtf8, const std::string& vorgabe);

// Asks whether the existing file `datei` may be overwritten ("HINWEIS: Die
// Datei ... existiert bereits."); true on "Ja".
bool UeberschreibenErlaubt(platform::Dialogs& d, const std::string& datei);

}  // namespace lq::teacher
