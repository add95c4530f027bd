#pragma once
// File helpers that never leave half a file behind.
#include <functional>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

namespace lq {

// File names are Windows-1252 in the programs and in their files; on disk a
// name is stored as its UTF-8 form, as every other Linux program names files.
// All file access converts through here (Qt does the same via ToQ).
std::string OsPath(const std::string& cp1252Name);

// Writes bytes into a temporary file in the same folder, flushes it to disk
// and renames it over `path`. On failure the old file is untouched, the
// temporary file is removed and EInOutError ("Datei <path> kann nicht
// erstellt werden") is thrown. A read-only target (no write bit, or not
// writable for this user) is refused the same way and left as it is.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

// The same, but `stillCurrent` is asked right before the rename whether the
// target may still be replaced (it checks the file on disk is the one the
// caller loaded). False: the temporary file is removed, the target stays as
// it is, and the call returns false. True otherwise.
// With `flushFolder` false the folder is not flushed after the rename: for
// a file whose contents another durable record can rebuild (the results
// file and its deliveries), since that flush costs as much as the file's own.
bool WriteFileAtomicallyIf(const std::string& path, const std::string& bytes,
                           const std::function<bool()>& stillCurrent, bool flushFolder = true);

// What stands at a path, looked at without following a symbolic link's
// target and without opening it (a pipe or a device is never opened).
enum class FileKind { Missing, Regular, Other };
FileKind KindOf(const std::string& path);

// "\"<path>\" ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe
// oder ein Gerät) und wird nicht benutzt!"
std::string MsgNotRegular(const std::string& path);

// Thrown where a regular file was expected and something else stands.
// Opens a regular file for reading without ever blocking (a pipe would wait
// for a writer forever). -1 when it cannot be opened; `*notRegular` is then
// set when something other than a regular file stands there. The descriptor
// is blocking again and close-on-exec.
int OpenRegularForReading(const std::string& path, bool* notRegular = nullptr);

// Mode for a new file in `dir`: 0666, and group-writable even under umask
// 022 when the folder itself is group-writable (a class group's shared
// folder), so the next account of that group can replace the file.
void MatchFolderGroupWrite(int fd, const std::string& dir);

// A name no other process on this or any other PC produces: host, process
// and a random part, as "<host>_<pid>_<16 hex digits>" (letters, digits and
// '-' only).
std::string UniqueNamePart();

// 64 random bits from the kernel, for names and tokens no other program
// can produce; drawn outside the program generator, whose sequence belongs
// to the tasks and the ciphers.
uint64_t RandomBits();

// The share's own clock: the modification time of a file just created in
// `dir` (seconds since the epoch, with nanoseconds). This PC's clock when
// nothing can be created there. Comparing a file's time with this, and not
// with this PC's clock, keeps a PC whose clock runs ahead from judging a
// running save as abandoned.
struct ShareTime {
  long long sec = 0;
  long nsec = 0;
};
ShareTime ShareNow(const std::string& dir);

// Whole file as bytes; nothing when it cannot be opened or is not a regular
// file (never blocks on a pipe or a device).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Whether the regular file `path` holds exactly `bytes`, read piece by piece
// (no copy of a large file is kept); false when it cannot be read.
bool HoldsExactly(const std::string& path, std::string_view bytes);

// Creates `path` only if it does not exist yet, in one step (O_EXCL).
// True when this call created it; on false errno tells why (EEXIST: the
// file is there).
bool CreateExclusive(const std::string& path);

bool FileExists(const std::string& path);
bool DeleteFile(const std::string& path);
// Renames, failing when the target exists (as the Windows call does).
bool RenameFile(const std::string& from, const std::string& to);
// Renames, replacing an existing target in one step.
bool ReplaceFile(const std::string& from, const std::string& to);

// Directory part of a path including the trailing '/', or "" for a bare name.
std::string DirectoryPart(const std::string& path);
std::string FileNamePart(const std::string& path);

}  // namespace lq
