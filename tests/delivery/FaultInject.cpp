// A fault injector loaded with LD_PRELOAD into a writer process: it makes the
// class folder behave like a hostile network share without a line of the
// code under test changing. Each fault is switched on by an environment
// variable:
//
//   LQ_FI_FREEZE=lock   stop the process (SIGSTOP) right after it created
//                       "_SPERRE_.dat", so it holds the lock while frozen
//   LQ_FI_FREEZE=save   stop it right before the rename that replaces a
//                       results file (*.erg), after every check it makes
//   LQ_FI_FSYNC_MS=n    every fsync/fdatasync takes n ms (a slow server flush)
//   LQ_FI_INODES=1      every stat reports a fresh inode number
//   LQ_FI_SKEW_S=n      this PC's clock runs n seconds ahead (negative: behind)
//   LQ_FI_SWAP_LOCK=p   right after the lock's exclusive create, its name is
//                       swapped for a symbolic link to the file p (a student
//                       trying to make another program overwrite p)
//
// A freeze happens once per process. The test resumes it with SIGCONT.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool EndsWith(const char* s, const char* suffix) {
  const size_t n = std::strlen(s), m = std::strlen(suffix);
  return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

const char* BaseName(const char* p) {
  const char* slash = std::strrchr(p, '/');
  return slash ? slash + 1 : p;
}

std::atomic<bool> gFrozen{false};

void FreezeOnce(const char* when) {
  const char* want = Env("LQ_FI_FREEZE");
  if (!want || std::strcmp(want, when) != 0 || gFrozen.exchange(true)) return;
  ::raise(SIGSTOP);
}

long long SkewNs() {
  const char* s = Env("LQ_FI_SKEW_S");
  return s ? std::atoll(s) * 1000000000LL : 0;
}

void AfterOpen(int fd, const char* path, int flags) {
  if (fd < 0 || !(flags & O_EXCL) || std::strcmp(BaseName(path), "_SPERRE_.dat") != 0) return;
  if (const char* victim = Env("LQ_FI_SWAP_LOCK")) {
    ::unlink(path);
    if (::symlink(victim, path) != 0) std::abort();
  }
  FreezeOnce("lock");
}

std::atomic<unsigned long long> gInode{1u << 30};

void FreshInode(int rc, struct stat* st) {
  if (rc == 0 && st && Env("LQ_FI_INODES")) st->st_ino = ++gInode;
}

}  // namespace

// glibc declares the time functions' out-parameters non-null, yet a caller
// may pass null; asked through a function, the compiler lets the check stand.
template <class T>
static bool Da(T* p) {
  return p != nullptr;
}

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  static auto real = Next<int (*)(const char*, int, ...)>("open");
  const int fd = real(path, flags, mode);
  AfterOpen(fd, path, flags);
  return fd;
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  static auto real = Next<int (*)(const char*, int, ...)>("open64");
  const int fd = real(path, flags, mode);
  AfterOpen(fd, path, flags);
  return fd;
}

int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  if (EndsWith(to, ".erg") && std::strncmp(BaseName(from), ".~lq", 4) == 0) FreezeOnce("save");
  return real(from, to);
}

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  if (const char* ms = Env("LQ_FI_FSYNC_MS")) ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  if (const char* ms = Env("LQ_FI_FSYNC_MS")) ::usleep(static_cast<useconds_t>(std::atoi(ms)) * 1000);
  return real(fd);
}

int stat(const char* path, struct stat* st) {
  static auto real = Next<int (*)(const char*, struct stat*)>("stat");
  const int rc = real(path, st);
  FreshInode(rc, st);
  return rc;
}

int lstat(const char* path, struct stat* st) {
  static auto real = Next<int (*)(const char*, struct stat*)>("lstat");
  const int rc = real(path, st);
  FreshInode(rc, st);
  return rc;
}

int fstat(int fd, struct stat* st) {
  static auto real = Next<int (*)(int, struct stat*)>("fstat");
  const int rc = real(fd, st);
  FreshInode(rc, st);
  return rc;
}

int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
  static auto real = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  const int rc = real(dirfd, path, st, flags);
  FreshInode(rc, st);
  return rc;
}

// The same calls under their large-file names (one structure on 64-bit Linux).
static_assert(sizeof(struct stat) == sizeof(struct stat64));
int stat64(const char* path, struct stat64* st) { return stat(path, reinterpret_cast<struct stat*>(st)); }
int lstat64(const char* path, struct stat64* st) { return lstat(path, reinterpret_cast<struct stat*>(st)); }
int fstat64(int fd, struct stat64* st) { return fstat(fd, reinterpret_cast<struct stat*>(st)); }
int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
  return fstatat(dirfd, path, reinterpret_cast<struct stat*>(st), flags);
}

int clock_gettime(clockid_t id, struct timespec* ts) {
  static auto real = Next<int (*)(clockid_t, struct timespec*)>("clock_gettime");
  const int rc = real(id, ts);
  if (rc == 0 && Da(ts) && (id == CLOCK_REALTIME || id == CLOCK_REALTIME_COARSE)) {
    long long ns = ts->tv_sec * 1000000000LL + ts->tv_nsec + SkewNs();
    ts->tv_sec = ns / 1000000000LL;
    ts->tv_nsec = ns % 1000000000LL;
  }
  return rc;
}

time_t time(time_t* out) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  if (out) *out = ts.tv_sec;
  return ts.tv_sec;
}

int gettimeofday(struct timeval* tv, void* tz) {
  static auto real = Next<int (*)(struct timeval*, void*)>("gettimeofday");
  const int rc = real(tv, tz);
  if (rc == 0 && Da(tv)) tv->tv_sec += static_cast<time_t>(SkewNs() / 1000000000LL);
  return rc;
}

}  // extern "C"
