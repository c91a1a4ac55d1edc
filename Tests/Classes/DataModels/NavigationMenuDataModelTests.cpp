// The navigation menu model: filtering by login state, the default entry, landing types,
// equality of entries and menus.

#include <gtest/gtest.h>

#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using testing::makeRecord;

// Describes one menu entry for the entry helper; flags and code come first so short brace forms
// like {flags, code} or {flags, code, isDefault} work, and later fields keep their defaults.
struct Entry {
    std::optional<std::string> flags;
    std::optional<std::string> code;
    bool isDefault = false;
    std::vector<std::shared_ptr<QXNavElementType>> children = {};
    // Forces a child level even when children is empty; node becomes that level's node, which a
    // branch item reports as its identifier.
    bool hasChildLevel = false;
    std::optional<std::string> node = std::nullopt;
};

// With a code, the record gets the title "Title <code>" and the URI "mock:<code>"; without one,
// the title is "Untitled" and no URI is set. The view type carries a query so the split into view
// type and parameters can be checked.
std::shared_ptr<QXNavElementType> entry(const Entry& description) {
    auto record = makeRecord<QXNavElementType>();
    record->flags = description.flags;
    record->landingTypeCode = description.code;
    record->displayText = description.code ? "Title " + *description.code : "Untitled";
    record->returnDataType = "landingResponse";
    record->viewType = "landing?showTitle=false";
    if (description.code) record->uri = platform::URL::fromString("mock:" + *description.code);
    // An unmarked entry leaves isDefault unset rather than false, like a record that omits the
    // key.
    if (description.isDefault) record->isDefault = Number::boolean(true);
    // A child level is attached when asked for or when there are children, so a branch can carry a
    // node with no entries.
    if (description.hasChildLevel || !description.children.empty()) {
        auto level = makeRecord<QXNavElementsType>();
        level->node = description.node;
        std::vector<RecordRef<QXNavElementType>> children;
        for (const auto& child : description.children) children.emplace_back(child);
        level->navElement = children;
        record->navElements = RecordRef<QXNavElementsType>(level);
    }
    return record;
}

// Wraps the entries in a top level whose node is "ROOT", which the menu model reports as its
// identifier.
std::shared_ptr<QXNavigationMenu> menu(std::vector<std::shared_ptr<QXNavElementType>> entries) {
    auto level = makeRecord<QXNavElementsType>();
    level->node = "ROOT";
    std::vector<RecordRef<QXNavElementType>> references;
    for (const auto& item : entries) references.emplace_back(item);
    level->navElement = references;
    auto record = makeRecord<QXNavigationMenu>();
    record->navElements = RecordRef<QXNavElementsType>(level);
    return record;
}

// Collects item identifiers in order, with "(absent)" for a missing one; a missing item list gives
// an empty vector, so checks through this helper can't tell nullopt from an empty list.
std::vector<std::string> keysOf(const std::optional<WEVNavigationMenuItem::MenuItems>& items) {
    std::vector<std::string> keys;
    if (items) {
        for (const auto& item : *items) keys.push_back(item->identifier().value_or("(absent)"));
    }
    return keys;
}

// Each row gives the flags, whether the entry shows signed in, whether it shows signed out, and
// whether the flag depends on login state. Matching is case-sensitive, so "display_never" does not
// hide the entry.
TEST(WEVNavigationMenuItem, DisplayFlags) {
    struct Case {
        std::optional<std::string> flags;
        bool signedIn;
        bool signedOut;
        bool conditional;
    };
    const Case cases[] = {
        {std::nullopt, true, true, false},      {"", true, true, false},
        {"DISPLAY_ALWAYS", true, true, false},  {"DISPLAY_NEVER", false, false, false},
        {"DISPLAY_SIGNED_IN", true, false, true}, {"DISPLAY_SIGNED_OUT", false, true, true},
        {"display_never", true, true, false},
    };
    for (const auto& [flags, signedIn, signedOut, conditional] : cases) {
        EXPECT_EQ(WEVNavigationMenuItem::shouldDisplayElementForFlags(flags, true), signedIn) << flags.value_or("(absent)");
        EXPECT_EQ(WEVNavigationMenuItem::shouldDisplayElementForFlags(flags, false), signedOut) << flags.value_or("(absent)");
        EXPECT_EQ(WEVNavigationMenuItem::conditionalOnLoginStateForFlags(flags), conditional) << flags.value_or("(absent)");
    }
    // A flag outside the known set leaves the entry shown, and the log names the flag.
    platform::ScopedLogCapture log;
    EXPECT_TRUE(WEVNavigationMenuItem::shouldDisplayElementForFlags("SOMETIMES", false));
    EXPECT_TRUE(log.contains("Unknown menu flags SOMETIMES"));
}

// The eleven known codes map to 0 through 10 only on an exact, case-sensitive match; "w",
// "Series", empty and absent all fall to 11.
TEST(WEVNavigationMenuItem, LandingTypeCodes) {
    struct Case {
        std::optional<std::string> code;
        int type;
    };
    const Case cases[] = {
        {"W", 0},          {"series", 1}, {"movies", 2},   {"comedy", 3},       {"sports", 4},
        {"documentaries", 5}, {"CL", 6},  {"latenight", 7}, {"viewingTray", 8}, {"SI", 9},
        {"SE", 10},        {"w", 11},     {"Series", 11},  {"", 11},            {std::nullopt, 11},
    };
    for (const auto& [code, type] : cases) {
        EXPECT_EQ(WEVNavigationMenuItem::typeFromLandingTypeCode(code), type) << code.value_or("(absent)");
    }
}

TEST(WEVNavigationMenuItem, LeafAndBranchIdentity) {
    // A leaf takes its identifier and type from its landing type code "SI", which is type 9. The
    // view type "landing?showTitle=false" splits: "landing" becomes viewType, and showTitle=false
    // lands in viewParameters.
    auto leaf = WEVNavigationMenuItem::initWithQXNavElementType(*entry({std::nullopt, "SI"}), false);
    EXPECT_EQ(leaf->identifier(), "SI");
    EXPECT_EQ(leaf->type(), 9);
    EXPECT_EQ(leaf->title(), "Title SI");
    EXPECT_EQ(leaf->dataType(), "landingResponse");
    EXPECT_EQ(leaf->viewType(), "landing");
    EXPECT_FALSE(leaf->viewParameters()->showTitle());
    EXPECT_EQ(leaf->url()->absoluteString(), "mock:SI");
    EXPECT_FALSE(leaf->menuItems());
    EXPECT_FALSE(leaf->images());
    EXPECT_FALSE(leaf->defaultItem());

    // A branch takes its identifier from its child level's node "movies" rather than its code
    // "SI", and its type follows that node, 2; the children become its menuItems.
    auto branch = WEVNavigationMenuItem::initWithQXNavElementType(
        *entry({std::nullopt, "SI", false, {entry({std::nullopt, "W"})}, true, "movies"}), false);
    EXPECT_EQ(branch->identifier(), "movies");
    EXPECT_EQ(branch->type(), 2);
    EXPECT_EQ(keysOf(branch->menuItems()), std::vector<std::string>{"W"});

    // An empty record still gets a viewParameters object, and its type falls to 11, as for an
    // absent code.
    auto bare = WEVNavigationMenuItem::initWithQXNavElementType(*makeRecord<QXNavElementType>(), true);
    EXPECT_FALSE(bare->title());
    EXPECT_FALSE(bare->url());
    EXPECT_FALSE(bare->dataType());
    EXPECT_FALSE(bare->viewType());
    ASSERT_TRUE(bare->viewParameters());
    EXPECT_FALSE(bare->isDefault());
    EXPECT_EQ(bare->type(), 11);
}

// The tree has W (always), viewingTray (signed in), comedy (never) and a sports branch at the top.
// Sports holds CL (signed out), movies (marked default) and a latenight branch with SI (signed in)
// and SE (signed out). Filtering applies at every depth.
TEST(NavigationMenuDataModel, FiltersEveryLevelByTheLoginState) {
    auto grandchildren = std::vector{entry({"DISPLAY_SIGNED_IN", "SI"}), entry({"DISPLAY_SIGNED_OUT", "SE"})};
    auto children = std::vector{entry({"DISPLAY_SIGNED_OUT", "CL"}), entry({std::nullopt, "movies", true}),
                                entry({"", "series", false, grandchildren, true, "latenight"})};
    auto reply = menu({entry({"DISPLAY_ALWAYS", "W"}), entry({"DISPLAY_SIGNED_IN", "viewingTray"}),
                       entry({"DISPLAY_NEVER", "comedy"}), entry({std::nullopt, "sports", false, children, true, "sports"})});

    auto signedIn = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, true);
    EXPECT_EQ(signedIn->dataType(), "menu");
    EXPECT_EQ(signedIn->identifier(), "ROOT");
    // The menu is conditional because some top-level entry carries a signed-in or signed-out flag.
    EXPECT_TRUE(signedIn->conditionalOnLoginState());
    EXPECT_EQ(keysOf(signedIn->menuItems()), (std::vector<std::string>{"W", "viewingTray", "sports"}));
    const auto& sports = signedIn->menuItems()->back();
    EXPECT_EQ(keysOf(sports->menuItems()), (std::vector<std::string>{"movies", "latenight"}));
    EXPECT_EQ(keysOf(sports->menuItems()->back()->menuItems()), std::vector<std::string>{"SI"});
    // A child marked default keeps its own flag only.
    EXPECT_TRUE(sports->menuItems()->front()->isDefault());
    // A default marked on a nested entry gives neither its parent nor the menu a defaultItem; with
    // no visible top-level default, defaultIndex is 0.
    EXPECT_FALSE(sports->defaultItem());
    EXPECT_FALSE(signedIn->defaultItem());
    EXPECT_EQ(signedIn->defaultIndex(), 0u);

    auto signedOut = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, false);
    EXPECT_TRUE(signedOut->conditionalOnLoginState());
    EXPECT_EQ(keysOf(signedOut->menuItems()), (std::vector<std::string>{"W", "sports"}));
    EXPECT_EQ(keysOf(signedOut->menuItems()->back()->menuItems()), (std::vector<std::string>{"CL", "movies", "latenight"}));
    EXPECT_EQ(keysOf(signedOut->menuItems()->back()->menuItems()->back()->menuItems()), std::vector<std::string>{"SE"});
}

// The menu stays conditional even when the login-dependent entry is the one filtered out. Only
// top-level flags count: a DISPLAY_SIGNED_IN child under CL doesn't make the menu conditional, and
// neither do DISPLAY_NEVER or absent flags.
TEST(NavigationMenuDataModel, ConditionalCountsHiddenEntriesAndOnlyTopLevelFlags) {
    auto hiddenSignedOut = menu({entry({"DISPLAY_ALWAYS", "W"}), entry({"DISPLAY_SIGNED_OUT", "SI"})});
    auto model = NavigationMenuDataModel::initWithQXNavigationMenu(*hiddenSignedOut, true);
    EXPECT_TRUE(model->conditionalOnLoginState());
    EXPECT_EQ(keysOf(model->menuItems()), std::vector<std::string>{"W"});

    auto unconditional = menu({entry({"DISPLAY_ALWAYS", "W"}), entry({"DISPLAY_NEVER", "SI"}), entry({std::nullopt, "SE"}),
                               entry({std::nullopt, "CL", false, {entry({"DISPLAY_SIGNED_IN", "series"})}, true, "CL"})});
    EXPECT_FALSE(NavigationMenuDataModel::initWithQXNavigationMenu(*unconditional, false)->conditionalOnLoginState());
}

// Three top-level entries are marked default. Signed out, SI is filtered away, leaving W, series
// and movies; the last marked visible entry, movies, wins at index 2 of the filtered list. Signed
// in, SI is visible and wins at index 3.
TEST(NavigationMenuDataModel, DefaultItemIsTheLastVisibleMarkedEntry) {
    auto reply = menu({entry({std::nullopt, "W", true}), entry({std::nullopt, "series"}), entry({std::nullopt, "movies", true}),
                       entry({"DISPLAY_SIGNED_IN", "SI", true})});
    auto model = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, false);
    ASSERT_TRUE(model->defaultItem());
    EXPECT_EQ(model->defaultItem()->identifier(), "movies");
    EXPECT_EQ(model->defaultIndex(), 2u);

    auto signedIn = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, true);
    EXPECT_EQ(signedIn->defaultItem()->identifier(), "SI");
    EXPECT_EQ(signedIn->defaultIndex(), 3u);
}

// A menu record with no top level gives no identifier, no item list and no conditional flag, yet
// still reports dataType "menu" and defaultIndex 0.
TEST(NavigationMenuDataModel, AMenuWithoutTopLevelIsEmpty) {
    auto model = NavigationMenuDataModel::initWithQXNavigationMenu(*makeRecord<QXNavigationMenu>(), true);
    EXPECT_EQ(model->dataType(), "menu");
    EXPECT_FALSE(model->identifier());
    EXPECT_FALSE(model->menuItems());
    EXPECT_FALSE(model->conditionalOnLoginState());
    EXPECT_EQ(model->defaultIndex(), 0u);
}

// An unknown flag keeps the entry visible and logs its name.
TEST(NavigationMenuDataModel, UnknownFlagsAreShownWithADiagnostic) {
    platform::ScopedLogCapture log;
    auto model = NavigationMenuDataModel::initWithQXNavigationMenu(*menu({entry({"DISPLAY_WEEKENDS", "W"})}), false);
    EXPECT_EQ(keysOf(model->menuItems()), std::vector<std::string>{"W"});
    EXPECT_TRUE(log.contains("Unknown menu flags DISPLAY_WEEKENDS"));
}

// Entries built from identical records compare equal and hash the same. Different children or a
// changed title make them unequal.
TEST(NavigationMenuDataModel, EqualityOfEntriesAndMenus) {
    auto first = WEVNavigationMenuItem::initWithQXNavElementType(
        *entry({std::nullopt, "SI", false, {entry({std::nullopt, "W"})}, true, "movies"}), false);
    auto same = WEVNavigationMenuItem::initWithQXNavElementType(
        *entry({std::nullopt, "SI", false, {entry({std::nullopt, "W"})}, true, "movies"}), false);
    auto otherChildren = WEVNavigationMenuItem::initWithQXNavElementType(
        *entry({std::nullopt, "SI", false, {entry({std::nullopt, "SE"})}, true, "movies"}), false);
    EXPECT_TRUE(first->isEqual(*same));
    EXPECT_EQ(first->hash(), same->hash());
    EXPECT_FALSE(first->isEqual(*otherChildren));
    auto retitled = WEVNavigationMenuItem::initWithQXNavElementType(
        *entry({std::nullopt, "SI", false, {entry({std::nullopt, "W"})}, true, "movies"}), false);
    retitled->setTitle("Other");
    EXPECT_FALSE(first->isEqual(*retitled));
    // The landing type and the default flag take no part.
    same->setType(3);
    same->setIsDefault(true);
    EXPECT_TRUE(first->isEqual(*same));

    // Signed out, the DISPLAY_SIGNED_IN entry SI is dropped, so the two login states give
    // different item lists and unequal menus. A menu never equals a single entry.
    auto reply = menu({entry({std::nullopt, "W", true}), entry({"DISPLAY_SIGNED_IN", "SI"})});
    auto menuA = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, false);
    auto menuB = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, false);
    auto menuSignedIn = NavigationMenuDataModel::initWithQXNavigationMenu(*reply, true);
    EXPECT_TRUE(menuA->isEqual(*menuB));
    EXPECT_EQ(menuA->hash(), menuB->hash());
    EXPECT_FALSE(menuA->isEqual(*menuSignedIn));
    EXPECT_FALSE(menuA->isEqual(*first));
}

// The expectations hold for the bundled MenuService.json content. Signed out, the top level is W,
// series and SE; signed in, viewingTray joins CL under series.
TEST(NavigationMenuDataModel, SampleMenu) {
    auto document = testing::readSampleReply("MenuService.json");
    auto record = QXResponseFactory::instanceOfClass<QXNavigationMenu>(document.at("navigationMenuResponse").at("navigationMenu"));
    ASSERT_TRUE(record);
    auto signedOut = NavigationMenuDataModel::initWithQXNavigationMenu(*record, false);
    EXPECT_EQ(signedOut->identifier(), "ROOT");
    EXPECT_EQ(keysOf(signedOut->menuItems()), (std::vector<std::string>{"W", "series", "SE"}));
    EXPECT_EQ(signedOut->defaultItem()->title(), "Featured");
    EXPECT_EQ(keysOf(signedOut->menuItems()->at(1)->menuItems()), std::vector<std::string>{"CL"});
    EXPECT_EQ(signedOut->menuItems()->at(2)->type(), 10);
    EXPECT_FALSE(signedOut->conditionalOnLoginState());
    auto signedIn = NavigationMenuDataModel::initWithQXNavigationMenu(*record, true);
    EXPECT_EQ(keysOf(signedIn->menuItems()->at(1)->menuItems()), (std::vector<std::string>{"CL", "viewingTray"}));
}

}  // namespace
}  // namespace nqv
