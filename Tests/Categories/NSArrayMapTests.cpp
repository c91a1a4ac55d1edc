// NSArray(Map) and NSArray(Filtering): map, filter, flatten, grouping into sections and the
// playable filter.

#include <gmock/gmock.h>

#include "Classes/DataModels/NSArray+Filtering.hpp"
#include "Categories/NSArray+Map.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"

namespace nqv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each helper returns an empty result for empty input. The grouping helper takes a key function
// and a comparator that returns an int.
TEST(NSArrayMap, EmptyListsGiveEmptyLists) {
    std::vector<int> empty;
    EXPECT_THAT(map(empty, [](int value) { return value; }), IsEmpty());
    EXPECT_THAT(filter(empty, [](int) { return true; }), IsEmpty());
    EXPECT_THAT(flatten(std::vector<std::vector<int>>{}), IsEmpty());
    EXPECT_THAT(sectionsGroupedByKeyPath(empty, [](int value) { return value; }, [](int, int) { return 0; }), IsEmpty());
}

TEST(NSArrayMap, AbsentResultsAreSkipped) {
    std::vector<int> values{1, 2, 3};
    // A result of nullopt drops the element, so a callback that never returns a value gives an
    // empty list.
    auto none = map(values, [](int) -> std::optional<int> { return std::nullopt; });
    EXPECT_THAT(none, IsEmpty());
    auto withoutSecond =
        map(values, [](int value, std::size_t index) -> std::optional<int> {
            if (index == 1) return std::nullopt;
            return value * 10;
        });
    EXPECT_THAT(withoutSecond, ElementsAre(10, 30));
    // mutableMap drops null pointers: the value 2 yields null, so only 1 and 3 remain and
    // pointers[1] points at 3.
    auto pointers = mutableMap(values, [](int value) { return value == 2 ? nullptr : std::make_shared<int>(value); });
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(*pointers[1], 3);
}

TEST(NSArrayMap, StopFlagEndsTheWalkAfterTheCurrentElement) {
    std::vector<int> values{10, 11, 12, 13, 14};
    std::vector<std::size_t> visited;
    // Setting stop at index 1 still keeps element 1, and indices 2 to 4 are never visited, so the
    // result is 10 and 11.
    auto mapped = map(values, [&](int value, std::size_t index, bool& stop) {
        visited.push_back(index);
        if (index == 1) stop = true;
        return value;
    });
    EXPECT_THAT(mapped, ElementsAre(10, 11));
    EXPECT_THAT(visited, ElementsAre(0u, 1u));

    visited.clear();
    // filter obeys the stop flag the same way: the current element is kept and the walk then ends.
    auto kept = filter(values, [&](int, std::size_t index, bool& stop) {
        visited.push_back(index);
        if (index == 1) stop = true;
        return true;
    });
    EXPECT_THAT(kept, ElementsAre(10, 11));
    EXPECT_THAT(visited, ElementsAre(0u, 1u));
}

TEST(NSArrayMap, ResultsShareTheElements) {
    auto first = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> values{first, std::make_shared<int>(2)};
    // The kept entry is the same shared pointer as first, not a copy of its int.
    auto kept = filter(values, [](const std::shared_ptr<int>& value) { return *value == 1; });
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], first);
}

TEST(NSArrayMap, FlattenAnyDepth) {
    // Nested arrays at any depth are opened and empty arrays vanish: [[1,[2,[]]],3,[]] becomes
    // [1,2,3].
    auto nested = nlohmann::json::parse(R"([[1, [2, []]], 3, []])");
    EXPECT_EQ(flatten(nested), nlohmann::json::parse("[1, 2, 3]"));
    // Objects are not opened, so the array inside {"a":[1,2]} survives whole.
    auto withDictionary = nlohmann::json::parse(R"([[{"a": [1, 2]}], 4])");
    EXPECT_EQ(flatten(withDictionary), nlohmann::json::parse(R"([{"a": [1, 2]}, 4])"));
    // Typed nested vectors flatten through both levels, so the empty inner vector contributes
    // nothing.
    std::vector<std::vector<std::vector<int>>> typed{{{1, 2}, {}}, {{3}}};
    EXPECT_THAT(flatten(typed), ElementsAre(1, 2, 3));
}

TEST(NSArrayMap, SectionsGroupedByKey) {
    auto elements = nlohmann::json::parse(R"([{"n": "a", "k": "x"}, {"n": "b", "k": "y"}, {"n": "c", "k": "x"}])");
    // Turns each section into the list of its elements' "n" values, so a result can be compared as
    // names.
    auto names = [](const std::vector<nlohmann::json>& sections) {
        std::vector<std::vector<std::string>> result;
        for (const auto& section : sections) {
            std::vector<std::string> inSection;
            for (const auto& element : section) inSection.push_back(element.at("n"));
            result.push_back(inSection);
        }
        return result;
    };
    // The comparator returns the sign of a string compare on two key values; reversed negates it
    // to flip the order of sections.
    auto alphabetical = [](const nlohmann::json& left, const nlohmann::json& right) {
        return left.get<std::string>().compare(right.get<std::string>());
    };
    auto reversed = [&](const nlohmann::json& left, const nlohmann::json& right) { return -alphabetical(left, right); };
    using Names = std::vector<std::vector<std::string>>;
    // Keys x and y give two sections, and a and c keep their input order inside x. Alphabetical
    // order puts x first; reversed puts y first.
    EXPECT_EQ(names(sectionsGroupedByKeyPath(elements, "k", alphabetical)), (Names{{"a", "c"}, {"b"}}));
    EXPECT_EQ(names(sectionsGroupedByKeyPath(elements, "k", reversed)), (Names{{"b"}, {"a", "c"}}));
    // Elements without the key cannot be placed under any key and are left out.
    elements.push_back({{"n", "d"}});
    EXPECT_EQ(names(sectionsGroupedByKeyPath(elements, "k", alphabetical)), (Names{{"a", "c"}, {"b"}}));
}

// playable=true keeps movie and episode, and playable=false keeps series. With no parameter or no
// parameters at all the input comes back unchanged, and an empty list stays empty whatever the
// setting.
TEST(NSArrayFiltering, ItemsMatchingThePlayableSetting) {
    std::vector<ItemIdentifierPtr> items{ItemIdentifier::itemIdentifierWithDataType("movie", "M"),
                                         ItemIdentifier::itemIdentifierWithDataType("series", "S"),
                                         ItemIdentifier::itemIdentifierWithDataType("episode", "E")};
    auto identifiers = [](const std::vector<ItemIdentifierPtr>& list) {
        return map(list, [](const ItemIdentifierPtr& item) { return *item->identifier(); });
    };
    EXPECT_THAT(identifiers(itemsMatchingPlayableSettingInParameters(
                    items, ViewTypeParameters::initWithURIString("grid?playable=true"))),
                ElementsAre("M", "E"));
    EXPECT_THAT(identifiers(itemsMatchingPlayableSettingInParameters(
                    items, ViewTypeParameters::initWithURIString("grid?playable=false"))),
                ElementsAre("S"));
    auto unfiltered = itemsMatchingPlayableSettingInParameters(items, ViewTypeParameters::initWithURIString("grid"));
    // The vectors hold pointers, so equality here means the same items in the same order.
    EXPECT_EQ(unfiltered, items);
    EXPECT_EQ(itemsMatchingPlayableSettingInParameters(items, nullptr), items);
    EXPECT_THAT(itemsMatchingPlayableSettingInParameters(std::vector<ItemIdentifierPtr>{},
                                                         ViewTypeParameters::initWithURIString("g?playable=1")),
                IsEmpty());
}

}  // namespace
}  // namespace nqv
