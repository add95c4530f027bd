#pragma once
// The lock file "_SPERRE_.dat" of a class folder (the current folder). Every
// writer of a results file holds it for one load-change-save, older student
// programs included, so its protocol stays as they see it: created only if
// absent, a first line with the holder's name, deleted when done.
//
// Taking it tests every 100 ms whether it can be created (one exclusive
// create; the content is written through that same descriptor, never by
// opening the name again). A lock that stays the same through 11 tests
// (same bytes, same modification time; inode numbers are not trusted, some
// shares change them) belongs to a program that died or froze: it is removed
// under a claim file "_SPERRE_.alt", so only one waiter removes it, and the
// waiters compete for a fresh lock. A lock that cannot be removed, or that is
// not a regular file, ends the wait at once with a state the caller shows; a
// queue that keeps moving is waited for, never forced.
//
// No rule can tell a frozen holder from a dead one, so the lock alone does
// not keep rows safe: see common/Delivery.h for what does.
#include <cstdint>
#include <functional>
#include <string>

namespace lq {

namespace platform {
class Clock;
class Dialogs;
}  // namespace platform

inline constexpr char kLockFileName[] = "_SPERRE_.dat";
inline constexpr char kStaleClaimName[] = "_SPERRE_.alt";

// What the caller sees while waiting, once per test (every 100 ms).
struct LockWait {
  std::string holder;      // first line of the lock in the way ("(unbekannt)" when empty)
  uint32_t elapsedMs = 0;  // time waited so far
};
enum class WaitAnswer { Continue, Cancel };
// Called between tests; a window pumps its events here and shows the waiting
// state (after a few seconds, naming the holder, with "Abbrechen").
using LockObserver = std::function<WaitAnswer(const LockWait&)>;

enum class LockState {
  Held,          // this object holds the lock
  Cancelled,     // the observer answered Cancel
  DeadLockStays, // a dead lock cannot be removed (other account's file, read-only folder)
  NotRegular,    // a folder, pipe or device stands where the lock should be
  CannotCreate,  // no lock can be created here at all (folder not writable)
  TooLong,       // a queue that kept moving for longer than the bound
};

class ResultsLock {
 public:
  // Waits without an observer, on `clock` (both references must outlive the
  // object; `dialogs` shows the notice of Release). Throws EInOutError
  // ("Datei _SPERRE_.dat kann nicht erstellt werden") when no lock can be
  // created at all; every other outcome is in State().
  ResultsLock(const std::string& SchuelerName, platform::Dialogs& dialogs, platform::Clock& clock);
  // Waits with `observer` (may be empty); never throws.
  ResultsLock(const std::string& SchuelerName, const LockObserver& observer, platform::Dialogs& dialogs,
              platform::Clock& clock, uint32_t maxWaitMs = kMaxWaitMs);
  ~ResultsLock();  // releases silently if Release was not called
  ResultsLock(const ResultsLock&) = delete;
  ResultsLock& operator=(const ResultsLock&) = delete;

  // Bound on waiting for a queue that keeps moving, without an observer.
  static constexpr uint32_t kMaxWaitMs = 120000;

  LockState State() const { return state_; }
  bool Held() const { return held_; }
  // A lock of another program that stayed the same through 11 tests was
  // removed to get here.
  bool TimedOut() const { return timedOut_; }
  // Holder's name of the lock that ended the wait, or of the one taken over.
  const std::string& Blocker() const { return blocker_; }
  uint32_t WaitedMs() const { return waitedMs_; }
  // Whether the lock file still holds this object's content.
  bool Owned() const;

  // Deletes the lock file if it is still this object's. If that fails, shows
  // the plain notice "Fehler beim Löschen der Sperre-Datei _SPERRE_.dat!" and
  // returns false. A lock replaced meanwhile by another program stays.
  bool Release();

  // The file's first line (holder's name) and this object's full content.
  static std::string HolderName();
  const std::string& Content() const { return content_; }

  // German text for a wait that ended without the lock (state not Held).
  std::string StateMessage() const;

 private:
  void Wait(const LockObserver& observer, uint32_t maxWaitMs);
  platform::Dialogs& dialogs_;
  platform::Clock& clock_;
  std::string content_;
  LockState state_ = LockState::CannotCreate;
  bool held_ = false;
  bool timedOut_ = false;
  std::string blocker_;
  uint32_t waitedMs_ = 0;
};

}  // namespace lq
