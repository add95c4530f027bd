#include "common/Delivery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "common/CryptStringGrid.h"
#include "common/Errors.h"
#include "common/FileLayouts.h"
#include "common/Rng.h"
#include "common/SafeFile.h"
#include "common/Text.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace lq::delivery {

namespace {

// The cipher's seed for a file written now, as the grid's own save takes it.
uint32_t SeedNow(platform::Clock& clock) {
  const auto t = clock.TimeOfDayUtc();
  return Rng::SeedFor(t.hour, t.minute, t.second, t.millisecond);
}

using namespace resultsfile;

constexpr char kMagic[] = "Lernquelle-Abgabe 1";
constexpr char kPrefix[] = "_ABGABE_";
constexpr char kPending[] = ".neu";
constexpr char kMerged[] = ".ein";
constexpr long long kKeepMergedSeconds = 24 * 3600;
// Loads it may take when the file keeps changing under the merge.
constexpr int kMaxRounds = 6;
// Fixed rows of a delivery grid before the three lists.
constexpr int kFixedRows = 9;

std::string TableTag(const std::string& ErgebnisDateiName) {
  // FNV-1a: a short, stable tag so a merge reads only its own table's files.
  uint32_t h = 2166136261u;
  for (unsigned char c : ErgebnisDateiName) h = (h ^ c) * 16777619u;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
}

bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string CurrentFolder() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// A delivery's path without its ending (.neu or .ein): the same delivery
// before and after it was marked merged.
std::string Stem(const std::string& path) { return path.substr(0, path.size() - 4); }

// A delivery never changes once written (marking it merged only renames
// it), so one read per program is enough: every merge lists them twice.
// Keyed by the name without its ending, checked by size and time.
std::map<std::string, std::pair<std::string, Delivery>>& Cache() {
  static std::map<std::string, std::pair<std::string, Delivery>> cache;
  return cache;
}

std::string CacheId(const struct stat& st) {
  char id[96];
  std::snprintf(id, sizeof id, "%lld|%lld.%09ld", static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
  return id;
}

void Remember(const std::string& path, const std::string& id, const Delivery& d) {
  auto& cache = Cache();
  if (cache.size() > 2000) cache.clear();
  cache[Stem(path)] = {id, d};
}

// Whether Decode gives back exactly these texts (the cipher may turn a zero
// byte into 255, and a line break would split a line).
bool ReadsBackTheSame(const Delivery& d) {
  auto plain = [](const std::string& t) { return t.find_first_of(std::string("\0\r\n", 3)) == std::string::npos; };
  for (const auto* t : {&d.ErgebnisDateiName, &d.stamp, &d.classFolder})
    if (!plain(*t)) return false;
  for (const auto* v : {&d.Spaltenkoepfe, &d.Namen, &d.Zeile})
    for (const auto& t : *v)
      if (!plain(t)) return false;
  return true;
}

// Writes the delivery under a temporary name in `folder`, flushed, then
// renamed to its final unique name. The stamp is the share's time of the
// temporary file, so it comes from the share's clock, not this PC's.
std::string WriteNew(const std::string& folder, const std::string& tag, Delivery& d, platform::Clock& clock,
                     bool keepStamp = false) {
  const std::string dir = WithSlash(folder);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const std::string unique = UniqueNamePart();
    const std::string tmp = dir + ".~lq" + unique + ".tmp";
    const std::string fin = dir + kPrefix + tag + "_" + unique + kPending;
    const int fd = ::open(OsPath(tmp).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw EInOutError(MsgCannotCreate(d.ErgebnisDateiName));
    }
    MatchFolderGroupWrite(fd, dir);
    struct stat st {};
    ::fstat(fd, &st);
    // Coarse share clocks give two quick runs the same time: within this
    // program a later delivery still gets the later stamp.
    static long long lastNs = 0;
    long long ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (ns <= lastNs) ns = lastNs + 1;
    lastNs = ns;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%029lld-", ns);
    if (!keepStamp || d.stamp.empty()) d.stamp = stamp + unique;
    const std::string bytes = Encode(d, clock);
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    struct stat written {};
    const bool known = ok && ::fstat(fd, &written) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && !RenameFile(tmp, fin)) ok = false;
    if (!ok) {
      ::unlink(OsPath(tmp).c_str());
      throw EInOutError(MsgCannotCreate(d.ErgebnisDateiName));
    }
    d.file = fin;
    d.merged = false;
    // The merge that follows lists this file: it need not read it back.
    if (known && ReadsBackTheSame(d)) Remember(fin, CacheId(written), d);
    return fin;
  }
  throw EInOutError(MsgCannotCreate(d.ErgebnisDateiName));
}

struct Listed {
  std::string path;
  bool merged;
};

std::vector<Listed> ListFiles(const std::string& folder, const std::string& tagPrefix) {
  std::vector<Listed> out;
  DIR* dir = ::opendir(OsPath(folder.empty() ? "." : folder).c_str());
  if (!dir) return out;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.rfind(tagPrefix, 0) != 0) continue;
    const bool pending = EndsWith(name, kPending);
    if (!pending && !EndsWith(name, kMerged)) continue;
    out.push_back({WithSlash(folder) + name, !pending});
  }
  ::closedir(dir);
  return out;
}

std::optional<Delivery> ReadDelivery(const Listed& l) {
  struct stat st;
  if (::lstat(OsPath(l.path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::string id = CacheId(st);
  std::optional<Delivery> d;
  auto& cache = Cache();
  if (auto it = cache.find(Stem(l.path)); it != cache.end() && it->second.first == id) {
    d = it->second.second;
  } else {
    const auto bytes = ReadWholeFile(l.path);
    if (!bytes) return std::nullopt;
    d = Decode(*bytes);
    if (!d) return std::nullopt;
    Remember(l.path, id, *d);
  }
  d->file = l.path;
  d->merged = l.merged;
  return d;
}

bool RowEquals(const TCryptStringGrid& g, int row, const Delivery& d) {
  for (size_t c = 0; c < d.Zeile.size() && c < static_cast<size_t>(kColCount); ++c)
    if (g.Cell(static_cast<int>(c), row) != d.Zeile[c]) return false;
  return true;
}

void WriteRow(TCryptStringGrid& g, int row, const Delivery& d) {
  for (size_t c = 0; c < d.Zeile.size() && c < static_cast<size_t>(kColCount); ++c)
    g.SetCell(static_cast<int>(c), row, d.Zeile[c]);
}

int LastUsedRow(const TCryptStringGrid& g) {
  int r = kLastStudentRow;
  while (r > 0 && g.Cell(kColName, r).empty()) --r;
  return r;
}

// The newest names-row delivery per name; older ones of the same student
// are superseded.
std::set<const Delivery*> Superseded(const std::vector<Delivery>& list) {
  std::map<std::string, const Delivery*> newest;
  std::set<const Delivery*> old;
  for (const auto& d : list) {  // sorted oldest first
    if (d.placement != Placement::NamesRow) continue;
    auto [it, fresh] = newest.emplace(d.Name(), &d);
    if (!fresh) {
      old.insert(it->second);
      it->second = &d;
    }
  }
  return old;
}

using Claimed = std::set<int>;

// First row not claimed by another delivery whose name is the delivery's and,
// when `matching`, whose cells are the delivery's.
int FindRow(const TCryptStringGrid& g, const Delivery& d, bool matching, const Claimed& claimed) {
  for (int r = kFirstStudentRow; r <= kLastStudentRow; ++r)
    if (!claimed.count(r) && g.Cell(kColName, r) == d.Name() && (!matching || RowEquals(g, r, d))) return r;
  return 0;
}

// Whether every delivery of `list` stands in `g`: each one claims a row of
// its own (superseded ones and `skip` need none).
bool AllPresent(const TCryptStringGrid& g, const std::vector<Delivery>& list, const std::string& skip) {
  const auto old = Superseded(list);
  Claimed claimed;
  for (const auto& d : list) {
    if (d.file == skip || old.count(&d)) continue;
    const int r = FindRow(g, d, true, claimed);
    if (r == 0) return false;
    claimed.insert(r);
  }
  return true;
}

struct Applied {
  int rows = 0;
  const Delivery* newest = nullptr;
  std::set<std::string> full;  // files whose row found the table full
};

// Applies every delivery to `g`. Idempotent: rows already standing are left.
Applied Apply(TCryptStringGrid& g, const std::vector<Delivery>& list, bool fileExisted, const std::string& ownFile,
              MergeReport& rep) {
  Applied a;
  if (!fileExisted) {
    // A new file: no row of an earlier image may survive into it.
    for (int r = kFirstStudentRow; r <= kLastStudentRow; ++r)
      for (int c = 0; c < kColCount; ++c) g.SetCell(c, r, "");
    const Delivery* names = nullptr;
    for (const auto& d : list)
      if (d.placement == Placement::NamesRow) names = &d;
    if (names) {
      for (size_t k = 0; k < names->Namen.size() && k < static_cast<size_t>(kMaxStudents); ++k) {
        const int r = kFirstStudentRow + static_cast<int>(k);
        g.SetCell(kColName, r, names->Namen[k]);
        g.SetCell(kColAufAnhieb, r, kNoResult);
        g.SetCell(kColPunkte, r, kNoResult);
      }
    }
  }
  const auto old = Superseded(list);
  // Each delivery claims a row of its own, so equal prize-game rows of two
  // runs both stand, and a row applied before is never appended again.
  Claimed claimed;
  for (const auto& d : list) {
    if (old.count(&d)) continue;
    const bool own = !ownFile.empty() && d.file == ownFile;
    int row = FindRow(g, d, true, claimed);
    const bool write = row == 0;
    if (write && d.placement == Placement::NamesRow) {
      if (!fileExisted && d.SchuelerZeile >= kFirstStudentRow && d.SchuelerZeile <= kLastStudentRow &&
          g.Cell(kColName, d.SchuelerZeile) == d.Name() && !claimed.count(d.SchuelerZeile))
        row = d.SchuelerZeile;
      else
        row = FindRow(g, d, false, claimed);
      if (row == 0 && own) rep.nameNotFound = true;
    }
    if (write && row == 0) {
      const int last = LastUsedRow(g);
      if (last == kLastStudentRow) {
        a.full.insert(d.file);
        continue;
      }
      row = last + 1;
    }
    claimed.insert(row);
    if (write) {
      WriteRow(g, row, d);
      ++a.rows;
      if (!d.Spaltenkoepfe.empty() && (!a.newest || a.newest->stamp < d.stamp)) a.newest = &d;
    }
    if (own) rep.ownRow = row;
  }
  if (a.newest)
    for (int c = 0; c < kColCount; ++c)
      g.SetCell(c, kHeaderRow,
                c < static_cast<int>(a.newest->Spaltenkoepfe.size()) ? a.newest->Spaltenkoepfe[c] : "");
  return a;
}

// Whether the folder holds the deliveries of `list` for the table and no
// other (a delivery marked merged since counts as the same).
bool SameDeliveries(const std::string& ErgebnisDateiName, const std::vector<Delivery>& list) {
  std::set<std::string> known;
  for (const auto& d : list) known.insert(Stem(d.file));
  size_t seen = 0;
  for (const Listed& l : ListFiles("", std::string(kPrefix) + TableTag(ErgebnisDateiName) + "_")) {
    if (!known.count(Stem(l.path))) return false;
    ++seen;
  }
  return seen == known.size();
}

// `now` is the share's time (the results file just saved there).
void RemoveOldMerged(const std::vector<Delivery>& list, long long now) {
  for (const auto& d : list) {
    if (!d.merged) continue;
    struct stat st;
    if (::stat(OsPath(d.file).c_str(), &st) == 0 && now - st.st_mtime > kKeepMergedSeconds) DeleteFile(d.file);
  }
}

}  // namespace

const std::string& Delivery::Name() const {
  static const std::string empty;
  return Zeile.empty() ? empty : Zeile[0];
}

std::string Encode(const Delivery& d, platform::Clock& clock) {
  TCryptStringGrid g;
  g.FixedCols = 0;
  g.FixedRows = 0;
  g.SetColCount(1);
  g.SetRowCount(kFixedRows + static_cast<int>(d.Spaltenkoepfe.size() + d.Namen.size() + d.Zeile.size()));
  int r = 0;
  g.SetCell(0, r++, kMagic);
  g.SetCell(0, r++, d.ErgebnisDateiName);
  g.SetCell(0, r++, d.placement == Placement::Append ? "Anhang" : "Zeile");
  g.SetCell(0, r++, d.stamp);
  g.SetCell(0, r++, d.classFolder);
  g.SetCell(0, r++, std::to_string(d.SchuelerZeile));
  g.SetCell(0, r++, std::to_string(d.Spaltenkoepfe.size()));
  g.SetCell(0, r++, std::to_string(d.Namen.size()));
  g.SetCell(0, r++, std::to_string(d.Zeile.size()));
  for (const auto* v : {&d.Spaltenkoepfe, &d.Namen, &d.Zeile})
    for (const auto& s : *v) g.SetCell(0, r++, s);
  return g.Serialize(SeedNow(clock));
}

std::optional<Delivery> Decode(const std::string& bytes) {
  size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  if (!bytes.empty() && bytes.back() != '\n') ++lines;
  if (lines < 4 + static_cast<size_t>(kFixedRows) || lines > 4 + kFixedRows + 400) return std::nullopt;
  TCryptStringGrid g;
  g.FixedCols = 0;
  g.FixedRows = 0;
  g.SetColCount(1);
  g.SetRowCount(static_cast<int>(lines - 4));
  try {
    g.Deserialize(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (g.Cell(0, 0) != kMagic) return std::nullopt;
  Delivery d;
  d.ErgebnisDateiName = g.Cell(0, 1);
  const std::string& how = g.Cell(0, 2);
  if (how != "Anhang" && how != "Zeile") return std::nullopt;
  d.placement = how == "Anhang" ? Placement::Append : Placement::NamesRow;
  d.stamp = g.Cell(0, 3);
  d.classFolder = g.Cell(0, 4);
  int zeile = 0, nh = 0, nn = 0, nz = 0;
  if (!TryStrToInt(g.Cell(0, 5), zeile) || !TryStrToInt(g.Cell(0, 6), nh) || !TryStrToInt(g.Cell(0, 7), nn) ||
      !TryStrToInt(g.Cell(0, 8), nz) || nh < 0 || nn < 0 || nz < 1 || nh > kColCount || nn > kMaxStudents ||
      nz > kColCount || kFixedRows + nh + nn + nz != g.RowCount())
    return std::nullopt;
  d.SchuelerZeile = zeile;
  int r = kFixedRows;
  for (int i = 0; i < nh; ++i) d.Spaltenkoepfe.push_back(g.Cell(0, r++));
  for (int i = 0; i < nn; ++i) d.Namen.push_back(g.Cell(0, r++));
  for (int i = 0; i < nz; ++i) d.Zeile.push_back(g.Cell(0, r++));
  if (d.Name().empty()) return std::nullopt;
  return d;
}

std::string Deliver(Delivery& d, platform::Clock& clock, const std::string& folder, bool keepStamp) {
  if (d.Zeile.empty() || d.Name().empty()) throw EInOutError(MsgCannotCreate(d.ErgebnisDateiName));
  return WriteNew(folder, TableTag(d.ErgebnisDateiName), d, clock, keepStamp);
}

std::vector<Delivery> Deliveries(const std::string& ErgebnisDateiName, bool pendingOnly) {
  std::vector<Delivery> out;
  for (const Listed& l : ListFiles("", std::string(kPrefix) + TableTag(ErgebnisDateiName) + "_")) {
    if (pendingOnly && l.merged) continue;
    auto d = ReadDelivery(l);
    if (d && d->ErgebnisDateiName == ErgebnisDateiName) out.push_back(std::move(*d));
  }
  std::sort(out.begin(), out.end(), [](const Delivery& a, const Delivery& b) { return a.stamp < b.stamp; });
  return out;
}

int ApplyInMemory(TCryptStringGrid& g, const std::string& ErgebnisDateiName) {
  MergeReport unused;
  return Apply(g, Deliveries(ErgebnisDateiName), true, "", unused).rows;
}

int RemoveDeliveries(const std::string& ErgebnisDateiName, bool mergedOnly) {
  int n = 0;
  for (const auto& d : Deliveries(ErgebnisDateiName))
    if (d.merged || !mergedOnly) n += DeleteFile(d.file);
  return n;
}

MergeReport MergeLocked(const std::string& erg, const std::string& ownFile, platform::Clock& clock,
                        TCryptStringGrid* out) {
  MergeReport rep;
  TCryptStringGrid local;
  TCryptStringGrid& g = out ? *out : local;
  for (int round = 1; round <= kMaxRounds; ++round) {
    rep.rounds = round;
    rep.nameNotFound = false;
    rep.ownRow = 0;
    std::optional<std::string> loaded;
    if (KindOf(erg) == FileKind::Other) throw EInOutError(MsgNotRegular(erg));
    if (FileExists(erg)) {
      loaded = ReadWholeFile(erg);
      if (!loaded) throw EInOutError("Datei " + erg + " kann nicht gelesen werden");
    }
    ConfigureGrid(g);
    g.Filename = erg;
    if (loaded) g.Deserialize(*loaded);
    std::vector<Delivery> list = Deliveries(erg);
    if (!loaded) {
      // The table is gone (deleted or renamed): merged rows belong to it and
      // must not come back in a new table.
      std::vector<Delivery> keep;
      for (auto& d : list) {
        if (d.merged) DeleteFile(d.file);
        else keep.push_back(std::move(d));
      }
      list.swap(keep);
    }
    const Applied a = Apply(g, list, loaded.has_value(), ownFile, rep);
    const bool ownFull = !ownFile.empty() && a.full.count(ownFile);
    if (ownFull) {
      // As before: the table is full, the row is not stored and the student
      // is told so; no delivery of it stays behind to surprise a later table.
      DeleteFile(ownFile);
      rep.status = MergeStatus::TableFull;
    }
    rep.applied = a.rows;
    if (a.rows > 0) {
      const std::string bytes = g.Serialize(SeedNow(clock));
      // The folder is not flushed after the rename: the file's own flush has
      // already made the deliveries' names durable (they were renamed
      // before), and every merge re-applies them for a day, so a rename lost
      // to a power cut is repaired by the next write.
      const bool saved = WriteFileAtomicallyIf(
          erg, bytes,
          [&] {
            // Never replace what was not loaded.
            return loaded ? HoldsExactly(erg, *loaded) : !FileExists(erg);
          },
          false);
      if (!saved) continue;
      // Read back, against every delivery there is now: one that came in
      // while this program was loading (or frozen) must stand in the file
      // too, or a stale save of ours just removed it.
      const TCryptStringGrid* savedGrid = &g;
      TCryptStringGrid check;
      if (!HoldsExactly(erg, bytes)) {
        const auto back = ReadWholeFile(erg);
        if (!back) continue;
        ConfigureGrid(check);
        try {
          check.Deserialize(*back);
        } catch (const std::exception&) {
          continue;
        }
        savedGrid = &check;
      }
      // The file holds what was saved and no delivery came in since: every
      // row applied stands in it, nothing more to check.
      const bool nothingNew = savedGrid == &g && SameDeliveries(erg, list);
      if (!nothingNew) {
        std::vector<Delivery> now = Deliveries(erg);
        std::string skip = ownFull ? ownFile : "";
        std::vector<Delivery> notFull;
        for (auto& d : now)
          if (!a.full.count(d.file)) notFull.push_back(std::move(d));
        if (!AllPresent(*savedGrid, notFull, skip)) continue;
      }
    }
    // Read back: every pending row stands in the saved file.
    for (const auto& d : list) {
      if (d.merged || a.full.count(d.file)) continue;
      const std::string to = Stem(d.file) + kMerged;
      RenameFile(d.file, to);
    }
    // Cleaning up goes with a save, whose file tells the share's time.
    struct stat st;
    if (a.rows > 0 && ::stat(OsPath(erg).c_str(), &st) == 0) RemoveOldMerged(list, st.st_mtime);
    return rep;
  }
  // The file kept changing: the rows stay delivered for the next write.
  rep.status = MergeStatus::NotMerged;
  return rep;
}

MergeReport Merge(const std::string& erg, const std::string& ownFile, const std::string& holderName,
                  platform::Dialogs& dialogs, platform::Clock& clock, const LockObserver& observer,
                  TCryptStringGrid* grid) {
  MergeReport rep;
  ResultsLock lock(holderName, observer, dialogs, clock);
  if (!lock.Held()) {
    rep.status = MergeStatus::NotMerged;
    rep.lock = lock.State();
    rep.lockMessage = lock.StateMessage();
    rep.holder = lock.Blocker();
    rep.waitedMs = lock.WaitedMs();
    return rep;
  }
  try {
    rep = MergeLocked(erg, ownFile, clock, grid);
  } catch (...) {
    lock.Release();
    throw;
  }
  rep.lockTakenOver = lock.TimedOut();
  rep.holder = lock.Blocker();
  rep.waitedMs = lock.WaitedMs();
  lock.Release();
  return rep;
}

// ------------------------------------------------ the user's own folder

std::string Keep(Delivery& d, const std::string& userFolder, platform::Clock& clock) {
  if (userFolder.empty()) throw EInOutError(MsgCannotCreate(d.ErgebnisDateiName));
  // Create the folder and its parents as needed.
  std::string path;
  for (size_t i = 0; i <= userFolder.size(); ++i) {
    if (i == userFolder.size() || (userFolder[i] == '/' && i > 0)) {
      path = userFolder.substr(0, i);
      ::mkdir(OsPath(path).c_str(), 0700);
    }
  }
  d.classFolder = CurrentFolder();
  return WriteNew(userFolder, TableTag(d.ErgebnisDateiName), d, clock);
}

int DeliverKept(const std::string& userFolder, const std::string& holderName, platform::Dialogs& dialogs,
                platform::Clock& clock, const LockObserver& observer) {
  if (userFolder.empty()) return 0;
  const std::string here = CurrentFolder();
  std::set<std::string> tables;
  int n = 0;
  for (const Listed& l : ListFiles(userFolder, kPrefix)) {
    if (l.merged) continue;
    auto d = ReadDelivery(l);
    if (!d || d->classFolder != here) continue;
    // The run's own order stamp stays: a later run of the student still wins.
    Delivery copy = *d;
    copy.classFolder.clear();
    try {
      WriteNew("", TableTag(copy.ErgebnisDateiName), copy, clock, true);
    } catch (const std::exception&) {
      continue;  // stays kept for the next start
    }
    DeleteFile(l.path);
    tables.insert(copy.ErgebnisDateiName);
    ++n;
  }
  for (const auto& t : tables) {
    try {
      Merge(t, "", holderName, dialogs, clock, observer);
    } catch (const std::exception&) {
      // The rows are delivered; the next write merges them.
    }
  }
  return n;
}

std::string UserFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/Lernquelle/Abgaben";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share/Lernquelle/Abgaben";
  return {};
}

std::string KeptMessage(const std::string& keptPath) {
  return W("Die Ergebnisse konnten nicht in den Klassenordner geschrieben werden!\n\r"
           "Sie sind sicher aufbewahrt in \"") +
         keptPath +
         W("\" und werden beim nächsten Start von Lernquelle oder LernquelleLehrer in diesem Ordner eingetragen.");
}

}  // namespace lq::delivery
