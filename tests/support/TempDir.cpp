/*
 * Creates a uniquely named folder under the system temporary directory and makes it the working
 * directory while the object lives. The destructor returns to the previous folder and deletes the
 * whole tree, and two static helpers write and read whole files in binary.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lq::test {

TempDir::TempDir() {
  char buf[4096];
  // If getcwd fails, oldCwd_ stays empty and the destructor leaves the working directory where it
  // is.
  if (getcwd(buf, sizeof buf)) oldCwd_ = buf;
  std::string tmpl = (std::filesystem::temp_directory_path() / "lqtest_XXXXXX").string();
  // mkdtemp replaces the six X characters in place inside the string's buffer, so tmpl holds the
  // created path afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TempDir::~TempDir() {
  if (!oldCwd_.empty()) (void)chdir(oldCwd_.c_str());
  std::error_code ec;
  // Make read-only leftovers of a test removable.
  for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  // Errors go into ec, so the destructor never throws.
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string SourceDir() {
  const char* s = std::getenv("LQ_SOURCE_DIR");
  return s ? s : LQ_SOURCE_DIR_DEFAULT;
}

}  // namespace lq::test
