// WAV playback: which names are handed to the platform, and the real Qt
// player staying quick and silent on a machine without sound.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/fake/ScriptedDialogs.h"
#include "platform/qt/QtPlatform.h"
#include "tests/support/TempDir.h"
#include "widgets/PlayWav.h"

namespace lq {
namespace {

// A short 8 kHz, 16-bit mono PCM tone.
std::string ToneWav(int milliseconds) {
  const uint32_t rate = 8000;
  const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
  std::string data;
  for (uint32_t i = 0; i < samples; ++i) {
    const auto v = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    data += static_cast<char>(v & 0xff);
    data += static_cast<char>((v >> 8) & 0xff);
  }
  auto u32 = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; };
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
         u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

TEST(PlayWav, HandsOnlyWavNamesToThePlatform) {
  platform::FakePlatform fake;
  const std::string long250 = std::string(246, 'a') + ".wav";
  const std::string long251 = std::string(247, 'a') + ".wav";
  const std::pair<std::string, bool> cases[] = {
      {"R1.WAV", true},        {".\\E1.WAV", true},    {"r1.wav", true},   {"Klang.Wav", true},
      {"a.b.wav", true},       {long250, true},        {long251, false},   {"Musik.mp3", false},
      {"R1", false},           {"", false},            {"R1.WAV.txt", false}, {".wav.d\\R1", false},
      {"R1.WAVE", false},      {"R1.", false},
  };
  for (const auto& [name, played] : cases) {
    fake.sound.played.clear();
    TPlayWav player;
    player.Play(name);
    EXPECT_EQ(TPlayWav::Playable(name), played) << name;
    if (played) {
      ASSERT_EQ(fake.sound.played.size(), 1u) << name;
      EXPECT_EQ(fake.sound.played[0], name);  // passed on unchanged
    } else {
      EXPECT_TRUE(fake.sound.played.empty()) << name;
    }
  }
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST(PlayWav, PlatformFailureStaysSilent) {
  platform::FakePlatform fake;
  fake.sound.result = false;  // missing file, no device, ...
  QObject owner;
  auto* player = new TPlayWav(&owner);  // owned by the window
  player->Play(".\\F1.WAV");
  player->Play(".\\F2.WAV");
  EXPECT_EQ(fake.sound.played.size(), 2u);
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

QStringList gConsole;
void Capture(QtMsgType, const QMessageLogContext&, const QString& msg) { gConsole << msg; }

// The Qt player with a real file: it returns at once, reports failure when
// there is nothing to play on, and prints nothing.
TEST(PlayWav, QtPlayerIsQuickAndSilent) {
  const QtMessageHandler before = qInstallMessageHandler(Capture);
  {
    test::TempDir dir;
    test::TempDir::Write("Ton.wav", ToneWav(300));
    test::TempDir::Write("Kaputt.wav", "this is not a wave file");
    test::TempDir::Write("Leer.wav", "");
    platform::ScriptedDialogs dialogs;
    platform::setDialogs(&dialogs);
    platform::QtSound sound;
    platform::setSound(&sound);

    TPlayWav player;
    QElapsedTimer timer;
    for (const char* name : {"Ton.wav", "./Ton.wav", ".\\Ton.wav", "Ton.wav", "Kaputt.wav", "Leer.wav",
                             "Fehlt.wav", "Ton.mp3"}) {
      timer.start();
      player.Play(name);
      // Generous: only a player that waits for the sound or hangs on the
      // device would take this long.
      EXPECT_LT(timer.elapsed(), 2000) << name;
    }
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    EXPECT_FALSE(sound.PlayAsync("Fehlt.wav"));
    EXPECT_FALSE(sound.PlayAsync("Kaputt.wav"));
    EXPECT_FALSE(sound.PlayAsync("Leer.wav"));
    EXPECT_FALSE(sound.PlayAsync("."));  // a folder
    if (QMediaDevices::audioOutputs().isEmpty()) {
      EXPECT_FALSE(sound.PlayAsync("Ton.wav"));
      EXPECT_FALSE(sound.PlayAsync(".\\Ton.wav"));
    }
    sound.Stop();
    EXPECT_TRUE(dialogs.messages.empty());
    platform::setSound(nullptr);
    platform::setDialogs(nullptr);
  }
  qInstallMessageHandler(before);
  EXPECT_TRUE(gConsole.isEmpty()) << gConsole.join('\n').toStdString();
}

}  // namespace
}  // namespace lq
