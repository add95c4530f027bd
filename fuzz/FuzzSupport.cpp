/*
 * Gives each fuzzing process a private working folder, created once and removed at exit through
 * gFolder, plus plain file writing and LF splitting for the inputs.
 */
#include "fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace lq::fuzz {

namespace {
std::string gFolder;
void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}
}  // namespace

void EnterPrivateFolder() {
  static bool entered = false;
  if (entered) return;
  struct stat st;
  // The RAM-backed /dev/shm is used only when it exists as a directory.
  std::string base = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) ? "/dev/shm" : "/tmp";
  std::string templ = base + "/lq-fuzz-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  // mkdtemp rewrites the XXXXXX in place, hence the writable, NUL-terminated copy; either failure
  // aborts.
  if (!::mkdtemp(buf.data()) || ::chdir(buf.data()) != 0) {
    std::perror("lq fuzz: private folder");
    std::abort();
  }
  entered = true;
  gFolder = buf.data();
  std::atexit(RemoveFolder);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) {
    std::perror(name.c_str());
    std::abort();
  }
  // Empty bytes skip fwrite but still leave an empty, truncated file.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t lf = bytes.find('\n', pos);
    if (lf == std::string_view::npos) lf = bytes.size();
    lines.emplace_back(bytes.substr(pos, lf - pos));
    // Once no LF remains, lf equals the size, so the loop ends after the last piece.
    pos = lf + 1;
  }
  return lines;
}

}  // namespace lq::fuzz
