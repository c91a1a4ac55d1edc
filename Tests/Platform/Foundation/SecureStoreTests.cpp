// SecureStore: one private file per item, replaced atomically, found again by a new store.

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/SecureStore.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform {
namespace {

class SecureStoreTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nqv-secure-" + std::to_string(::getpid())) / "store";
    void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }

    static unsigned modeOf(const std::filesystem::path& path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return 0;
        return status.st_mode & 0777;
    }
};

TEST_F(SecureStoreTest, StoresReplacesAndRemoves) {
    SecureStore store("com.nqv", "com.nqv", folder);
    EXPECT_FALSE(store.stringForKey("item"));
    EXPECT_TRUE(store.setString("item", std::string("first")));
    EXPECT_TRUE(store.setString("item", std::string("second\0with nul", 15)));
    EXPECT_EQ(store.stringForKey("item"), std::string("second\0with nul", 15));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(store.pathForKey("item")), 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(store.setString("item", std::nullopt));
    EXPECT_FALSE(store.stringForKey("item"));
    EXPECT_TRUE(store.removeItem("item"));
}

TEST_F(SecureStoreTest, ANewStoreFindsTheItemsOfItsServiceAndGroupOnly) {
    SecureStore("com.nqv", "com.nqv", folder).setString("udidKey", std::string("abc"));
    EXPECT_EQ(SecureStore("com.nqv", "com.nqv", folder).stringForKey("udidKey"), "abc");
    EXPECT_FALSE(SecureStore("com.other", "com.nqv", folder).stringForKey("udidKey"));
    EXPECT_FALSE(SecureStore("com.nqv", "com.other", folder).stringForKey("udidKey"));
}

TEST_F(SecureStoreTest, NamesCannotLeaveTheDirectory) {
    SecureStore store("../..", "/etc", folder);
    EXPECT_TRUE(store.setString("../../escape", std::string("x")));
    EXPECT_EQ(store.pathForKey("../../escape").parent_path(), folder);
    EXPECT_EQ(store.stringForKey("../../escape"), "x");
    // Distinct names never share a file.
    EXPECT_NE(SecureStore("a.b", "c", folder).pathForKey("d"), SecureStore("a", "b.c", folder).pathForKey("d"));
}

TEST_F(SecureStoreTest, ValuesAreNeverLogged) {
    ScopedLogCapture log;
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the directory should be";
    SecureStore store("com.nqv", "com.nqv", folder);
    EXPECT_FALSE(store.setString("DevRegToken", std::string("secret-value")));
    EXPECT_TRUE(log.contains("DevRegToken"));
    EXPECT_FALSE(log.contains("secret-value"));
    std::filesystem::remove(folder);
}

TEST(SecureStoreDefault, LivesInThePrivateDataDirectory) {
    EXPECT_EQ(SecureStore::defaultDirectory(), dataDirectory() / "secure-store");
}

}  // namespace
}  // namespace platform
