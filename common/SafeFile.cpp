#include "common/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <ctime>
#include <cstdio>
#include <cstring>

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
bool WriteProtected(const std::string& osPath, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, osPath.c_str(), W_OK, AT_EACCESS) != 0;
}

}  // namespace

namespace {

// A program killed while saving leaves its temporary file behind. Remove
// such leftovers once they are clearly abandoned; a live save never takes
// anywhere near this long. Their age is measured against `shareNow` (the
// time of a file just created in that folder), never against this PC's
// clock.
constexpr long long kAbandonedAfterSeconds = 600;

void RemoveAbandonedTemporaries(const std::string& dirPart, long long shareNow) {
  const std::string dir = dirPart.empty() ? "." : dirPart;
  DIR* d = ::opendir(OsPath(dir).c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.rfind(".~lq", 0) != 0 || name.size() < 8 || name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    const std::string full = OsPath(dir) + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && shareNow - st.st_mtime > kAbandonedAfterSeconds)
      ::unlink(full.c_str());
  }
  ::closedir(d);
}

bool WriteAllTo(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string HostPart() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == 0) std::snprintf(host, sizeof host, "pc");
  std::string out;
  for (const char* p = host; *p && out.size() < 32; ++p) {
    const char c = *p;
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    out += ok ? c : '-';
  }
  return out;
}

// Creates a temporary file next to `path` under a fresh unique name; a name
// that is taken (however unlikely) is replaced by another one.
int CreateTemporary(const std::string& path, std::string& tmp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    tmp = DirectoryPart(path) + ".~lq" + UniqueNamePart() + ".tmp";
    const int fd = ::open(OsPath(tmp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

uint64_t RandomBits() {
  uint64_t v = 0;
  if (::getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v)) return v;
  std::random_device rd;
  return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

std::string UniqueNamePart() {
  static const std::string host = HostPart();
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char buf[64];
  std::snprintf(buf, sizeof buf, "_%ld_%016llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(RandomBits() ^ static_cast<uint64_t>(now)));
  return host + buf;
}

void MatchFolderGroupWrite(int fd, const std::string& dir) {
  struct stat ds;
  if (::stat(OsPath(dir.empty() ? "." : dir).c_str(), &ds) != 0 || !(ds.st_mode & S_IWGRP)) return;
  struct stat fs;
  if (::fstat(fd, &fs) == 0 && !(fs.st_mode & S_IWGRP)) ::fchmod(fd, (fs.st_mode & 07777) | S_IRGRP | S_IWGRP);
}

ShareTime ShareNow(const std::string& dir) {
  ShareTime t;
  const std::string probe = DirectoryPart(dir.empty() || dir.back() == '/' ? dir : dir + "/") + ".~lq" +
                            UniqueNamePart() + ".tmp";
  const int fd = ::open(OsPath(probe).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0) {
    t.sec = st.st_mtim.tv_sec;
    t.nsec = st.st_mtim.tv_nsec;
  } else {
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    t.sec = ts.tv_sec;
    t.nsec = ts.tv_nsec;
  }
  if (fd >= 0) {
    ::close(fd);
    ::unlink(OsPath(probe).c_str());
  }
  return t;
}

FileKind KindOf(const std::string& path) {
  struct stat st;
  if (::lstat(OsPath(path).c_str(), &st) != 0) return FileKind::Missing;
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  // A link to a regular file counts as one (an administrator's own set-up).
  if (S_ISLNK(st.st_mode) && ::stat(OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return FileKind::Regular;
  return FileKind::Other;
}

std::string MsgNotRegular(const std::string& path) {
  return "\"" + path + W("\" ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe oder ein Gerät) und wird "
                          "nicht benutzt!");
}

namespace {

// Opens without blocking (a pipe or a device never holds the program) and
// checks the type; `size` gets the file's size. With `blocking` the
// descriptor blocks again; reading a regular file never blocks on Linux
// either way, so the readers here leave it as it is.
int OpenRegular(const std::string& path, bool* notRegular, off_t* size, bool blocking) {
  if (notRegular) *notRegular = false;
  const int fd = ::open(OsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (notRegular && errno != ENOENT && errno != ENOTDIR && KindOf(path) == FileKind::Other) *notRegular = true;
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (notRegular) *notRegular = true;
    errno = EISDIR;
    return -1;
  }
  // Only the status flags that F_SETFL can change are affected: this clears
  // O_NONBLOCK and keeps the rest.
  if (blocking) ::fcntl(fd, F_SETFL, 0);
  if (size) *size = st.st_size;
  return fd;
}

}  // namespace

int OpenRegularForReading(const std::string& path, bool* notRegular) {
  return OpenRegular(path, notRegular, nullptr, true);
}

void WriteFileAtomically(const std::string& path, const std::string& bytes) {
  WriteFileAtomicallyIf(path, bytes, nullptr);
}

bool WriteFileAtomicallyIf(const std::string& path, const std::string& bytes,
                           const std::function<bool()>& stillCurrent, bool flushFolder) {
  // A folder or pipe in the target's place is never replaced (a link to a
  // regular file counts as one).
  const std::string osPath = OsPath(path);
  struct stat old;
  bool exists = ::lstat(osPath.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode) && ::stat(osPath.c_str(), &old) != 0) throw EInOutError(MsgCannotCreate(path));
  if (exists && !S_ISREG(old.st_mode)) throw EInOutError(MsgCannotCreate(path));
  if (exists && WriteProtected(osPath, old)) throw EInOutError(MsgCannotCreate(path));
  std::string tmp;
  const int fd = CreateTemporary(path, tmp);
  if (fd < 0) throw EInOutError(MsgCannotCreate(path));
  bool ok = true;
  struct stat mine;
  if (::fstat(fd, &mine) == 0) RemoveAbandonedTemporaries(DirectoryPart(path), mine.st_mtim.tv_sec);
  // The new file keeps the old one's permissions (a shared, group-writable
  // results file must stay writable for the other students); a new file is
  // group-writable in a group-writable folder.
  if (exists) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) ok = false;
  } else {
    MatchFolderGroupWrite(fd, DirectoryPart(path));
  }
  if (ok && !WriteAllTo(fd, bytes)) ok = false;
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && stillCurrent && !stillCurrent()) {
    ::unlink(OsPath(tmp).c_str());
    return false;
  }
  if (ok && std::rename(OsPath(tmp).c_str(), OsPath(path).c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(OsPath(tmp).c_str());
    throw EInOutError(MsgCannotCreate(path));
  }
  if (!flushFolder) return true;
  // Make the rename itself durable.
  const std::string dir = DirectoryPart(path).empty() ? "." : DirectoryPart(path);
  int dfd = ::open(OsPath(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  off_t size = 0;
  const int fd = OpenRegular(path, nullptr, &size, false);
  if (fd < 0) return std::nullopt;
  // Read straight into the string; one byte more than the size tells at
  // once when the file has not grown since.
  std::string data;
  size_t have = 0;
  data.resize(static_cast<size_t>(size > 0 ? size : 0) + 1);
  for (;;) {
    if (have == data.size()) data.resize(data.size() * 2);
    const size_t want = data.size() - have;
    const ssize_t n = ::read(fd, data.data() + have, want);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    have += static_cast<size_t>(n);
    // Short of the buffer at or past the size it had when opened: its end
    // (one more read would only return nothing).
    if (static_cast<size_t>(n) < want && have >= static_cast<size_t>(size)) break;
  }
  ::close(fd);
  data.resize(have);
  return data;
}

bool HoldsExactly(const std::string& path, std::string_view bytes) {
  off_t size = 0;
  const int fd = OpenRegular(path, nullptr, &size, false);
  if (fd < 0) return false;
  bool same = static_cast<size_t>(size) == bytes.size();
  size_t done = 0;
  char buf[65536];
  while (same && done < bytes.size()) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) same = false;
    if (n <= 0) break;
    const auto got = static_cast<size_t>(n);
    same = got <= bytes.size() - done && std::memcmp(buf, bytes.data() + done, got) == 0;
    done += got;
  }
  ::close(fd);
  return same && done == bytes.size();
}

bool CreateExclusive(const std::string& path) {
  int fd = ::open(OsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  MatchFolderGroupWrite(fd, DirectoryPart(path));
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
  // One step that refuses an existing target, so the file is never under
  // both names or under neither (a link then an unlink would leave a gap in
  // which a writer's row can land in the old name and be lost).
  if (::renameat2(AT_FDCWD, f.c_str(), AT_FDCWD, t.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that flag: check, then a plain rename.
  struct stat st;
  if (::lstat(t.c_str(), &st) == 0) return false;
  return std::rename(f.c_str(), t.c_str()) == 0;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  return std::rename(OsPath(from).c_str(), OsPath(to).c_str()) == 0;
}

}  // namespace lq
