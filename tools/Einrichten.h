#pragma once
// LernquelleEinrichten: prepares a class folder from the command line. It
// writes the settings file (and on request a sample names file and task
// file) and shows the settings of a folder. The logic lives here so tests
// can run it in-process; main() only passes the arguments on.
#include <iosfwd>
#include <string>
#include <vector>

#include "common/Settings.h"
#include "platform/Dialogs.h"
#include "tools/Klassenordner.h"

namespace lq::tools {

// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitFehler = 1;     // settings file missing, damaged or not writable
constexpr int kExitUngueltig = 2;  // refused command line; nothing was written

// Help text (UTF-8).
std::string Hilfetext();

// Message boxes of the tool: every message is written to a stream as UTF-8,
// one per line; questions are answered "No".
class StreamDialogs : public platform::Dialogs {
 public:
  explicit StreamDialogs(std::ostream& out) : out_(out) {}
  platform::Answer Message(platform::MsgKind kind, const std::string& text,
                           platform::Buttons buttons) override;
  std::optional<std::string> OpenFile(const platform::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(const platform::FileDialogRequest&) override { return std::nullopt; }

 private:
  std::ostream& out_;
};

// Runs the tool with the arguments after the program name (UTF-8). Normal
// output goes to `out`, messages to `err`, both UTF-8. The current folder is the same after
// the call as before. Returns the exit code.
int Einrichten(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lq::tools
