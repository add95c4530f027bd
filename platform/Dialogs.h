#pragma once
// Every message box and file dialog of both programs goes through here.
// All texts are Windows-1252 bytes.
#include <optional>
#include <string>

namespace lq::platform {

enum class MsgKind {
  Error,        // title "Fehler", error symbol
  Warning,      // title "Warnung"
  Information,  // title "Information"
  Notice,       // title = application title, no symbol
  General       // the application's general error box for uncaught errors
};

enum class Buttons { Ok, YesNo };  // "OK" or "&Ja" / "&Nein"
enum class Answer { Ok, Yes, No };

struct FileDialogRequest {
  std::string title;
  std::string filter;        // "Aufgabendatei (*.auf)|*.auf|..." pairs of caption and pattern
  std::string defaultExt;    // without dot, e.g. "auf"
  std::string initialDir = ".";
  std::string fileName;      // preset name in the field
  bool mustExist = false;    // open dialogs: the chosen file must exist
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  virtual Answer Message(MsgKind kind, const std::string& text, Buttons buttons = Buttons::Ok) = 0;
  // The chosen path (Windows-1252), or nothing when cancelled. Never changes
  // the current folder.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;

  // Conveniences.
  void Error(const std::string& t) { Message(MsgKind::Error, t); }
  void Warning(const std::string& t) { Message(MsgKind::Warning, t); }
  void Information(const std::string& t) { Message(MsgKind::Information, t); }
  void Notice(const std::string& t) { Message(MsgKind::Notice, t); }
  void General(const std::string& t) { Message(MsgKind::General, t); }
  bool AskYesNo(MsgKind kind, const std::string& t) {
    return Message(kind, t, Buttons::YesNo) == Answer::Yes;
  }
};

// The program's dialogs. Until set, a silent implementation that answers
// "No"/cancel and writes the message to stderr.
Dialogs& dialogs();
// nullptr restores the silent default. The caller keeps ownership.
void setDialogs(Dialogs* d);

}  // namespace lq::platform
