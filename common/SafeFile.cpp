#include "common/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/Errors.h"
#include "common/Text.h"

namespace lq {

std::string OsPath(const std::string& name) {
  for (unsigned char c : name)
    if (c >= 0x80) return Cp1252ToUtf8(name);
  return name;
}

std::string DirectoryPart(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::string FileNamePart(const std::string& path) {
  auto p = path.find_last_of('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

namespace {

// A file that is marked read-only keeps its contents: a write through a
// temporary file and a rename would get past the protection that a direct
// write respects. No write bit counts even for root, as the read-only
// attribute does on Windows.
bool WriteProtected(const std::string& osPath) {
  struct stat st;
  if (::stat(osPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, osPath.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

namespace {

// A program killed while saving leaves its temporary file behind. Remove
// such leftovers once they are clearly abandoned; a live save never takes
// anywhere near this long.
constexpr time_t kAbandonedAfterSeconds = 600;

void RemoveAbandonedTemporaries(const std::string& dirPart) {
  const std::string dir = dirPart.empty() ? "." : dirPart;
  DIR* d = ::opendir(OsPath(dir).c_str());
  if (!d) return;
  const time_t now = ::time(nullptr);
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind(".~lq", 0) != 0 || name.size() < 8 || name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    const std::string full = OsPath(dir) + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kAbandonedAfterSeconds)
      ::unlink(full.c_str());
  }
  ::closedir(d);
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  RemoveAbandonedTemporaries(DirectoryPart(path));
  if (WriteProtected(OsPath(path))) throw EInOutError(MsgCannotCreate(path));
  // Unique name per process and call, so two programs saving at once never
  // share a temporary file.
  static unsigned counter = 0;
  const std::string tmp = DirectoryPart(path) + ".~lq" + std::to_string(getpid()) + "_" +
                          std::to_string(++counter) + ".tmp";
  int fd = ::open(OsPath(tmp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw EInOutError(MsgCannotCreate(path));
  bool ok = true;
  // The new file keeps the old one's permissions (a shared, group-writable
  // results file must stay writable for the other students).
  struct stat old;
  if (::stat(OsPath(path).c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) ok = false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(OsPath(tmp).c_str(), OsPath(path).c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(OsPath(tmp).c_str());
    throw EInOutError(MsgCannotCreate(path));
  }
  // Make the rename itself durable.
  const std::string dir = DirectoryPart(path).empty() ? "." : DirectoryPart(path);
  int dfd = ::open(OsPath(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(OsPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

bool CreateExclusive(const std::string& path) {
  int fd = ::open(OsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path) { return ::unlink(OsPath(path).c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  const std::string f = OsPath(from), t = OsPath(to);
  struct stat st;
  if (::lstat(t.c_str(), &st) == 0) return false;
  // link + unlink refuses an existing target atomically where the file
  // system allows hard links; fall back to rename otherwise.
  if (::link(f.c_str(), t.c_str()) == 0) {
    ::unlink(f.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  return std::rename(f.c_str(), t.c_str()) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return std::rename(OsPath(from).c_str(), OsPath(to).c_str()) == 0;
}

}  // namespace lq
