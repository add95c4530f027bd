#pragma once
// A fresh temporary folder that is the current folder for the scope, as the
// programs work on files in the current folder.
#include <string>

namespace lq::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path of a file inside the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Whole-file helpers (binary).
  static void Write(const std::string& file, const std::string& bytes);
  static std::string Read(const std::string& file);

 private:
  std::string path_;
  std::string oldCwd_;
};

// Folder of the source tree (for fixtures): LQ_SOURCE_DIR, else the tree
// this test was built from.
std::string SourceDir();

}  // namespace lq::test
