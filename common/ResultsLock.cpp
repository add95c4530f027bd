#include "common/ResultsLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>

#include "common/Errors.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace lq {

namespace {

constexpr int kLockTests = 11;
constexpr uint32_t kLockWaitMs = 100;

// A token that tells this program's lock from any other, even one of a
// student with the same name.
std::string UniqueToken() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%ld-%016llx-%llx", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(RandomBits()), static_cast<unsigned long long>(now));
  return buf;
}

enum class Create { Created, Exists, Failed };

// One exclusive create, the content written through the same descriptor: a
// name swapped for a link in between can never redirect the write.
Create CreateWith(const char* file, const std::string& content) {
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return errno == EEXIST ? Create::Exists : Create::Failed;
  MatchFolderGroupWrite(fd, "");
  size_t done = 0;
  bool ok = true;
  while (ok && done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(file);
    errno = EIO;
    return Create::Failed;
  }
  return Create::Created;
}

// What one test of a file saw: its bytes and its modification time. Inode
// numbers are left out on purpose: on some shares they change from one look
// to the next, and a dead lock would never look the same twice.
std::optional<std::string> Snapshot(const char* file, std::string* content = nullptr) {
  struct stat st;
  if (::lstat(file, &st) != 0) return std::nullopt;
  std::optional<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return std::nullopt;
  if (content) *content = *bytes;
  char id[96];
  std::snprintf(id, sizeof id, "|%lld.%09ld|%lld", static_cast<long long>(st.st_mtim.tv_sec),
                static_cast<long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_size));
  return *bytes + id;
}

std::string FirstLine(const std::string& bytes) {
  const size_t end = bytes.find_first_of("\r\n");
  return end == std::string::npos ? bytes : bytes.substr(0, end);
}

// The holder as messages name it: a lock left empty by a program that
// stopped right after creating it still gets a name.
std::string HolderShown(const std::string& bytes) {
  std::string name = FirstLine(bytes);
  return name.empty() ? "(unbekannt)" : name;
}

struct StaleClaim {
  std::optional<std::string> seen;
  int same = 0;
};

enum class StaleRemoval {
  Removed,     // this call deleted the stale lock
  NotRemoved,  // another program holds the claim, or the lock changed meanwhile
  CannotRemove // the lock or the claim cannot be touched by this program
};

bool CannotTouch(int e) { return e == EACCES || e == EPERM || e == EROFS || e == EBUSY || e == EISDIR; }

// Deletes the lock if it is still the `stale` one, under the claim; then the
// caller competes for a fresh lock like any other program. A claim lives for
// a few file operations, so one that stays the same through a whole wait
// belongs to a program that died holding it.
StaleRemoval RemoveStaleLock(const std::string& stale, const std::string& token, StaleClaim& claim) {
  const Create c = CreateWith(kStaleClaimName, token);
  if (c == Create::Failed) return StaleRemoval::CannotRemove;
  if (c == Create::Exists) {
    const auto now = Snapshot(kStaleClaimName);
    claim.same = (now && claim.seen && *now == *claim.seen) ? claim.same + 1 : 1;
    claim.seen = now;
    if (claim.same > kLockTests) {
      if (!DeleteFile(kStaleClaimName) && CannotTouch(errno)) return StaleRemoval::CannotRemove;
      claim = {};
    }
    return StaleRemoval::NotRemoved;
  }
  const auto now = Snapshot(kLockFileName);
  StaleRemoval result = StaleRemoval::NotRemoved;
  if (now && *now == stale) {
    if (DeleteFile(kLockFileName)) result = StaleRemoval::Removed;
    else if (CannotTouch(errno)) result = StaleRemoval::CannotRemove;
  }
  DeleteFile(kStaleClaimName);
  return result;
}

}  // namespace

ResultsLock::ResultsLock(const std::string& SchuelerName, platform::Dialogs& dialogs, platform::Clock& clock)
    : dialogs_(dialogs), clock_(clock), content_(SchuelerName + "\r\n" + UniqueToken() + "\r\n") {
  Wait(nullptr, kMaxWaitMs);
  if (state_ == LockState::CannotCreate) throw EInOutError(MsgCannotCreate(kLockFileName));
}

ResultsLock::ResultsLock(const std::string& SchuelerName, const LockObserver& observer, platform::Dialogs& dialogs,
                         platform::Clock& clock, uint32_t maxWaitMs)
    : dialogs_(dialogs), clock_(clock), content_(SchuelerName + "\r\n" + UniqueToken() + "\r\n") {
  Wait(observer, maxWaitMs);
}

void ResultsLock::Wait(const LockObserver& observer, uint32_t maxWaitMs) {
  // `same` counts the consecutive tests that found the very same lock: one
  // that stays through the whole wait is stale; a changing one means a queue
  // of writers that is moving.
  std::optional<std::string> seen;
  int same = 0;
  StaleClaim claim;
  for (int test = 1;; ++test) {
    const Create c = CreateWith(kLockFileName, content_);
    if (c == Create::Created) {
      held_ = true;
      state_ = LockState::Held;
      return;
    }
    if (c == Create::Failed) {
      // A folder where none can be created (read-only for this student), or
      // a folder or pipe in the lock's place, ends the wait at once.
      state_ = KindOf(kLockFileName) == FileKind::Other ? LockState::NotRegular : LockState::CannotCreate;
      return;
    }
    if (KindOf(kLockFileName) == FileKind::Other) {
      state_ = LockState::NotRegular;
      return;
    }
    std::string content;
    const auto now = Snapshot(kLockFileName, &content);
    same = (now && seen && *now == *seen) ? same + 1 : 1;
    seen = now;
    if (now) blocker_ = HolderShown(content);
    if (test > kLockTests && same > kLockTests && now) {
      const StaleRemoval removal = RemoveStaleLock(*now, content_, claim);
      if (removal == StaleRemoval::Removed) {
        timedOut_ = true;
        seen.reset();
        same = 0;
        continue;  // compete for the freed lock at once
      }
      if (removal == StaleRemoval::CannotRemove) {
        state_ = LockState::DeadLockStays;
        return;
      }
    }
    if (waitedMs_ >= maxWaitMs) {
      state_ = LockState::TooLong;
      return;
    }
    if (observer && observer(LockWait{blocker_, waitedMs_}) == WaitAnswer::Cancel) {
      state_ = LockState::Cancelled;
      return;
    }
    clock_.ProcessEvents();
    clock_.Sleep(kLockWaitMs);
    waitedMs_ += kLockWaitMs;
  }
}

ResultsLock::~ResultsLock() {
  if (held_ && Owned()) DeleteFile(kLockFileName);
}

bool ResultsLock::Owned() const {
  const auto now = ReadWholeFile(kLockFileName);
  return now && *now == content_;
}

bool ResultsLock::Release() {
  if (!held_) return true;
  held_ = false;
  // A lock that another program put in place of ours is theirs to remove.
  if (!Owned()) return true;
  if (DeleteFile(kLockFileName)) return true;
  dialogs_.Notice(W("Fehler beim Löschen der Sperre-Datei _SPERRE_.dat!"));
  return false;
}

std::string ResultsLock::HolderName() {
  const auto bytes = ReadWholeFile(kLockFileName);
  return bytes ? FirstLine(*bytes) : std::string();
}

std::string ResultsLock::StateMessage() const {
  switch (state_) {
    case LockState::Held:
      return {};
    case LockState::Cancelled:
      return W("Das Warten auf die Ergebnisdatei wurde abgebrochen.");
    case LockState::DeadLockStays:
      return W("Die Sperre-Datei _SPERRE_.dat von ") + blocker_ +
             W(" ist verwaist und kann nicht entfernt werden (fehlende Rechte)!");
    case LockState::NotRegular:
      return MsgNotRegular(kLockFileName);
    case LockState::CannotCreate:
      return MsgCannotCreate(kLockFileName);
    case LockState::TooLong:
      return "Zugriff auch nach " + std::to_string(waitedMs_ / 1000) + " Sekunden durch " + blocker_ + " blockiert!";
  }
  return {};
}

}  // namespace lq
