#pragma once
// Whole-file cipher with a password of at most 4 characters and an integer
// key. The byte stream is binding: existing settings files must read back.
#include <cstdint>
#include <optional>
#include <string>

namespace lq {

namespace platform {
class Dialogs;
}

class TCryptFile {
 public:
  // Every notice and the overwrite question go to `dialogs`.
  explicit TCryptFile(platform::Dialogs& dialogs) : dialogs_(dialogs) {}

  std::string Infile;
  std::string Outfile;

  const std::string& Password() const { return password_; }
  // More than 4 characters: notice "Max. length 4 characters", old value kept.
  void SetPassword(const std::string& pw);
  int32_t IntKey() const { return intKey_; }
  // 0 or -1: notice "Value not allowed", old value kept.
  void SetIntKey(int32_t key);

  // Both work on Infile/Outfile as the file cipher protocol describes
  // (in-place mode, overwrite question, "Bad password !"). An Infile that
  // cannot be opened gives a notice and touches no output; in place, Infile
  // is replaced only by a completely written temporary file.
  void Encrypt();
  void Decrypt();

  // In-memory forms of the same byte stream; both set the program generator
  // exactly as the file operations do. DecryptBytes gives nothing when the
  // check word does not match (or the input is shorter than 4 bytes).
  static uint32_t PasswordWord(const std::string& pw);
  static std::string EncryptBytes(const std::string& plain, const std::string& pw, int32_t intKey);
  static std::optional<std::string> DecryptBytes(const std::string& enc, const std::string& pw,
                                                 int32_t intKey);

 private:
  void Run(bool encipher);

  platform::Dialogs& dialogs_;
  std::string password_;
  int32_t intKey_ = 47290615;
};

}  // namespace lq
