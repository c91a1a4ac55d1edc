#pragma once
// The one way the application reads and writes whole files.
//
// `readWholeFile` reads regular files only, up to a size limit the caller chooses: a FIFO, a
// device or a socket put where a file is expected is refused at once (never waited on), and a file
// larger than the limit is refused before it is read into memory.
//
// `writeFileAtomically` writes a fresh temporary file in the target's folder (a new random name,
// created exclusively and never through a link), syncs it, then renames it over the target, so
// readers see the old contents or the new ones and never a part; a link placed in the folder
// cannot redirect the write.
//
// Stateless; any thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Generous for settings, cookies and configuration; callers with larger files pass their own.
inline constexpr std::uint64_t kDefaultFileSizeLimit = 8 * 1024 * 1024;

enum class FileReadStatus {
    Read,
    Missing,         // no such file (or a folder on the way is missing)
    NotRegularFile,  // a folder, FIFO, device or socket; or a link where links are refused
    TooLarge,        // larger than the caller's limit
    Unreadable,      // any other failure to open or read (permissions, I/O)
};

enum class FileLinkPolicy { Follow, Refuse };

struct FileContents {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;  // empty unless Read
    std::error_code error;

    bool isRead() const { return status == FileReadStatus::Read; }
};

FileContents readWholeFile(const std::filesystem::path& file, std::uint64_t sizeLimit = kDefaultFileSizeLimit,
                           FileLinkPolicy links = FileLinkPolicy::Follow);

// The bytes of a regular file within the limit; absent for every other outcome.
std::optional<std::string> contentsOfFile(const std::filesystem::path& file,
                                          std::uint64_t sizeLimit = kDefaultFileSizeLimit);

// A short English reason for a failed read, for logs ("a FIFO, device or folder", "larger than ...").
std::string describeFileRead(const FileContents& contents, std::uint64_t sizeLimit);

// Whether a written file must survive a crash of the machine. Caches that check what they read
// back (and drop what does not check out) skip the syncs, which can take tens of milliseconds.
enum class FileDurability { Synced, Unsynced };

// Writes `bytes` as the whole new contents of `file` with exactly `permissions`. False (and
// `error` set) when it could not be written; the previous file is then left as it was.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::filesystem::perms permissions, std::error_code* error = nullptr,
                         FileDurability durability = FileDurability::Synced);

// Renames a file that could not be used to "<name>.corrupt-<UTC time>" beside it, so that it is
// kept for inspection and no longer read; never over an existing name. Links are moved as links.
// The new path, or absent when it could not be moved.
std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& file);

}  // namespace platform
