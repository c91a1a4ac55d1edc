// UserDefaults: a property-list file of settings, safe from any thread, written on synchronize and
// when the store goes away.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/PropertyList.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/UserDefaults.hpp"

namespace platform {
namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // The process id and the test name keep every test's file apart.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("nqv-defaults-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path file = folder / "defaults.plist";

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(UserDefaultsTest, TypedValues) {
    UserDefaults defaults(file);
    using namespace std::chrono;
    auto date = system_clock::time_point(seconds(1415206989));
    defaults.setString("text", "value");
    defaults.setBool("flag", true);
    defaults.setInteger("count", 7);
    defaults.setDate("when", date);
    EXPECT_EQ(defaults.stringForKey("text"), "value");
    EXPECT_TRUE(defaults.boolForKey("flag"));
    EXPECT_EQ(defaults.integerForKey("count"), 7);
    EXPECT_EQ(defaults.dateForKey("when"), date);
    // A typed getter gives nothing when the stored value has another kind; getters do not convert.
    EXPECT_FALSE(defaults.stringForKey("count"));
    EXPECT_FALSE(defaults.dateForKey("text"));
    EXPECT_FALSE(defaults.objectForKey("missing"));
    EXPECT_FALSE(defaults.boolForKey("missing"));
    // Setting null removes the key.
    defaults.setObject("text", nullptr);
    EXPECT_FALSE(defaults.objectForKey("text"));
}

TEST_F(UserDefaultsTest, BooleanReadings) {
    UserDefaults defaults(file);
    struct Case {
        nlohmann::json value;
        bool reading;
    };
    const Case cases[] = {{true, true}, {false, false}, {1, true},     {0, false},  {2.5, true},
                          {"YES", true}, {"no", false}, {"1", true},   {"0", false}, {"true", true},
                          {"", false},  {nlohmann::json::array(), false}};
    for (const auto& [value, reading] : cases) {
        // The one key is overwritten by each case, so every reading sees only that case's value.
        defaults.setObject("key", value);
        EXPECT_EQ(defaults.boolForKey("key"), reading) << value.dump();
    }
}

TEST_F(UserDefaultsTest, SynchronizeWritesAndANewStoreReads) {
    {
        UserDefaults defaults(file);
        defaults.setString("region", "LAT");
        EXPECT_TRUE(defaults.synchronize());
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        defaults.setString("later", "kept at exit");
    }
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.stringForKey("region"), "LAT");
    EXPECT_EQ(reopened.stringForKey("later"), "kept at exit");
}

TEST_F(UserDefaultsTest, AnUnreadableFileGivesAnEmptyStore) {
    // Writing "garbage" leaves a file that is not a property list.
    std::ofstream(file) << "garbage";
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    defaults.setBool("fresh", true);
    // Saving replaces the unreadable file with a good one.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_TRUE(UserDefaults(file).boolForKey("fresh"));
}

// Whatever is in the settings file, the application starts with default settings and keeps the
// file aside, byte for byte, for inspection.
TEST_F(UserDefaultsTest, AFileThatCannotBeReadIsMovedAsideAndTheStoreStartsEmpty) {
    using namespace std::string_literals;
    std::string deep = "<?xml version=\"1.0\"?><plist>";
    // 200,000 dictionaries are opened and never closed.
    for (int level = 0; level < 200000; ++level) deep += "<dict><key>a</key>";
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"a NUL inside a text", "<?xml version=\"1.0\"?><plist><dict><key>env</key><string>Dev\0x</string></dict></plist>"s},
        {"nesting that overflows the parser's stack", deep},
        {"a list where the dictionary belongs", "<?xml version=\"1.0\"?><plist><array/></plist>"},
        {"garbage", "garbage"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // The folder is rebuilt for each case, so the listing below sees only this case's kept
        // file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(file, std::ios::binary) << item.contents;
        ScopedLogCapture log;
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
        // The original name is freed, and the file survives under a new name.
        EXPECT_FALSE(std::filesystem::exists(file));
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u);
        // Only the prefix is fixed; the rest of the name is not checked.
        EXPECT_THAT(kept[0].filename().string(), ::testing::StartsWith("defaults.plist.corrupt-"));
        std::ifstream stream(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}), item.contents);
        // The log names the kept file, so it can be found for inspection.
        EXPECT_TRUE(log.contains(kept[0].filename().string()));
        // A save writes a fresh file and leaves the kept one alone.
        defaults.setBool("fresh", true);
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_TRUE(UserDefaults(file).boolForKey("fresh"));
        EXPECT_TRUE(std::filesystem::exists(kept[0]));
    }
}

// A settings file that is a FIFO, a device or hundreds of megabytes must neither hang nor exhaust
// memory: it is not read, and it is moved out of the way.
TEST_F(UserDefaultsTest, OnlyRegularSettingsFilesWithinTheLimitAreRead) {
    enum class Kind { Fifo, DeviceLink, Huge };
    for (Kind kind : {Kind::Fifo, Kind::DeviceLink, Kind::Huge}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (kind == Kind::Fifo) {
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        // A link to /dev/zero: reading it would never reach an end.
        if (kind == Kind::DeviceLink) std::filesystem::create_symlink("/dev/zero", file);
        if (kind == Kind::Huge) {
            { std::ofstream(file) << "<?xml"; }
            // The file grows to 512 MiB, with its first bytes still looking like XML.
            std::filesystem::resize_file(file, 512ull * 1024 * 1024);
        }
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
        // symlink_status does not follow links, so a link that was moved away counts as gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        // The single entry is the moved-aside file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    }
}

TEST_F(UserDefaultsTest, StoredDatesBeyondTheClocksRangeAreAbsent) {
    // The first two dates are stored as $date dictionaries with out-of-range seconds, and the
    // third as a plist date element.
    std::ofstream(file) << "<?xml version=\"1.0\"?><plist><dict>"
                           "<key>soon</key><dict><key>$date</key><real>1e12</real></dict>"
                           "<key>never</key><dict><key>$date</key><real>1e300</real></dict>"
                           "<key>fine</key><date>2014-11-05T17:03:09Z</date>"
                           "</dict></plist>";
    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.dateForKey("soon"));
    EXPECT_FALSE(defaults.dateForKey("never"));
    EXPECT_EQ(defaults.dateForKey("fine"), std::chrono::system_clock::time_point(std::chrono::seconds(1415206989)));
}

TEST_F(UserDefaultsTest, SafeFromManyThreads) {
    UserDefaults defaults(file);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < 200; ++index) {
                defaults.setInteger("k" + std::to_string(thread) + "-" + std::to_string(index % 10), index);
                defaults.boolForKey("k0-0");
                // Saves mix with the writes and reads of the other threads.
                if (index % 50 == 0) defaults.synchronize();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(file).dictionaryRepresentation().size(), 40u);
}

TEST(UserDefaultsStandard, LivesInTheConfigurationDirectory) {
    // The standard store's file is in the real configuration directory. The test therefore removes
    // its key and saves again before it ends.
    EXPECT_EQ(UserDefaults::standard().filePath().parent_path(), configurationDirectory());
    UserDefaults::standard().setString("standard-test", "x");
    EXPECT_TRUE(UserDefaults::standard().synchronize());
    UserDefaults::standard().setString("unsaved", "y");
    // The reset drops the store without saving. What synchronize wrote is found again, while the
    // unsaved value is gone.
    UserDefaults::resetStandardForTesting();
    EXPECT_EQ(UserDefaults::standard().stringForKey("standard-test"), "x");
    EXPECT_FALSE(UserDefaults::standard().objectForKey("unsaved"));
    UserDefaults::standard().removeObjectForKey("standard-test");
    UserDefaults::standard().synchronize();
}

// At exit the standard store writes what was not saved, while a worker may still be reading it.
TEST_F(UserDefaultsTest, TheStandardStoreWritesAtExitAndOutlivesItsLastReaders) {
    // The child process runs exit on its own, so the exit-time write cannot disturb this process.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("NQVQX_HOME", folder.c_str(), 1);
        // The reset makes the standard store take its file from the new home.
        UserDefaults::resetStandardForTesting();
        UserDefaults::standard().setString("unsaved", "written at exit");
        // The detached reader keeps using the standard store while exit runs.
        std::thread([] {
            for (;;) UserDefaults::standard().stringForKey("unsaved");
        }).detach();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // std::exit runs the exit-time handlers, where the standard store must write while the
        // reader is still running.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit with status 0 shows the write at exit did not crash against the reader.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::filesystem::path written;
    // The search is recursive because the settings file lies in the private folder below the home,
    // not in the home itself.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".plist") written = entry.path();
    }
    ASSERT_FALSE(written.empty()) << "no settings file was written at exit";
    EXPECT_EQ(UserDefaults(written).stringForKey("unsaved"), "written at exit");
}

}  // namespace
}  // namespace platform
