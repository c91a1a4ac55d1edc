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
    // The store folder is one level below a per-process parent. TearDown removes the parent, which
    // also takes away the links, FIFOs and outside files tests create beside the store. The store
    // folder itself is left for SecureStore to create.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nqv-secure-" + std::to_string(::getpid())) / "store";
    void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }

    // Uses stat, which follows links, and masks with 0777, ignoring special bits.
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
    // The explicit length 15 keeps the NUL, so values must survive as raw bytes.
    EXPECT_TRUE(store.setString("item", std::string("second\0with nul", 15)));
    EXPECT_EQ(store.stringForKey("item"), std::string("second\0with nul", 15));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(store.pathForKey("item")), 0600u);
    // One entry after two writes shows the replacement left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // Setting nullopt deletes the item. removeItem on the now missing item still reports success.
    EXPECT_TRUE(store.setString("item", std::nullopt));
    EXPECT_FALSE(store.stringForKey("item"));
    EXPECT_TRUE(store.removeItem("item"));
}

TEST_F(SecureStoreTest, ANewStoreFindsTheItemsOfItsServiceAndGroupOnly) {
    // Each temporary store is gone before the next is built, so the value must come from the file,
    // not from memory.
    SecureStore("com.nqv", "com.nqv", folder).setString("udidKey", std::string("abc"));
    EXPECT_EQ(SecureStore("com.nqv", "com.nqv", folder).stringForKey("udidKey"), "abc");
    // Service and group are both part of an item's identity; changing either one finds nothing.
    EXPECT_FALSE(SecureStore("com.other", "com.nqv", folder).stringForKey("udidKey"));
    EXPECT_FALSE(SecureStore("com.nqv", "com.other", folder).stringForKey("udidKey"));
}

TEST_F(SecureStoreTest, NamesCannotLeaveTheDirectory) {
    // A service, group and key full of path syntax must still map to a file directly inside
    // folder.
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
    // A regular file stands where the folder should be, so setString has to fail and log.
    std::ofstream(folder) << "a file where the directory should be";
    SecureStore store("com.nqv", "com.nqv", folder);
    EXPECT_FALSE(store.setString("DevRegToken", std::string("secret-value")));
    // The log names the key but never the value.
    EXPECT_TRUE(log.contains("DevRegToken"));
    EXPECT_FALSE(log.contains("secret-value"));
    std::filesystem::remove(folder);
}

// What another local user could plant in the store. Root ignores modes when it opens files, but
// links, file kinds, owners and modes stay observable, so these run as root too.
TEST_F(SecureStoreTest, AStoreFolderThatIsALinkIsRefusedAndLeftAlone) {
    auto elsewhere = folder.parent_path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    // This file carries the name the store would use for item, so any read through the link would
    // find it.
    std::ofstream(elsewhere / "com%2Enqv.com%2Enqv.item.item") << "x";
    // Here the store folder itself is the link.
    std::filesystem::create_directory_symlink(elsewhere, folder);
    ScopedLogCapture log;
    SecureStore store("com.nqv", "com.nqv", folder);
    EXPECT_FALSE(store.setString("item", std::string("secret")));
    EXPECT_FALSE(store.stringForKey("item"));
    EXPECT_FALSE(store.removeItem("item"));
    // The target keeps its mode and holds only the planted file: nothing was tightened, written or
    // removed through the link.
    EXPECT_EQ(modeOf(elsewhere), 0755u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(SecureStoreTest, ItemsThatAreLinksOrNotFilesAreRefused) {
    SecureStore store("com.nqv", "com.nqv", folder);
    ASSERT_TRUE(store.setString("real", std::string("value")));
    auto outside = folder.parent_path() / "outside";
    std::ofstream(outside) << "someone else's";
    // The item's own path is a link to a file outside the store.
    std::filesystem::create_symlink(outside, store.pathForKey("link"));
    // Opening a FIFO to read normally blocks until a writer appears, so the read below must not
    // open it that way.
    ASSERT_EQ(::mkfifo(store.pathForKey("fifo").c_str(), 0600), 0);
    ScopedLogCapture log;
    EXPECT_FALSE(store.stringForKey("link"));
    EXPECT_TRUE(log.contains("\"link\" is a link"));
    EXPECT_FALSE(store.stringForKey("fifo")) << "and it does not wait for a writer";
    // Refusing bad items leaves good items in the same folder readable.
    EXPECT_EQ(store.stringForKey("real"), "value");
}

TEST_F(SecureStoreTest, LooseModesOnExistingItemsAndTheFolderAreTightenedAndLogged) {
    SecureStore store("com.nqv", "com.nqv", folder);
    // After a good write, the item is loosened to 0644 and the folder to 0755.
    ASSERT_TRUE(store.setString("item", std::string("value")));
    ::chmod(store.pathForKey("item").c_str(), 0644);
    ::chmod(folder.c_str(), 0755);
    ScopedLogCapture log;
    // A plain read tightens both the item and the folder, as the next two checks show.
    EXPECT_EQ(store.stringForKey("item"), "value");
    EXPECT_EQ(modeOf(store.pathForKey("item")), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(log.contains("open to other users"));
    // The message must not include the stored value.
    EXPECT_FALSE(log.contains("value"));
}

TEST_F(SecureStoreTest, ItemsAndFoldersOfAnotherUserAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user to test with";
    SecureStore store("com.nqv", "com.nqv", folder);
    ASSERT_TRUE(store.setString("item", std::string("planted")));
    // Once the item belongs to another uid, reading it is refused.
    ASSERT_EQ(::chown(store.pathForKey("item").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(store.stringForKey("item"));
    // Once the folder also belongs to another uid, writes are refused and no file is created.
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(store.setString("other", std::string("secret")));
    EXPECT_FALSE(std::filesystem::exists(store.pathForKey("other")));
}

TEST(SecureStoreDefault, LivesInThePrivateDataDirectory) {
    EXPECT_EQ(SecureStore::defaultDirectory(), dataDirectory() / "secure-store");
}

}  // namespace
}  // namespace platform
