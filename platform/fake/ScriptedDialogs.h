#pragma once
// Test double: records every message and file dialog, answers questions and
// file dialogs from queues. An unscripted question is answered "No" and an
// unscripted file dialog is cancelled, and both are counted as unexpected.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Sound.h"

namespace lq::platform {

struct RecordedMessage {
  MsgKind kind;
  std::string text;  // Windows-1252
  Buttons buttons;
  Answer answer;
};

struct RecordedFileDialog {
  bool save;
  FileDialogRequest request;
  std::optional<std::string> answer;
};

class ScriptedDialogs : public Dialogs {
 public:
  std::vector<RecordedMessage> messages;
  std::vector<RecordedFileDialog> fileDialogs;
  std::deque<Answer> answers;                        // for YesNo questions
  std::deque<std::optional<std::string>> fileAnswers; // for file dialogs
  int unexpected = 0;

  Answer Message(MsgKind kind, const std::string& text, Buttons buttons = Buttons::Ok) override;
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;

  // Texts of all messages, in UTF-8 for readable test failures.
  std::vector<std::string> TextsUtf8() const;
  // The last message's text in UTF-8 ("" when none).
  std::string LastUtf8() const;
  void Clear() { messages.clear(); fileDialogs.clear(); }
};

// Test double for time: ticks and time of day move only when told to.
// Sleep(ms) advances the ticks by ms; ProcessEvents calls an optional hook.
class ManualClock : public Clock {
 public:
  TimeOfDay now{12, 0, 0, 0};
  uint32_t ticks = 1000;
  uint32_t sleptMs = 0;
  int processEventsCalls = 0;
  // Advance ticks by this much on every TickCount() call (0 = frozen), so
  // loops that wait for time to pass terminate.
  uint32_t autoAdvance = 0;

  TimeOfDay TimeOfDayUtc() override { return now; }
  uint32_t TickCount() override {
    uint32_t t = ticks;
    ticks += autoAdvance;
    return t;
  }
  void Sleep(uint32_t ms) override {
    ticks += ms;
    sleptMs += ms;
  }
  void ProcessEvents() override { ++processEventsCalls; }
};

class RecordingSound : public Sound {
 public:
  std::vector<std::string> played;
  int stops = 0;
  bool result = true;
  bool PlayAsync(const std::string& path) override {
    played.push_back(path);
    return result;
  }
  void Stop() override { ++stops; }
};

// Installs the three doubles as the program's platform for one scope.
class FakePlatform {
 public:
  ScriptedDialogs dialogs;
  ManualClock clock;
  RecordingSound sound;
  FakePlatform() {
    setDialogs(&dialogs);
    setClock(&clock);
    setSound(&sound);
  }
  ~FakePlatform() {
    setDialogs(nullptr);
    setClock(nullptr);
    setSound(nullptr);
  }
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;
};

}  // namespace lq::platform
