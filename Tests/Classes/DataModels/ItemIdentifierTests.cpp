// ItemIdentifier, ViewTypeParameters, WEVNavigationMenuItem and QXParentalControl as the
// configuration and the list helpers use them.

#include <gmock/gmock.h>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Configuration/QXParentalControl.hpp"
#include "Classes/DataModels/ViewTypeParameters.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

// Only the exact lowercase names movie, documentary, episode, asset and extra are playable;
// "Movie", the empty string and an absent type are not.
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
    // The key "K1" is the same in every case, so only the data type decides the result.
    for (const auto& [dataType, isPlayable] : cases) {
        auto item = ItemIdentifier::itemIdentifierWithDataType(dataType, "K1");
        EXPECT_EQ(item->isPlayable(), isPlayable) << dataType.value_or("(absent)");
    }
}

// Some predicates accept names other than their own: documentary counts as a movie, category as
// series, bundle as season, package as collection.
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

// Each setter stores only its own value; setting a URL or data type derives no view type, view
// parameters or identifier.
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

// The URN joins data type and key with a colon, e.g. "movie:K1". With one part absent it is the
// other part alone, and with both absent it is absent.
TEST(ItemIdentifier, AssetURN) {
    EXPECT_EQ(ItemIdentifier::itemIdentifierWithDataType("movie", "K1")->assetURN(), "movie:K1");
    EXPECT_EQ(ItemIdentifier::itemIdentifierWithDataType("movie", std::nullopt)->assetURN(), "movie");
    EXPECT_EQ(ItemIdentifier::itemIdentifierWithDataType(std::nullopt, "K1")->assetURN(), "K1");
    EXPECT_FALSE(ItemIdentifier::itemIdentifierWithDataType(std::nullopt, std::nullopt)->assetURN());
}

// The view type is the part before "?". Defaults are showTitle true and scroll direction 1;
// lowercase "vertical" gives 0, while "Vertical" keeps 1. "columns" reads leading digits, so
// "12px" gives 12, and "-2" gives 0. Unknown keys such as x are ignored.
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

// playable stays absent unless its key has a value: "0" and "NO" give false, "yes" and "true" give
// true, and a bare key gives absent.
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
    // An absent URI and one with a space that does not parse both give the defaults with no view
    // type.
    for (const std::optional<std::string>& uri : {std::optional<std::string>(), std::optional<std::string>("a b?c")}) {
        auto parsed = ViewTypeParameters::initWithURIString(uri);
        EXPECT_FALSE(parsed->viewType());
        EXPECT_TRUE(parsed->showTitle());
        EXPECT_EQ(parsed->scrollDirection(), 1);
    }
    // For "/category?x=1" the view type comes out as "/"; an empty part before "?" gives no view
    // type at all.
    EXPECT_EQ(ViewTypeParameters::initWithURIString("/category?x=1")->viewType(), "/");
    EXPECT_FALSE(ViewTypeParameters::initWithURIString("?playable=1")->viewType());
}

// setViewType parses its argument and replaces the old parameters. An absent argument still leaves
// a parameters object, with no view type and default columns 0.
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

// A default menu entry has every field empty and type 0; setting the title touches no identifier
// field.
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

// Both the rating code and the description must be non-empty, or construction throws
// PreconditionFailure.
TEST(QXParentalControl, RequiresACodeAndADescription) {
    auto record = QXParentalControl::initWithRatingCode("TVMA", "Mature");
    EXPECT_EQ(record->code(), "TVMA");
    EXPECT_EQ(record->_description(), "Mature");
    EXPECT_THROW(QXParentalControl::initWithRatingCode("", "Mature"), platform::PreconditionFailure);
    EXPECT_THROW(QXParentalControl::initWithRatingCode("TVMA", ""), platform::PreconditionFailure);
}


// The view type and URL are set only when given, so passing absent leaves viewParameters() and
// url() null.
std::shared_ptr<ItemIdentifier> identity(std::optional<std::string> dataType, std::optional<std::string> key,
                                         std::optional<std::string> viewType, std::optional<std::string> url) {
    auto item = ItemIdentifier::itemIdentifierWithDataType(std::move(dataType), std::move(key));
    if (viewType) item->setViewType(viewType);
    if (url) item->setUrl(platform::URL::fromString(*url));
    return item;
}

// Equality compares data type, key, view type name and URL; images and the view-type query are
// ignored. Each case is checked in both directions, and equal pairs must also hash alike. A
// missing URL or missing view parameters makes the pair unequal.
TEST(ItemIdentifier, EqualityIsTheIdentityOnly) {
    testing::ScopedDevice phone(platform::UserInterfaceIdiom::Phone);
    auto base = identity("series", "K1", "category?columns=2", "mock:page");
    struct Case {
        const char* name;
        std::shared_ptr<ItemIdentifier> other;
        bool isEqual;
    };
    auto withImages = identity("series", "K1", "category?columns=3", "mock:page");
    withImages->setImages(ImageList::initWithImageResponses(testing::recordList<QXImageResponse>(
        {testing::imageRecord("DETAILS_640x360", "http://img/640x360.jpg")})));
    const Case cases[] = {
        {"images and view-type query differ", withImages, true},
        {"other data type", identity("season", "K1", "category", "mock:page"), false},
        {"other key", identity("series", "K2", "category", "mock:page"), false},
        {"other view type", identity("series", "K1", "grid", "mock:page"), false},
        {"other URL", identity("series", "K1", "category", "mock:other"), false},
        {"no URL", identity("series", "K1", "category", std::nullopt), false},
        {"no view parameters", identity("series", "K1", std::nullopt, "mock:page"), false},
    };
    for (const auto& [name, other, isEqual] : cases) {
        EXPECT_EQ(base->isEqual(*other), isEqual) << name;
        EXPECT_EQ(other->isEqual(*base), isEqual) << name;
        if (isEqual) {
            EXPECT_EQ(base->hash(), other->hash()) << name;
        }
    }
}

// An absent data type and an empty one differ in either direction.
TEST(ItemIdentifier, AbsentAndEmptyFieldsDiffer) {
    auto absent = identity(std::nullopt, "K1", std::nullopt, std::nullopt);
    EXPECT_TRUE(absent->isEqual(*identity(std::nullopt, "K1", std::nullopt, std::nullopt)));
    EXPECT_FALSE(absent->isEqual(*identity("", "K1", std::nullopt, std::nullopt)));
    EXPECT_FALSE(identity("", "K1", std::nullopt, std::nullopt)->isEqual(*absent));
    // No view parameters and parameters without a view type both mean "no view type".
    auto parsedFromNothing = identity(std::nullopt, "K1", std::nullopt, std::nullopt);
    parsedFromNothing->setViewType(std::nullopt);
    EXPECT_TRUE(absent->isEqual(*parsedFromNothing));
    EXPECT_EQ(ItemIdentifier().hash(), 0u);
}

// Equality here is one-sided: the plain identifier accepts the menu entry, but the menu entry
// rejects the plain identifier.
TEST(ItemIdentifier, AMenuEntryAsksForMoreThanAPlainIdentifier) {
    auto plain = identity("landingResponse", "W", "landing", "mock:W");
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setDataType("landingResponse");
    entry->setIdentifier("W");
    entry->setViewType("landing");
    entry->setUrl(platform::URL::fromString("mock:W"));
    entry->setTitle("Featured");
    EXPECT_TRUE(plain->isEqual(*entry));
    EXPECT_FALSE(entry->isEqual(*plain));
}

// mutableCopy gives a plain ItemIdentifier holding the data type, key and URL, and the very same
// images object. Its view parameters are parsed again from the bare view type "category", so the
// original query's columns 3 and showIndex are lost, and the parameters object is new.
TEST(ItemIdentifier, CopyTakesTheIdentityAndReparsesTheBareViewType) {
    testing::ScopedDevice phone(platform::UserInterfaceIdiom::Phone);
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setDataType("category");
    entry->setIdentifier("K1");
    entry->setUrl(platform::URL::fromString("mock:K1"));
    entry->setViewType("category?columns=3&showIndex=1");
    entry->setImages(ImageList::imageListWithImages(std::nullopt));
    entry->setTitle("Drama");

    auto copy = entry->mutableCopy();
    EXPECT_EQ(typeid(*copy), typeid(ItemIdentifier));
    EXPECT_EQ(copy->dataType(), "category");
    EXPECT_EQ(copy->identifier(), "K1");
    EXPECT_EQ(copy->url(), entry->url());
    EXPECT_EQ(copy->images(), entry->images());
    EXPECT_EQ(copy->viewType(), "category");
    EXPECT_EQ(copy->viewParameters()->columns(), 0u);
    EXPECT_FALSE(copy->viewParameters()->showIndex());
    EXPECT_NE(copy->viewParameters(), entry->viewParameters());

    // Copying an identifier with no view type still creates default parameters, with showTitle
    // true.
    auto withoutViewType = ItemIdentifier::initWithItemIdentifier(*ItemIdentifier::itemIdentifierWithDataType("movie", "M"));
    ASSERT_TRUE(withoutViewType->viewParameters());
    EXPECT_FALSE(withoutViewType->viewType());
    EXPECT_TRUE(withoutViewType->viewParameters()->showTitle());
}

// The archive keeps only the identifier fields, not the menu title, and reads back as a plain
// ItemIdentifier equal to the entry.
TEST(ItemIdentifier, ArchivesItsFiveFields) {
    testing::ScopedDevice phone(platform::UserInterfaceIdiom::Phone);
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setDataType("category");
    entry->setIdentifier("K1");
    entry->setUrl(platform::URL::fromString("mock:K1"));
    entry->setViewType("category?columns=3&playable=0");
    entry->setImages(ImageList::initWithImageResponses(
        testing::recordList<QXImageResponse>({testing::imageRecord("THUMB_145x81", "http://img/t.jpg")})));
    entry->setTitle("Drama");

    auto archive = entry->archive();
    EXPECT_FALSE(archive.contains("title"));
    auto restored = ItemIdentifier::unarchive(nlohmann::json::parse(archive.dump()));
    EXPECT_EQ(typeid(*restored), typeid(ItemIdentifier));
    EXPECT_TRUE(restored->isEqual(*entry));
    // The parameters come back as archived, not re-parsed.
    EXPECT_EQ(restored->viewParameters()->columns(), 3u);
    EXPECT_EQ(restored->viewParameters()->playable(), false);
    ASSERT_TRUE(restored->images());
    EXPECT_TRUE(restored->images()->isEqual(*entry->images()));

    // Missing keys read back absent, and a non-object archive yields an identifier with nothing
    // set.
    auto partial = ItemIdentifier::unarchive({{"identifier", "K2"}});
    EXPECT_EQ(partial->identifier(), "K2");
    EXPECT_FALSE(partial->dataType());
    EXPECT_FALSE(partial->viewParameters());
    EXPECT_FALSE(partial->images());
    EXPECT_FALSE(ItemIdentifier::unarchive("not an archive")->identifier());
}

// Only the class-name prefix and the trailing field block are pinned. Fields print one per line as
// dataType, viewType, identifier, and the absent URL prints no line.
TEST(ItemIdentifier, DescriptionNamesTheIdentity) {
    auto item = identity("movie", "K1", "details", std::nullopt);
    auto text = item->description();
    EXPECT_TRUE(text.starts_with("<ItemIdentifier: ")) << text;
    EXPECT_TRUE(text.ends_with("> {\n  dataType: movie\n  viewType: details\n  identifier: K1\n}\n")) << text;
}

// Parameter equality and hash do not depend on the order of query keys, but a missing key such as
// cell or playable makes the pair unequal.
TEST(ViewTypeParameters, ModelEqualityAndArchive) {
    auto parsed = ViewTypeParameters::initWithURIString("grid?columns=4&cell=THUMB_145x81&playable=1");
    auto same = ViewTypeParameters::initWithURIString("grid?playable=1&cell=THUMB_145x81&columns=4");
    EXPECT_TRUE(parsed->isEqual(*same));
    EXPECT_EQ(parsed->hash(), same->hash());
    EXPECT_FALSE(parsed->isEqual(*ViewTypeParameters::initWithURIString("grid?columns=4")));
    auto restored = ViewTypeParameters::unarchive(parsed->archive());
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isEqual(*parsed));
    EXPECT_EQ(restored->cell(), "THUMB_145x81");
}

}  // namespace
}  // namespace nqv
