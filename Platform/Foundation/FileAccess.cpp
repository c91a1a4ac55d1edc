/*
 * Reads and writes whole files with raw POSIX calls. A read opens the path without blocking and
 * checks through fstat that it is a regular file within the caller's limit. It then reads in 64
 * KiB chunks and maps each failure to a FileReadStatus; contentsOfFile and describeFileRead sit on
 * top of readWholeFile. A write fills a randomly named sibling created exclusively, optionally
 * syncs and closes it, and renames it over the target; on any failure the sibling is removed.
 * Unusable files are renamed aside under a UTC-stamped name without replacing anything, and
 * Descriptor closes descriptors on every return path.
 */
#include "Platform/Foundation/FileAccess.hpp"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace platform {
namespace {

// Owns one descriptor; a negative value means none, so a failed open or an already released value
// is never closed.
class Descriptor {
public:
    explicit Descriptor(int value) : value_(value) {}
    ~Descriptor() {
        if (value_ >= 0) ::close(value_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value_; }
    // Closes now and reports whether the close succeeded (a late write error shows up here).
    bool close() {
        // The value is set to -1 before closing, so the destructor never closes the same number
        // again, even when this close fails.
        int value = value_;
        value_ = -1;
        return value < 0 || ::close(value) == 0;
    }

private:
    int value_;
};

// Must be called right after the failing call, before anything else can overwrite errno.
std::error_code lastError() { return {errno, std::generic_category()}; }

std::string randomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // thread_local gives each thread its own generator, so no lock is needed.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // sizeof counts the terminating NUL, so the last letter's index is sizeof - 2; each of the 12
    // characters is one of 62.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(12, 'x');
    for (auto& letter : suffix) letter = kLetters[pick(generator)];
    return suffix;
}

bool writeAll(int descriptor, std::string_view bytes) {
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        // write may take only part of the bytes, so the loop resumes at offset; a signal
        // interruption is retried, and any other error returns false with errno left for the
        // caller.
        ssize_t count = ::write(descriptor, bytes.data() + offset, bytes.size() - offset);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        offset += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

FileContents readWholeFile(const std::filesystem::path& file, std::uint64_t sizeLimit, FileLinkPolicy links) {
    FileContents result;
    // Non-blocking: opening a FIFO for reading must not wait for a writer.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == FileLinkPolicy::Refuse) flags |= O_NOFOLLOW;
    Descriptor descriptor(::open(file.c_str(), flags));
    if (descriptor.get() < 0) {
        result.error = lastError();
        // errno still holds the open's result here, since lastError() only reads it. ELOOP is what
        // O_NOFOLLOW gives for a link at the last component, so a refused link reports
        // NotRegularFile.
        if (errno == ENOENT || errno == ENOTDIR) result.status = FileReadStatus::Missing;
        else if (errno == ELOOP) result.status = FileReadStatus::NotRegularFile;
        else result.status = FileReadStatus::Unreadable;
        return result;
    }
    struct stat status {};
    // The checks run on the opened descriptor, so the file examined is the one that gets read.
    if (::fstat(descriptor.get(), &status) != 0) {
        result.error = lastError();
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.status = FileReadStatus::NotRegularFile;
        return result;
    }
    // A size equal to the limit passes: with the 8 MiB default, 8388608 bytes are read and 8388609
    // is TooLarge before any read.
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > sizeLimit) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    // Regular files never block; the flag is cleared anyway so that reads behave plainly.
    ::fcntl(descriptor.get(), F_SETFL, 0);
    std::string bytes;
    // Sized from fstat, so a file that does not change is read without the string regrowing.
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[64 * 1024];
    while (true) {
        ssize_t count = ::read(descriptor.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            result.error = lastError();
            result.status = FileReadStatus::Unreadable;
            return result;
        }
        // A count of 0 is end of file; an empty file ends as Read with empty bytes.
        if (count == 0) break;
        // The file may grow while it is read: the limit holds for what is read, not what was stat'ed.
        if (bytes.size() + static_cast<std::size_t>(count) > sizeLimit) {
            result.status = FileReadStatus::TooLarge;
            return result;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    result.status = FileReadStatus::Read;
    result.bytes = std::move(bytes);
    return result;
}

std::optional<std::string> contentsOfFile(const std::filesystem::path& file, std::uint64_t sizeLimit) {
    auto contents = readWholeFile(file, sizeLimit);
    // Follows links (the default policy) and drops the status and error, keeping only the bytes.
    if (!contents.isRead()) return std::nullopt;
    return std::move(contents.bytes);
}

std::string describeFileRead(const FileContents& contents, std::uint64_t sizeLimit) {
    switch (contents.status) {
        case FileReadStatus::Read: return "read";
        case FileReadStatus::Missing: return "missing";
        case FileReadStatus::NotRegularFile: return "not a regular file";
        case FileReadStatus::TooLarge: return fmt::format("larger than {} bytes", sizeLimit);
        case FileReadStatus::Unreadable: return "unreadable (" + contents.error.message() + ")";
    }
    // Reached only for a status value outside the enumeration.
    return "unreadable";
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::filesystem::perms permissions, std::error_code* error, FileDurability durability) {
    // Stores the code when the caller asked for it and yields false, so each failure path is a
    // single return.
    auto fail = [&](std::error_code code) {
        if (error) *error = code;
        return false;
    };
    auto directory = file.parent_path();
    // A bare file name has an empty parent; the temporary then goes in the current folder, beside
    // the target, so the rename stays within one folder.
    if (directory.empty()) directory = ".";
    std::filesystem::path temporary;
    int created = -1;
    // Up to 16 names are tried. Only EEXIST leads to another try; any other open error ends the
    // write at once, and 16 collisions report file_exists.
    for (int attempt = 0; attempt < 16 && created < 0; ++attempt) {
        temporary = directory / ("." + file.filename().string() + ".tmp-" + randomSuffix());
        // Exclusive and never through a link: whatever is already at that name is not touched.
        created = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (created < 0 && errno != EEXIST) return fail(lastError());
    }
    if (created < 0) return fail(std::make_error_code(std::errc::file_exists));
    Descriptor descriptor(created);
    // The file starts as 0600 and fchmod, which the umask does not affect, then sets exactly
    // `permissions`. The && chain stops at the first failing step, whose errno is read just below.
    bool written = ::fchmod(descriptor.get(), static_cast<mode_t>(permissions)) == 0 &&
                   writeAll(descriptor.get(), bytes) &&
                   (durability == FileDurability::Unsynced || ::fsync(descriptor.get()) == 0);
    // errno is read at once, before close can change it.
    std::error_code failure = written ? std::error_code() : lastError();
    // A failing close replaces the error only when every earlier step succeeded; otherwise the
    // first failure is kept.
    if (!descriptor.close() && written) {
        written = false;
        failure = lastError();
    }
    // rename replaces the target in one step; until then the old file stays as it was.
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        written = false;
        failure = lastError();
    }
    // The partial temporary is removed, so a failed write leaves no file behind.
    if (!written) {
        ::unlink(temporary.c_str());
        return fail(failure);
    }
    if (durability == FileDurability::Synced) {
        // The rename itself is made durable by syncing the folder (best effort: some file systems refuse).
        Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0) ::fsync(folder.get());
    }
    // Success clears any value left in the caller's error code.
    if (error) error->clear();
    return true;
}

std::optional<std::filesystem::path> moveFileAside(const std::filesystem::path& file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // Candidates are "<name>.corrupt-<stamp>" first, then the same with "-1" up to "-99".
    std::string base = file.filename().string() + ".corrupt-" + stamp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto aside = file.parent_path() / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
        // RENAME_NOREPLACE fails with EEXIST instead of overwriting, so a taken name moves on to
        // the next suffix.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        // EINVAL or ENOSYS means the file system or kernel lacks the flag; any other error gives
        // up.
        if (errno != EINVAL && errno != ENOSYS) return std::nullopt;
        // A file system without the no-replace rename: check the name first, then rename.
        struct stat existing {};
        // lstat counts a link at the candidate name as taken, even one that points nowhere.
        if (::lstat(aside.c_str(), &existing) == 0) continue;
        if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
