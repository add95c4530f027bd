/*
 * Implements the scripted dialogs: each call takes its answer from the front of a queue and
 * records the call together with that answer. Tests can then check both what was asked and what
 * came back.
 */
#include "platform/fake/ScriptedDialogs.h"

#include "common/Text.h"

namespace lq::platform {

Answer ScriptedDialogs::Message(MsgKind kind, const std::string& text, Buttons buttons) {
  Answer a = Answer::Ok;
  // Only YesNo questions consume the answers queue; OK messages are recorded as Answer::Ok and
  // never count as unexpected.
  if (buttons == Buttons::YesNo) {
    if (answers.empty()) {
      ++unexpected;
      a = Answer::No;
    } else {
      a = answers.front();
      answers.pop_front();
    }
  }
  messages.push_back({kind, text, buttons, a});
  return a;
}

std::optional<std::string> ScriptedDialogs::OpenFile(const FileDialogRequest& request) {
  std::optional<std::string> a;
  if (fileAnswers.empty()) ++unexpected;
  else {
    a = fileAnswers.front();
    fileAnswers.pop_front();
  }
  fileDialogs.push_back({false, request, a});
  return a;
}

std::optional<std::string> ScriptedDialogs::SaveFile(const FileDialogRequest& request) {
  std::optional<std::string> a;
  if (fileAnswers.empty()) ++unexpected;
  else {
    a = fileAnswers.front();
    fileAnswers.pop_front();
  }
  fileDialogs.push_back({true, request, a});
  return a;
}

std::vector<std::string> ScriptedDialogs::TextsUtf8() const {
  std::vector<std::string> r;
  // Recorded texts stay in Windows-1252 and are converted only when they are read out.
  for (const auto& m : messages) r.push_back(Cp1252ToUtf8(m.text));
  return r;
}

std::string ScriptedDialogs::LastUtf8() const {
  return messages.empty() ? std::string() : Cp1252ToUtf8(messages.back().text);
}

}  // namespace lq::platform
