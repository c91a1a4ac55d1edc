// StringTable: the application's strings file, and keys that stand for themselves.

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gmock/gmock.h>

#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/StringTable.hpp"

namespace platform {
namespace {

using Entries = std::map<std::string, std::string>;

TEST(StringTable, ParsesTheStringsFormat) {
    auto parsed = StringTable::parse(R"(/* comment */
        "Menu" = "Menu";
        // line comment
        "quote" = "say \"hi\"\n";
        bare_key = "bare";
        "alone";
        "unicode" = "caf\u00E9 \uD83D\uDE00";
    )");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, (Entries{{"Menu", "Menu"},
                                {"quote", "say \"hi\"\n"},
                                {"bare_key", "bare"},
                                {"alone", "alone"},
                                {"unicode", "caf\xC3\xA9 \xF0\x9F\x98\x80"}}));
    // Empty text is a valid, empty table, not a failure.
    EXPECT_EQ(StringTable::parse(""), Entries{});
}

TEST(StringTable, MalformedTextGivesNothing) {
    for (const char* text : {"\"a\" = \"b\"", "\"a\" = ;", "\"a = \"b\";", "/* open", "\"a\" = \"\\u12\";", "= \"b\";"}) {
        EXPECT_FALSE(StringTable::parse(text)) << text;
    }
}

TEST(StringTable, LooksUpTheBundlesTableAndFallsBackToTheKey) {
    EXPECT_EQ(localizedString("Menu"), "Menu");
    // A key not in the table comes back as itself.
    EXPECT_EQ(localizedString("No such key"), "No such key");

    auto folder = std::filesystem::temp_directory_path() / ("nqv-strings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Localizable.strings") << "\"Menu\" = \"Men\xC3\xBA\";\n";
    auto original = Bundle::main().resourceDirectory();
    Bundle::main().setResourceDirectoryForTesting(folder);
    EXPECT_EQ(localizedString("Menu"), "Men\xC3\xBA");
    // Restoring the original directory restores the original lookup, so other tests see the usual
    // table.
    Bundle::main().setResourceDirectoryForTesting(original);
    EXPECT_EQ(localizedString("Menu"), "Menu");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
