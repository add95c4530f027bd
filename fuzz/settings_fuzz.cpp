// Settings file: the bytes are read as an enciphered Lernquelle.ini (file
// cipher, then the record parser, then both programs' ReadIni) and as a plain
// 314-byte record (parsed, and enciphered into Lernquelle.ini to reach the
// readers past the check word).
//
// Properties: nothing but EConvertError escapes; a record that parses builds
// back into one that parses to the same settings; settings that were read
// survive WriteIni followed by ReadIni; a failed read leaves the settings as
// they were; the file is never changed by reading it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/CryptFile.h"
#include "common/Errors.h"
#include "common/SafeFile.h"
#include "common/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {

using lq::Einstellungen;
using lq::fuzz::Check;

Einstellungen Marker() {
  Einstellungen e;
  e.Lehrerkennwort = "unchanged";
  e.ZeitProAufgabe = 4711;
  return e;
}

void CheckRecord(const std::string& record) {
  Einstellungen e = Marker();
  int check = -1;
  try {
    check = lq::ParseSettingsRecord(record, e);
  } catch (const lq::EConvertError&) {
    Check(e == Marker(), "failed parse changed the settings");
    return;
  }
  Check(check >= 0 && check <= 2, "parse result");
  if (check != 0) {
    Check(e == Marker(), "refused record changed the settings");
    return;
  }
  const std::string rebuilt = lq::BuildSettingsRecord(e);
  Check(rebuilt.size() == static_cast<size_t>(lq::kSettingsRecordSize), "record size");
  Einstellungen again;
  Check(lq::ParseSettingsRecord(rebuilt, again) == 0 && again == e, "settings changed through the record");
}

// Both programs read the current Lernquelle.ini.
void ReadBoth(const std::string& fileBytes) {
  auto& fake = lq::fuzz::Platform();
  for (int who = 0; who < 2; ++who) {
    Einstellungen e = Marker();
    bool ok = false;
    try {
      ok = who == 0 ? lq::ReadIniTeacher(e, fake.dialogs) : lq::ReadIniStudent(e, fake.dialogs, fake.clock);
    } catch (const lq::EConvertError&) {
      Check(e == Marker(), "failed read changed the settings");
      continue;
    }
    const auto now = lq::ReadWholeFile(lq::kSettingsFileName);
    Check(now && *now == fileBytes, "reading changed Lernquelle.ini");
    if (!ok) {
      Check(e == Marker(), "failed read changed the settings");
      continue;
    }
    // What was read is written and read back unchanged.
    Check(lq::WriteIni(e, fake.dialogs), "WriteIni failed");
    Einstellungen back;
    Check(lq::ReadIniTeacher(back, fake.dialogs) && back == e, "settings changed through WriteIni and ReadIni");
    lq::fuzz::WriteFile(lq::kSettingsFileName, fileBytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lq::fuzz::EnterPrivateFolder();
  lq::fuzz::BeginInput();
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // As the enciphered file.
  const std::optional<std::string> plain =
      lq::TCryptFile::DecryptBytes(bytes, lq::kSettingsPassword, lq::kSettingsIntKey);
  if (plain) {
    Check(plain->size() == size - 4, "deciphered length");
    Check(lq::TCryptFile::EncryptBytes(*plain, lq::kSettingsPassword, lq::kSettingsIntKey) == bytes,
          "file cipher round trip");
    CheckRecord(*plain);
  }
  lq::fuzz::WriteFile(lq::kSettingsFileName, bytes);
  ReadBoth(bytes);

  // As the plain record.
  CheckRecord(bytes);
  const std::string enc = lq::TCryptFile::EncryptBytes(bytes, lq::kSettingsPassword, lq::kSettingsIntKey);
  lq::fuzz::WriteFile(lq::kSettingsFileName, enc);
  ReadBoth(enc);
  return 0;
}
