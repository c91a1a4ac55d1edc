// PropertyList: libplist files and values as JSON and back.

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "Platform/Foundation/PropertyList.hpp"

namespace platform {
namespace {

std::filesystem::path temporaryFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(PropertyList, RoundTripsEveryKind) {
    using namespace std::chrono;
    auto date = system_clock::time_point(seconds(1415206989));
    nlohmann::json value = {
        {"text", "héllo <&>"},
        {"yes", true},
        {"no", false},
        {"count", 42},
        {"negative", -7},
        {"real", 2.5},
        {"list", {1, "two", {{"three", 3}}}},
        {"empty", nlohmann::json::object()},
        {"date", PropertyList::makeDate(date)},
        {"data", nlohmann::json::binary({0, 1, 254, 255})},
    };
    auto xml = PropertyList::toXML(value);
    EXPECT_THAT(xml, ::testing::HasSubstr("<date>2014-11-05T17:03:09Z</date>"));
    auto read = PropertyList::fromData(xml);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value);
    EXPECT_EQ(PropertyList::dateValue(read->at("date")), date);
}

TEST(PropertyList, NullsAreLeftOut) {
    nlohmann::json value = {{"kept", 1}, {"dropped", nullptr}, {"list", {1, nullptr, 2}}};
    auto read = PropertyList::fromData(PropertyList::toXML(value));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (nlohmann::json{{"kept", 1}, {"list", {1, 2}}}));
    EXPECT_EQ(PropertyList::fromData(PropertyList::toXML(nullptr)), nlohmann::json::object());
}

TEST(PropertyList, BrokenInputGivesNothing) {
    for (const char* text : {"", "not a plist", "<plist><dict><key>a</key>", "bplist00garbage",
                             "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>b</dict></plist>"}) {
        EXPECT_FALSE(PropertyList::fromData(text)) << text;
    }
    EXPECT_FALSE(PropertyList::readFile("/nonexistent/file.plist"));
    EXPECT_FALSE(PropertyList::dateValue(nlohmann::json{{"$date", "soon"}}));
    EXPECT_FALSE(PropertyList::dateValue(nlohmann::json{{"$date", 1}, {"other", 2}}));
}

TEST(PropertyList, WritesFilesAtomicallyWithTheirMode) {
    auto folder = temporaryFolder("nqv-plist");
    auto file = folder / "values.plist";
    ASSERT_TRUE(PropertyList::writeFile(file, {{"a", 1}}));
    ASSERT_TRUE(PropertyList::writeFile(file, {{"a", 2}}));
    EXPECT_EQ(PropertyList::readFile(file), (nlohmann::json{{"a", 2}}));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(PropertyList::writeFile(folder / "missing" / "values.plist", {{"a", 1}}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
