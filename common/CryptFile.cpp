#include "common/CryptFile.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "common/Errors.h"
#include "common/Rng.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Dialogs.h"

namespace lq {
namespace {

constexpr size_t kBlockSize = 16384;
constexpr const char* kInPlaceName = "___.~--";

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void PutWord(std::string& out, uint32_t w) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((w >> (8 * i)) & 0xFF);
}

uint32_t GetWord(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint32_t CheckWord(uint32_t pw, int32_t intKey) { return pw + static_cast<uint32_t>(intKey); }

// Adds (encipher) or subtracts (decipher) one draw of 0..9 per byte; the
// generator runs on from call to call, so blocks chain seamlessly.
void Transform(unsigned char* data, size_t n, bool encipher) {
  Rng& rng = ProgramRng();
  for (size_t i = 0; i < n; ++i) {
    const auto r = static_cast<unsigned char>(rng.Draw(10));
    data[i] = encipher ? static_cast<unsigned char>(data[i] + r) : static_cast<unsigned char>(data[i] - r);
  }
}

std::string CannotRead(const std::string& file) {
  return W("Fehler: Die Datei \"") + file + W("\" kann nicht gelesen werden!");
}

}  // namespace

void TCryptFile::SetPassword(const std::string& pw) {
  if (pw.size() > 4) {
    dialogs_.Notice("Max. length 4 characters");
    return;
  }
  password_ = pw;
}

void TCryptFile::SetIntKey(int32_t key) {
  if (key == 0 || key == -1) {
    dialogs_.Notice("Value not allowed");
    return;
  }
  intKey_ = key;
}

uint32_t TCryptFile::PasswordWord(const std::string& pw) {
  unsigned char b[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < pw.size() && i < 4; ++i) b[i] = static_cast<unsigned char>(pw[i]);
  return GetWord(b);
}

std::string TCryptFile::EncryptBytes(const std::string& plain, const std::string& pw, int32_t intKey) {
  const uint32_t w = PasswordWord(pw);
  ProgramRng().state = w;
  std::string out;
  out.reserve(plain.size() + 4);
  PutWord(out, CheckWord(w, intKey));
  out += plain;
  Transform(reinterpret_cast<unsigned char*>(out.data()) + 4, plain.size(), true);
  return out;
}

std::optional<std::string> TCryptFile::DecryptBytes(const std::string& enc, const std::string& pw,
                                                    int32_t intKey) {
  const uint32_t w = PasswordWord(pw);
  ProgramRng().state = w;
  if (enc.size() < 4) return std::nullopt;
  const uint32_t c = GetWord(reinterpret_cast<const unsigned char*>(enc.data()));
  if (c - static_cast<uint32_t>(intKey) != w) return std::nullopt;
  std::string plain = enc.substr(4);
  Transform(reinterpret_cast<unsigned char*>(plain.data()), plain.size(), false);
  return plain;
}

void TCryptFile::Encrypt() { Run(true); }
void TCryptFile::Decrypt() { Run(false); }

void TCryptFile::Run(bool encipher) {
  // Preparing the output: in place means working through a temporary file
  // in the same folder, which then replaces Infile.
  const bool inPlace = Infile == Outfile;
  if (inPlace) {
    Outfile = DirectoryPart(Outfile) + kInPlaceName;
  } else if (FileExists(Outfile)) {
    const std::string q = "The target file : " + FileNamePart(Outfile) + "\r" + "already exists." + "\r" +
                          "Any data will be lost." + "\r\r" + "Proceed ?";
    if (!dialogs_.AskYesNo(platform::MsgKind::Warning, q)) return;
  }

  // The input is opened before the output is created: an input that cannot
  // be read must not leave behind an output that looks like a result.
  File in(std::fopen(OsPath(Infile).c_str(), "rb"));
  if (!in) {
    dialogs_.Notice(CannotRead(Infile));
    return;
  }
  File out(std::fopen(OsPath(Outfile).c_str(), "wb"));
  if (!out) {
    dialogs_.Notice(MsgCannotCreate(Outfile));
    return;
  }

  std::vector<unsigned char> buffer(kBlockSize);
  const uint32_t w = PasswordWord(password_);
  ProgramRng().state = w;
  bool complete = true;

  if (encipher) {
    std::string head;
    PutWord(head, CheckWord(w, intKey_));
    if (std::fwrite(head.data(), 1, 4, out.get()) != 4) complete = false;
  } else {
    // A file shorter than the check word cannot be ours: treated as a wrong
    // password, never read past its end.
    unsigned char head[4];
    const size_t got = std::fread(head, 1, 4, in.get());
    if (got != 4 || GetWord(head) - static_cast<uint32_t>(intKey_) != w) {
      in.reset();
      out.reset();
      if (inPlace) DeleteFile(Outfile);
      dialogs_.Notice("Bad password !");
      return;
    }
  }

  while (complete) {
    const size_t n = std::fread(buffer.data(), 1, kBlockSize, in.get());
    if (n == 0) {
      if (std::ferror(in.get())) complete = false;
      break;
    }
    Transform(buffer.data(), n, encipher);
    if (std::fwrite(buffer.data(), 1, n, out.get()) != n) complete = false;
  }
  in.reset();
  if (std::fclose(out.release()) != 0) complete = false;

  if (!complete) {
    // In place, a half-written temporary file must never replace Infile.
    if (inPlace) DeleteFile(Outfile);
    dialogs_.Notice(W("Fehler beim Schreiben der Datei \"") + Outfile + W("\"!"));
    return;
  }
  // One rename over Infile, so there is no moment without the file.
  if (inPlace && !ReplaceFile(Outfile, Infile)) {
    DeleteFile(Outfile);
    dialogs_.Notice(W("Fehler beim Umbenennen von \"") + Outfile + W("\" nach \"") + Infile + W("\"!"));
  }
}

}  // namespace lq
