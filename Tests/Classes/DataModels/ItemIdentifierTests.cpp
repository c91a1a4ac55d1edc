// ItemIdentifier, ViewTypeParameters, WEVNavigationMenuItem and QXParentalControl as the
// configuration and the list helpers use them.

#include <gmock/gmock.h>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/QXParentalControl.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {
namespace {

TEST(ItemIdentifier, PlayableDataTypes) {
    struct Case {
        std::optional<std::string> dataType;
        bool isPlayable;
    };
    const Case cases[] = {
        {"movie", true},   {"documentary", true}, {"episode", true},  {"asset", true},
        {"extra", true},   {"series", false},     {"category", false}, {"season", false},
        {"bundle", false}, {"package", false},    {"watchlist", false}, {"Movie", false},
        {"", false},       {std::nullopt, false},
    };
    for (const auto& [dataType, isPlayable] : cases) {
        auto item = ItemIdentifier::itemIdentifierWithDataType(dataType, "K1");
        EXPECT_EQ(item->isPlayable(), isPlayable) << dataType.value_or("(absent)");
    }
}

TEST(ItemIdentifier, KindPredicates) {
    auto of = [](const char* dataType) { return ItemIdentifier::itemIdentifierWithDataType(dataType, std::nullopt); };
    EXPECT_TRUE(of("documentary")->isMovie());
    EXPECT_TRUE(of("category")->isSeries());
    EXPECT_TRUE(of("bundle")->isSeason());
    EXPECT_TRUE(of("package")->isCollection());
    EXPECT_TRUE(of("watchlist")->isWatchlist());
    EXPECT_TRUE(of("extra")->isExtra());
    EXPECT_TRUE(of("episode")->isEpisode());
    EXPECT_FALSE(of("series")->isMovie());
}

TEST(ItemIdentifier, SettersStoreOnlyTheirValue) {
    ItemIdentifier item;
    item.setUrl(platform::URL::fromString("mock:RootNav.json"));
    item.setDataType("navigationMenuResponse");
    EXPECT_EQ(item.url()->absoluteString(), "mock:RootNav.json");
    EXPECT_EQ(item.dataType(), "navigationMenuResponse");
    EXPECT_FALSE(item.viewParameters());
    EXPECT_FALSE(item.viewType());
    EXPECT_FALSE(item.identifier());
}

TEST(ItemIdentifier, AssetURN) {
    EXPECT_EQ(ItemIdentifier::itemIdentifierWithDataType("movie", "K1")->assetURN(), "movie:K1");
    EXPECT_EQ(ItemIdentifier::itemIdentifierWithDataType("movie", std::nullopt)->assetURN(), "movie");
    EXPECT_EQ(ItemIdentifier::itemIdentifierWithDataType(std::nullopt, "K1")->assetURN(), "K1");
    EXPECT_FALSE(ItemIdentifier::itemIdentifierWithDataType(std::nullopt, std::nullopt)->assetURN());
}

TEST(ViewTypeParameters, ParsesTheURI) {
    auto parsed = ViewTypeParameters::initWithURIString("category?showTitle=false&direction=vertical");
    EXPECT_EQ(parsed->viewType(), "category");
    EXPECT_FALSE(parsed->showTitle());
    EXPECT_EQ(parsed->scrollDirection(), 0);
    EXPECT_EQ(parsed->columns(), 0u);
    EXPECT_FALSE(parsed->showIndex());
    EXPECT_FALSE(parsed->grow());
    EXPECT_FALSE(parsed->cell());
    EXPECT_FALSE(parsed->playable());

    auto plain = ViewTypeParameters::initWithURIString("category");
    EXPECT_TRUE(plain->showTitle());
    EXPECT_EQ(plain->scrollDirection(), 1);
    EXPECT_EQ(ViewTypeParameters::initWithURIString("category?direction=Vertical")->scrollDirection(), 1);

    auto full = ViewTypeParameters::initWithURIString("AZListGrid?columns=3&showIndex=1&grow=YES&cell=poster&x=1");
    EXPECT_EQ(full->viewType(), "AZListGrid");
    EXPECT_EQ(full->columns(), 3u);
    EXPECT_TRUE(full->showIndex());
    EXPECT_TRUE(full->grow());
    EXPECT_EQ(full->cell(), "poster");
    EXPECT_EQ(ViewTypeParameters::initWithURIString("a?columns=-2")->columns(), 0u);
    EXPECT_EQ(ViewTypeParameters::initWithURIString("a?columns=12px")->columns(), 12u);
}

TEST(ViewTypeParameters, PlayableIsPresentOnlyWithItsKey) {
    struct Case {
        const char* uri;
        std::optional<bool> playable;
    };
    const Case cases[] = {
        {"slideshow?playable=0", false},   {"slideshow?playable=yes", true}, {"slideshow?playable=true", true},
        {"slideshow?playable=NO", false},  {"slideshow", std::nullopt},      {"slideshow?playable", std::nullopt},
    };
    for (const auto& [uri, playable] : cases) {
        EXPECT_EQ(ViewTypeParameters::initWithURIString(uri)->playable(), playable) << uri;
    }
}

TEST(ViewTypeParameters, AbsentOrUnparsableURIGivesDefaults) {
    for (const std::optional<std::string>& uri : {std::optional<std::string>(), std::optional<std::string>("a b?c")}) {
        auto parsed = ViewTypeParameters::initWithURIString(uri);
        EXPECT_FALSE(parsed->viewType());
        EXPECT_TRUE(parsed->showTitle());
        EXPECT_EQ(parsed->scrollDirection(), 1);
    }
    EXPECT_EQ(ViewTypeParameters::initWithURIString("/category?x=1")->viewType(), "/");
    EXPECT_FALSE(ViewTypeParameters::initWithURIString("?playable=1")->viewType());
}

TEST(ItemIdentifier, SetViewTypeReplacesTheParameters) {
    ItemIdentifier item;
    item.setViewType("category?columns=3");
    EXPECT_EQ(item.viewType(), "category");
    EXPECT_EQ(item.viewParameters()->columns(), 3u);
    item.setViewType(std::nullopt);
    ASSERT_TRUE(item.viewParameters());
    EXPECT_FALSE(item.viewType());
    EXPECT_EQ(item.viewParameters()->columns(), 0u);
}

TEST(WEVNavigationMenuItem, PlainConstructionLeavesEverythingEmpty) {
    auto item = std::make_shared<WEVNavigationMenuItem>();
    EXPECT_FALSE(item->title());
    EXPECT_FALSE(item->menuItems());
    EXPECT_FALSE(item->defaultItem());
    EXPECT_EQ(item->type(), 0);
    EXPECT_FALSE(item->isDefault());
    EXPECT_FALSE(item->dataType());
    EXPECT_FALSE(item->url());
    EXPECT_FALSE(item->isPlayable());
    item->setTitle("Menu");
    EXPECT_EQ(item->title(), "Menu");
    EXPECT_FALSE(item->dataType());
    // A menu entry is an item identifier.
    std::shared_ptr<ItemIdentifier> asItem = item;
    EXPECT_EQ(std::dynamic_pointer_cast<WEVNavigationMenuItem>(asItem), item);
}

TEST(QXParentalControl, RequiresACodeAndADescription) {
    auto record = QXParentalControl::initWithRatingCode("TVMA", "Mature");
    EXPECT_EQ(record->code(), "TVMA");
    EXPECT_EQ(record->_description(), "Mature");
    EXPECT_THROW(QXParentalControl::initWithRatingCode("", "Mature"), platform::PreconditionFailure);
    EXPECT_THROW(QXParentalControl::initWithRatingCode("TVMA", ""), platform::PreconditionFailure);
}

}  // namespace
}  // namespace nqv
