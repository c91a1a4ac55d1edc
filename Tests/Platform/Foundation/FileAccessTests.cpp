// FileAccess: whole-file reads of regular files only, within a limit; atomic writes that no link
// or leftover in the folder can redirect.

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/Foundation/FileAccess.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Before each test the per-process folder is emptied, and after it the folder is removed. The
// helpers write and read raw bytes, read permission bits without following links, and count the
// entries in the folder.
class FileAccessTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() / ("nqv-files-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void write(const fs::path& file, const std::string& contents) { std::ofstream(file, std::ios::binary) << contents; }
    static std::string contents(const fs::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    static unsigned modeOf(const fs::path& path) {
        struct stat status {};
        // A missing path gives 0.
        if (::lstat(path.c_str(), &status) != 0) return 0;
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
        return status.st_mode & 07777;
    }
    // Counts the folder's direct entries, which the tests use to spot leftover temporary files.
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {})); }
};

TEST_F(FileAccessTest, ReadsOnlyRegularFilesWithinTheLimit) {
    // An embedded NUL: the read must return all three bytes, not stop at the zero.
    write(folder / "plain", std::string("a\0b", 3));
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "plain", folder / "link");
    // A sparse gigabyte: refused by its size before anything is read.
    { std::ofstream(folder / "huge"); }
    // Resizing to 2^30 bytes makes a large file without writing any data.
    fs::resize_file(folder / "huge", 1ull << 30);
    // Eleven bytes, so limits of 10 and 11 sit on either side of it: a file exactly at the limit
    // is read.
    write(folder / "eleven", "0123456789A");

    struct Case {
        fs::path file;
        std::uint64_t limit;
        FileLinkPolicy links;
        FileReadStatus expected;
    } cases[] = {
        {folder / "plain", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::Read},
        {folder / "missing", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::Missing},
        {folder / "missing" / "below", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::Missing},
        // A FIFO with no writer would block a plain open for ever.
        {folder / "fifo", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::NotRegularFile},
        {"/dev/zero", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::NotRegularFile},
        {folder / "folder", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::NotRegularFile},
        {folder / "link", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::Read},
        {folder / "link", kDefaultFileSizeLimit, FileLinkPolicy::Refuse, FileReadStatus::NotRegularFile},
        {folder / "huge", kDefaultFileSizeLimit, FileLinkPolicy::Follow, FileReadStatus::TooLarge},
        {folder / "eleven", 10, FileLinkPolicy::Follow, FileReadStatus::TooLarge},
        {folder / "eleven", 11, FileLinkPolicy::Follow, FileReadStatus::Read},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.file.string() + " limit " + std::to_string(item.limit));
        auto read = readWholeFile(item.file, item.limit, item.links);
        EXPECT_EQ(read.status, item.expected);
        // Every refusal comes back with no bytes at all.
        if (!read.isRead()) {
            EXPECT_TRUE(read.bytes.empty());
        }
    }
    EXPECT_EQ(readWholeFile(folder / "plain").bytes, std::string("a\0b", 3));
    // contentsOfFile gives the bytes when the read succeeds and tests false when it is refused.
    EXPECT_EQ(contentsOfFile(folder / "eleven", 11), "0123456789A");
    EXPECT_FALSE(contentsOfFile(folder / "fifo"));
}

TEST_F(FileAccessTest, WritesWholeFilesWithExactlyTheirMode) {
    auto file = folder / "values";
    // The process's umask must not loosen or tighten what the caller asked for.
    mode_t previous = ::umask(077);
    // Under umask 077 the group-read bit would be stripped if the mode went through it; the check
    // expects exactly 0640.
    EXPECT_TRUE(writeFileAtomically(file, "first", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read));
    ::umask(previous);
    EXPECT_EQ(modeOf(file), 0640u);
    // Rewriting with a narrower mode must also narrow the existing file, to 0600.
    EXPECT_TRUE(writeFileAtomically(file, "second", fs::perms::owner_read | fs::perms::owner_write));
    EXPECT_EQ(contents(file), "second");
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(FileAccessTest, LinksAndLeftoversInTheFolderCannotRedirectAWrite) {
    auto outside = folder / "outside";
    write(outside, "precious");
    // 0644 on the outside file, so any change of its mode would show.
    fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                 fs::perms::others_read);
    // The old fixed temporary names, and the target itself, planted as links to a file elsewhere.
    for (const char* name : {"values.tmp", ".values.tmp", "values"}) fs::create_symlink(outside, folder / name);
    EXPECT_TRUE(writeFileAtomically(folder / "values", "mine", fs::perms::owner_read | fs::perms::owner_write));
    // The outside file keeps both its contents and its mode.
    EXPECT_EQ(contents(outside), "precious");
    EXPECT_EQ(modeOf(outside), 0644u);
    // The link at the target is replaced by a regular file, not written through.
    EXPECT_FALSE(fs::is_symlink(folder / "values"));
    EXPECT_EQ(contents(folder / "values"), "mine");
}

TEST_F(FileAccessTest, AFailedWriteLeavesThePreviousFileAndNoTemporary) {
    std::error_code error;
    // A missing parent folder fails with no_such_file_or_directory, reported through the optional
    // error argument.
    EXPECT_FALSE(writeFileAtomically(folder / "missing" / "values", "x", fs::perms::owner_read, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // A folder in the target's place cannot be replaced by a file.
    fs::create_directory(folder / "taken");
    write(folder / "taken" / "inside", "kept");
    // Some error must be set; its exact code is not checked.
    EXPECT_FALSE(writeFileAtomically(folder / "taken", "x", fs::perms::owner_read, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(contents(folder / "taken" / "inside"), "kept");
    // Only "taken" remains, with no temporary file beside it.
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace platform
