// FileLocations: the state lives in a private folder of its own inside whatever base the
// environment names, and the base's mode is never changed. These tests also run as root (CI
// does): root ignores modes when it opens files, but modes, links and owners stay observable.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a link reports its own mode and not its target's. A missing path gives 0. The
// mask 07777 keeps the setuid, setgid and sticky bits, so a home made with 01777 compares equal as
// a whole.
unsigned modeOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return 0;
    return status.st_mode & 07777;
}

// Each test works in a fresh folder named after the process id. The test's earlier value of
// NQVQX_HOME is saved in SetUp and put back in TearDown, so environment changes never leak into
// later tests.
class FileLocationsTest : public ::testing::Test {
protected:
    fs::path base = fs::temp_directory_path() / ("nqv-locations-" + std::to_string(::getpid()));
    std::optional<std::string> savedHome;

    void SetUp() override {
        if (const char* home = std::getenv("NQVQX_HOME")) savedHome = home;
        // Clears anything left by an earlier run that had the same process id, so every test
        // starts from an empty base.
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override {
        if (savedHome) ::setenv("NQVQX_HOME", savedHome->c_str(), 1);
        else ::unsetenv("NQVQX_HOME");
        ::chmod(base.c_str(), 0700);
        // Entries are opened to 0700 before removal because a 0555 home would otherwise block
        // remove_all for a user bound by modes. Links are skipped because chmod would follow them
        // and change their targets.
        for (auto& entry : fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied)) {
            if (!entry.is_symlink()) ::chmod(entry.path().c_str(), 0700);
        }
        fs::remove_all(base);
    }

    // The mode is set after creation so the umask cannot alter it. NQVQX_HOME then points at the
    // folder, so the next dataDirectory or configurationDirectory call resolves inside it.
    fs::path home(const char* name, mode_t mode) {
        auto folder = base / name;
        fs::create_directories(folder);
        ::chmod(folder.c_str(), mode);
        ::setenv("NQVQX_HOME", folder.c_str(), 1);
        return folder;
    }
};

TEST_F(FileLocationsTest, ASharedOrReadOnlyHomeKeepsItsModeAndTheStateGetsAFolderOfItsOwn) {
    // These are a shared sticky home, a read-only one and an owner-writable one. SCOPED_TRACE
    // prints the mode with any failure; it shows in decimal, so 01777 appears as 1023.
    for (mode_t mode : {01777, 0555, 0755}) {
        SCOPED_TRACE(mode);
        // The name carries the mode in decimal: 01777 becomes home-1023 and 0555 becomes home-365.
        auto folder = home(("home-" + std::to_string(mode)).c_str(), mode);
        ScopedLogCapture log;
        // Both directories are asked for before any check, so a folder that could be made exists
        // by the time the mode checks below run.
        auto data = dataDirectory();
        auto configuration = configurationDirectory();
        EXPECT_EQ(modeOf(folder), mode) << "the home's mode is never changed";
        EXPECT_EQ(data, folder / "nqvqx");
        EXPECT_EQ(configuration, folder / "nqvqx");
        // Root can create the folder even in the 0555 home, so under CI every mode takes this
        // branch.
        if (fs::exists(data)) {
            EXPECT_EQ(modeOf(data), 0700u);
        } else {
            // Only a user bound by modes cannot make the folder in a read-only home.
            EXPECT_EQ(mode, 0555u);
            EXPECT_TRUE(log.contains("cannot be made"));
        }
    }
}

TEST_F(FileLocationsTest, AnExistingOwnFolderThatOthersCanUseIsTightenedAndLogged) {
    auto folder = home("loose", 0755);
    // The own folder exists before the lookup with group write allowed (0775). dataDirectory must
    // tighten it to 0700 in place and log the fact rather than fail.
    fs::create_directory(folder / "nqvqx");
    ::chmod((folder / "nqvqx").c_str(), 0775);
    ScopedLogCapture log;
    EXPECT_EQ(dataDirectory(), folder / "nqvqx");
    EXPECT_EQ(modeOf(folder / "nqvqx"), 0700u);
    EXPECT_TRUE(log.contains("open to other users"));
}

TEST_F(FileLocationsTest, AnOwnFolderThatIsALinkIsRefusedAndNeverWrittenThrough) {
    auto folder = home("shared", 01777);
    auto elsewhere = base / "elsewhere";
    fs::create_directory(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    // The own folder name is a link to a 0755 folder outside the home. Nothing may follow it: the
    // target's mode and contents must stay as they were.
    fs::create_directory_symlink(elsewhere, folder / "nqvqx");
    ScopedLogCapture log;
    EXPECT_FALSE(ensurePrivateDirectory(folder / "nqvqx"));
    // The path is still returned after the refusal. The write below shows the refusal holds for
    // later users of that path too.
    auto configuration = configurationDirectory();
    EXPECT_TRUE(log.contains("is refused"));
    EXPECT_EQ(modeOf(elsewhere), 0755u);
    UserDefaults defaults(configuration / "settings.plist");
    defaults.setString("region", "US");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(FileLocationsTest, AnOwnFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user to test with";
    auto folder = home("planted", 01777);
    fs::create_directory(folder / "nqvqx");
    // Hands the folder to another uid and gid, which only root can do; hence the skip above.
    ASSERT_EQ(::chown((folder / "nqvqx").c_str(), 65534, 65534), 0);
    ScopedLogCapture log;
    EXPECT_FALSE(ensurePrivateDirectory(folder / "nqvqx"));
    EXPECT_TRUE(log.contains("belongs to another user"));
    // isOwnDirectory gives the same answer as ensurePrivateDirectory for a folder owned by someone
    // else.
    EXPECT_FALSE(isOwnDirectory(folder / "nqvqx"));
}

}  // namespace
}  // namespace platform
