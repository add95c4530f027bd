#pragma once
// File helpers that never leave half a file behind.
#include <optional>
#include <string>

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

// Whole file as bytes; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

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
