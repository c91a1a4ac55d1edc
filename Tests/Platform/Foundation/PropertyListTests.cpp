// PropertyList: libplist files and values as JSON and back.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "Platform/Foundation/PropertyList.hpp"

namespace platform {
namespace {

// The process id keeps concurrent runs apart. create_directories does not fail when the folder
// already exists.
std::filesystem::path temporaryFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// A binary property list from its objects (each given whole, marker first): one-byte offsets
// are too small for long lists, so offsets and references are four bytes wide.
std::string binaryList(const std::vector<std::string>& objects, std::uint32_t top = 0) {
    // Writes the low size bytes of value, most significant first. For example, 0x0102 with size 4
    // gives 00 00 01 02.
    auto bigEndian = [](std::uint64_t value, int size) {
        std::string bytes;
        for (int index = size - 1; index >= 0; --index) bytes += static_cast<char>((value >> (8 * index)) & 0xFF);
        return bytes;
    };
    // Magic and version take 8 bytes, so the first object always sits at offset 8.
    std::string data = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        // Each offset is recorded before the object is appended, so it points at that object's
        // marker byte.
        offsets.push_back(data.size());
        data += object;
    }
    // The offset table starts right after the last object. The trailer names this position.
    std::uint64_t table = data.size();
    for (auto offset : offsets) data += bigEndian(offset, 4);
    // The 32-byte trailer is six unused bytes, then offset size 4 and reference size 4, then the
    // object count, the top object index and the table offset, each 8 bytes wide. For {"\x51a"}:
    // the object is at 8, the table is at 10 and holds 00 00 00 08, and the trailer follows.
    data += std::string(6, '\0');
    data += static_cast<char>(4);
    data += static_cast<char>(4);
    data += bigEndian(objects.size(), 8) + bigEndian(top, 8) + bigEndian(table, 8);
    return data;
}

// Four bytes, big-endian, to match the reference size of 4 that binaryList writes. For example, 1
// becomes 00 00 00 01.
std::string reference(std::uint32_t index) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((index >> shift) & 0xFF);
    return bytes;
}

// Opens depth arrays and then closes them all. Depth 0 gives an empty plist element.
std::string nestedXML(int depth) {
    std::string text = "<?xml version=\"1.0\"?><plist>";
    for (int level = 0; level < depth; ++level) text += "<array>";
    for (int level = 0; level < depth; ++level) text += "</array>";
    return text + "</plist>";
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
        {"date", dateJSON(date)},
        {"data", nlohmann::json::binary({0, 1, 254, 255})},
    };
    auto xml = PropertyList::toXML(value);
    EXPECT_THAT(xml, ::testing::HasSubstr("<date>2014-11-05T17:03:09Z</date>"));
    // Reading the XML back must give the same JSON, including the binary data and the date object.
    // toXML must therefore keep every kind it was given.
    auto read = PropertyList::fromData(xml);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value);
    // dateFromJSON turns the date form back into the original time_point.
    EXPECT_EQ(dateFromJSON(read->at("date")), date);
}

TEST(PropertyList, NullsAreLeftOut) {
    // Nulls vanish from dictionaries and from arrays alike, so the list closes up to {1, 2}.
    nlohmann::json value = {{"kept", 1}, {"dropped", nullptr}, {"list", {1, nullptr, 2}}};
    auto read = PropertyList::fromData(PropertyList::toXML(value));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (nlohmann::json{{"kept", 1}, {"list", {1, 2}}}));
    // A top-level null is written as something that reads back as an empty object, not as nothing.
    EXPECT_EQ(PropertyList::fromData(PropertyList::toXML(nullptr)), nlohmann::json::object());
}

TEST(PropertyList, BrokenInputGivesNothing) {
    // The cases are empty text, plain words, a truncated dictionary, a binary header followed by
    // garbage, and a string closed by the wrong tag.
    for (const char* text : {"", "not a plist", "<plist><dict><key>a</key>", "bplist00garbage",
                             "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>b</dict></plist>"}) {
        EXPECT_FALSE(PropertyList::fromData(text)) << text;
    }
    EXPECT_FALSE(PropertyList::readFile("/nonexistent/file.plist"));
    // A date object whose value is not a number is no date. Neither is one with a key besides
    // $date.
    EXPECT_FALSE(dateFromJSON(nlohmann::json{{"$date", "soon"}}));
    EXPECT_FALSE(dateFromJSON(nlohmann::json{{"$date", 1}, {"other", 2}}));
}

TEST(PropertyList, WritesFilesAtomicallyWithTheirMode) {
    auto folder = temporaryFolder("nqv-plist");
    auto file = folder / "values.plist";
    // Writing twice checks that an existing file is replaced, not appended to or refused.
    ASSERT_TRUE(PropertyList::writeFile(file, {{"a", 1}}));
    ASSERT_TRUE(PropertyList::writeFile(file, {{"a", 2}}));
    EXPECT_EQ(PropertyList::readFile(file), (nlohmann::json{{"a", 2}}));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    // The parent folder is not created; writing into a missing folder fails.
    EXPECT_FALSE(PropertyList::writeFile(folder / "missing" / "values.plist", {{"a", 1}}));
    std::filesystem::remove_all(folder);
}

// libplist stops the process on these (an assertion, or a stack overflow while it parses or frees
// the document), so they must be refused before it sees them.
TEST(PropertyList, InputThatWouldStopTheProcessIsRefused) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NUL. Without it the literal would end at \0.
    auto nulInText = "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>x\0y</string></dict></plist>"s;
    auto nulInKey = "<?xml version=\"1.0\"?><plist><dict><key>a\0b</key><string>xy</string></dict></plist>"s;
    std::vector<std::string> chain;
    // 0xA1 marks a one-element array; each array references the next object. The 0x08 (false) at
    // the end closes the chain, so the nesting is 100,000 deep.
    for (std::uint32_t index = 0; index < 100000; ++index) chain.push_back(std::string(1, static_cast<char>(0xA1)) + reference(index + 1));
    chain.push_back(std::string(1, static_cast<char>(0x08)));
    // Forty arrays, each holding the next one twice: 2^40 nodes once libplist copies the shared ones.
    std::vector<std::string> shared;
    for (std::uint32_t index = 0; index < 40; ++index) {
        // 0xA2 is a two-element array. Both elements are the same next object, so the binary stays
        // 41 objects while a full copy doubles at every level.
        shared.push_back(std::string(1, static_cast<char>(0xA2)) + reference(index + 1) + reference(index + 1));
    }
    shared.push_back(std::string(1, static_cast<char>(0x08)));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"NUL inside an XML text", nulInText},
        {"NUL inside an XML key", nulInKey},
        {"XML nested 100,000 deep", nestedXML(100000)},
        {"XML nested one beyond the limit", nestedXML(256)},
        {"binary nested 100,000 deep", binaryList(chain)},
        {"binary array holding itself", binaryList({std::string(1, static_cast<char>(0xA1)) + reference(0)})},
        {"binary sharing that expands to 2^40 nodes", binaryList(shared)},
        {"binary text with a NUL", binaryList({"\x53" "a\0b"s})},
        {"binary reference out of range", binaryList({std::string(1, static_cast<char>(0xA1)) + reference(7)})},
    };
    for (const auto& item : cases) {
        EXPECT_FALSE(PropertyList::fromData(item.bytes)) << item.name;
    }
    EXPECT_TRUE(PropertyList::fromData(nestedXML(255))) << "nesting up to the limit is read";
}

TEST(PropertyList, ReadsAWellFormedBinaryList) {
    // {"a": ["b", "b"]}: the text object is shared by both entries, as binary lists do.
    auto bytes = binaryList({std::string(1, static_cast<char>(0xD1)) + reference(1) + reference(2),
                             "\x51" "a",
                             std::string(1, static_cast<char>(0xA2)) + reference(3) + reference(3),
                             "\x51" "b"});
    EXPECT_EQ(PropertyList::fromData(bytes), (nlohmann::json{{"a", {"b", "b"}}}));
}

TEST(PropertyList, DatesBeyondTheClocksRangeAreAbsent) {
    // Numbers this far from zero cannot become a system_clock time_point and read as absent rather
    // than wrapping.
    for (double seconds : {1e12, -1e12, 1e300, -1e300}) {
        EXPECT_FALSE(dateFromJSON(nlohmann::json{{"$date", seconds}})) << seconds;
    }
    using namespace std::chrono;
    // Values inside the range convert exactly to whole seconds, in both directions from the epoch.
    EXPECT_EQ(dateFromJSON(nlohmann::json{{"$date", 4102444800.0}}),
              system_clock::time_point(seconds(4102444800)));
    EXPECT_EQ(dateFromJSON(nlohmann::json{{"$date", -2208988800.0}}),
              system_clock::time_point(seconds(-2208988800)));
}

}  // namespace
}  // namespace platform
