#include "common/GridFile.h"

#include <sys/stat.h>

#include <cstring>

#include "common/Rng.h"
#include "common/SafeFile.h"
#include "common/StringCipher.h"
#include "common/Texte.h"

namespace lq::gridfile {
namespace {

constexpr std::string_view kHeaderLines[4] = {
    "encrypted StringGrid - do not change data!!! (Tilko Marrwede)", "1", "0", "0"};

// A line ends at LF, a CR before it is dropped, and a last line without
// line end still counts.
class LineReader {
 public:
  explicit LineReader(std::string_view data) : data_(data) {}
  bool Eof() const { return pos_ >= data_.size(); }
  size_t Position() const { return pos_; }
  void Skip(size_t n) { pos_ += n; }
  std::string_view Next() {
    const size_t lf = data_.find('\n', pos_);
    const size_t end = lf == std::string_view::npos ? data_.size() : lf;
    std::string_view line = data_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = lf == std::string_view::npos ? data_.size() : lf + 1;
    return line;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

bool SomethingNamed(const std::string& name) {
  struct stat st;
  return ::stat(OsPath(name).c_str(), &st) == 0;
}

}  // namespace

std::string Write(const std::vector<std::string>& cells, bool encrypted, uint32_t seed) {
  Rng rng;
  rng.state = seed;
  const auto firstByte = static_cast<uint8_t>(rng.Draw(256));
  constexpr std::string_view eol = texte::kZeilenende;
  size_t size = 0;
  for (auto h : kHeaderLines) size += h.size() + eol.size();
  for (const auto& c : cells) size += (encrypted && !c.empty() ? 2 + 2 * c.size() : c.size()) + eol.size();
  // Sized once and filled through a pointer: a results table has some ten
  // thousand cells of a few characters each.
  std::string out(size, '\0');
  char* p = out.data();
  auto put = [&p](std::string_view t) {
    std::memcpy(p, t.data(), t.size());
    p += t.size();
  };
  for (auto h : kHeaderLines) {
    put(h);
    put(eol);
  }
  for (const auto& c : cells) {
    if (encrypted && !c.empty()) p = TStringCipher::EncryptTo(p, c, kKey, firstByte);
    else put(c);
    put(eol);
  }
  return out;
}

void Read(std::string_view bytes, std::vector<std::string>& cells, bool encrypted) {
  LineReader in(bytes);
  for (int i = 0; i < 4; ++i) {
    if (in.Eof()) throw EInvalidFile("Invalid file. Program cannot read data");
    in.Next();
  }
  // Cells are short: deciphered on the stack and copied into the cell, which
  // keeps its text when its line is no cipher text. A table has some ten
  // thousand of them, so the usual line is taken in one pass.
  const char* const end = bytes.data() + bytes.size();
  char small[256];
  std::string large;
  for (auto& cell : cells) {
    if (in.Eof()) return;  // the remaining cells keep their texts
    if (encrypted) {
      const char* p = bytes.data() + in.Position();
      size_t n = 0;
      if (const char* next = TStringCipher::DecryptLine(p, end, kKey, small, sizeof small, n)) {
        // A table loaded again mostly holds the texts it had.
        if (cell.size() == n) std::memcpy(cell.data(), small, n);
        else cell.assign(small, n);
        in.Skip(static_cast<size_t>(next - p));
        continue;
      }
    }
    const std::string_view line = in.Next();
    if (encrypted && !line.empty()) {
      const size_t n = TStringCipher::DecryptedSize(line.size());
      char* dst = small;
      if (n > sizeof small) {
        large.resize(n);
        dst = large.data();
      }
      TStringCipher::DecryptTo(dst, line, kKey);  // a bad line propagates
      cell.assign(dst, n);
    } else {
      cell.assign(line);
    }
  }
  if (!in.Eof()) throw ETooSmallGrid("Grid too small. Could not load all data");
}

std::string Load(const std::string& name) {
  const std::string cannotRead = "Datei " + name + " kann nicht gelesen werden";
  // A pipe or a folder would block the read or fail with a library text.
  if (KindOf(name) == FileKind::Other) throw EInOutError(MsgNotRegular(name));
  if (!FileExists(name)) throw EInOutError(SomethingNamed(name) ? cannotRead : MsgFileNotFound());
  std::optional<std::string> bytes = ReadWholeFile(name);
  if (!bytes) throw EInOutError(cannotRead);
  return std::move(*bytes);
}

}  // namespace lq::gridfile
