// Seasons, series, collections and series lists.

#include <gtest/gtest.h>

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/SeriesListDataModel.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using testing::imageRecord;
using testing::makeRecord;
using testing::recordList;
using testing::ScopedDevice;

// The seasonTkey "S" makes the record an episode, which keysOf shows as the "episode:" prefix. The
// episode numbers are set only when given, so tests can leave a feature unnumbered.
std::shared_ptr<QXFeatureResponse> episode(const std::string& key, std::optional<int> inSeason, std::optional<int> inSeries) {
    auto record = makeRecord<QXFeatureResponse>();
    record->TKey = key;
    record->seasonTkey = "S";
    if (inSeason) record->episodeInSeason = Number::integer(*inSeason);
    if (inSeries) record->episodeInSeries = Number::integer(*inSeries);
    return record;
}

// categoryTkey "SER" is where the series URN and bookmark identifier come from. episodeCount and
// episodeCountDisp are both set to the feature count, so the two counts agree and no mismatch is
// logged unless a test overrides one of them.
std::shared_ptr<QXBundleResponse> bundle(const std::string& key, std::optional<int> seasonNumber,
                                         std::initializer_list<QXResponseObjectPtr> features) {
    auto record = makeRecord<QXBundleResponse>();
    record->TKey = key;
    record->categoryTkey = "SER";
    if (seasonNumber) record->seasonNbr = Number::integer(*seasonNumber);
    record->episodeCount = Number::integer(static_cast<std::int64_t>(features.size()));
    record->episodeCountDisp = Number::integer(static_cast<std::int64_t>(features.size()));
    record->featureResponses = recordList<QXAssetResponse>(features);
    return record;
}

// Flattens identifiers to URNs for comparison. An absent list gives an empty vector and an absent
// URN gives "(absent)", so both cases still compare.
std::vector<std::string> keysOf(const std::optional<std::vector<std::shared_ptr<const ItemIdentifier>>>& items) {
    std::vector<std::string> keys;
    if (items) {
        for (const auto& item : *items) keys.push_back(item->assetURN().value_or("(absent)"));
    }
    return keys;
}

// Features are handed in as E3, E1, E2 and expected back as E1, E2, E3, ordered by
// episodeInSeason.
TEST(SeasonDataModel, FromABundleRecord) {
    auto record = bundle("B1", 2, {episode("E3", 3, 13), episode("E1", 1, 11), episode("E2", 2, 12)});
    record->title = "Season 2";
    record->seriesName = "The Show";
    record->summary = "Summary";
    record->shortSummary = "Brief";
    record->year = Number::integer(2012);
    record->seriesPass = Number::boolean(true);
    // Capture begins before construction, so the empty-log check covers everything the initializer
    // logs.
    platform::ScopedLogCapture log;
    auto season = SeasonDataModel::initWithQXBundleResponse(*record, nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(season->item()->assetURN(), "season:B1");
    EXPECT_EQ(keysOf(season->episodes()), (std::vector<std::string>{"episode:E1", "episode:E2", "episode:E3"}));
    EXPECT_EQ(season->series()->assetURN(), "series:SER");
    EXPECT_EQ(season->seasonNumber(), 2u);
    EXPECT_EQ(season->seriesName(), "The Show");
    EXPECT_EQ(season->name(), "Season 2");
    EXPECT_EQ(season->summary(), "Summary");
    EXPECT_EQ(season->shortSummary(), "Brief");
    EXPECT_EQ(season->year(), Number::integer(2012));
    EXPECT_TRUE(season->bookmarkable());
    // The bookmark identifier is the category key "SER", not the bundle key "B1"; seriesPass true
    // makes the season bookmarkable.
    EXPECT_EQ(season->bookmarkIdentifier(), "SER");
}

// The displayed count of 4 against 0 features triggers the mismatch log, and the absent seasonNbr
// triggers the second log and gives season 0. A year of 0 reads as no year, and cleared
// featureResponses give no episode list rather than an empty one.
TEST(SeasonDataModel, IncompleteBundlesStillGiveASeason) {
    auto record = bundle("B1", std::nullopt, {});
    record->episodeCountDisp = Number::integer(4);
    record->year = Number::integer(0);
    record->featureResponses.reset();
    platform::ScopedLogCapture log;
    auto season = SeasonDataModel::initWithQXBundleResponse(*record, nullptr);
    EXPECT_TRUE(log.contains("Unhandled scenario where displayed episode count is different"));
    EXPECT_TRUE(log.contains("Expected a season number"));
    EXPECT_EQ(season->seasonNumber(), 0u);
    EXPECT_FALSE(season->year());
    EXPECT_FALSE(season->episodes());
    EXPECT_FALSE(season->bookmarkable());
}

// Of five records only four come back: the numbered features by number (E1, E2), then the
// promotion as "extra:X", then the unnumbered feature E-. The category record is missing from the
// result, and the "Expected a feature response" log is expected.
TEST(SeasonDataModel, RecordsOtherThanFeaturesGoLast) {
    auto promotion = makeRecord<QXPromotionResponse>();
    promotion->TKey = "X";
    auto record = bundle("B1", 1, {episode("E2", 2, std::nullopt), promotion, episode("E-", std::nullopt, std::nullopt),
                                   makeRecord<QXCategoryResponse>(), episode("E1", 1, std::nullopt)});
    platform::ScopedLogCapture log;
    auto season = SeasonDataModel::initWithQXBundleResponse(*record, nullptr);
    EXPECT_TRUE(log.contains("Expected a feature response"));
    EXPECT_EQ(keysOf(season->episodes()),
              (std::vector<std::string>{"episode:E1", "episode:E2", "extra:X", "episode:E-"}));
}

// With no images of its own, the season returns the handed-in list as the same pointer, and with
// nullptr it has no list. Once the bundle has its own images, the joined list holds 2 with the
// bundle's own image first.
TEST(SeasonDataModel, ImagesJoinOwnThenHandedIn) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto handed = ImageList::initWithImageResponses(recordList<QXImageResponse>({imageRecord("THUMB_145x81", "http://i/t.jpg")}));
    auto record = bundle("B1", 1, {});
    EXPECT_EQ(SeasonDataModel::initWithQXBundleResponse(*record, handed)->images(), handed);
    EXPECT_FALSE(SeasonDataModel::initWithQXBundleResponse(*record, nullptr)->images());
    record->imageResponses = recordList<QXImageResponse>({imageRecord("SEASON_320x210", "http://i/s.jpg")});
    auto joined = SeasonDataModel::initWithQXBundleResponse(*record, handed)->images();
    ASSERT_EQ(joined->images()->size(), 2u);
    EXPECT_EQ(joined->images()->front()->identifier(), "SEASON_320x210");
}

// Cases show the parsed number: "Season 3" → 3, "12" → 12, "Part  7" → 7 and "Season 4b" → 4,
// while "Specials", a trailing space and an absent title all give 0. Every element's URN is
// "bundle:BE", and it has no episodes, series or images.
TEST(SeasonDataModel, FromABundleCategoryElement) {
    struct Case {
        std::optional<std::string> title;
        std::uint64_t number;
    };
    const Case cases[] = {{"Season 3", 3},     {"Season 10", 10}, {"Specials", 0},   {"Season 3 ", 0},
                          {std::nullopt, 0},  {"12", 12},        {"Part  7", 7},    {"Season 4b", 4}};
    for (const auto& [title, number] : cases) {
        auto element = makeRecord<QXBundleCategoryElementResponse>();
        element->TKey = "BE";
        element->title = title;
        auto season = SeasonDataModel::initWithQXBundleCategoryElementResponse(*element);
        EXPECT_EQ(season->seasonNumber(), number) << title.value_or("(absent)");
        EXPECT_EQ(season->name(), title);
        EXPECT_EQ(season->item()->assetURN(), "bundle:BE");
        EXPECT_FALSE(season->episodes());
        EXPECT_FALSE(season->series());
        EXPECT_FALSE(season->images());
    }
}

// Element keys are numbered from 1 in title order ("C1-1", "C1-2"). seriesPass is set as the
// integer 1, which the series tests read as bookmarkable.
std::shared_ptr<QXBundleCategoryResponse> bundleCategory(const std::string& key, std::initializer_list<const char*> seasons) {
    auto record = makeRecord<QXBundleCategoryResponse>();
    record->TKey = key;
    record->title = "Series " + key;
    record->summary = "Summary";
    record->shortSummary = "Brief";
    record->seriesPass = Number::integer(1);
    std::vector<RecordRef<QXBundleCategoryElementResponse>> elements;
    int index = 0;
    for (const char* title : seasons) {
        auto element = makeRecord<QXBundleCategoryElementResponse>();
        element->TKey = key + "-" + std::to_string(++index);
        element->title = title;
        elements.emplace_back(element);
    }
    record->bundleElements = elements;
    return record;
}

// The seasons report "season:" URNs even though each season model's own item has data type
// "bundle" and still answers isSeason. A bundle category gives no episode list.
TEST(SeriesDataModel, FromABundleCategory) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto category = bundleCategory("C1", {"Season 1", "Season 10"});
    category->imageResponses = recordList<QXImageResponse>({imageRecord("SERIES_300x169", "http://i/s.jpg")});
    auto item = ItemIdentifier::itemIdentifierWithDataType("category", "C1");
    item->setImages(ImageList::initWithImageResponses(category->imageResponses));
    auto series = SeriesDataModel::initWithIdentifier(item, *category);
    EXPECT_EQ(series->item(), item);
    EXPECT_EQ(series->name(), "Series C1");
    EXPECT_EQ(series->summary(), "Summary");
    EXPECT_EQ(series->shortSummary(), "Brief");
    EXPECT_TRUE(series->bookmarkable());
    EXPECT_FALSE(series->episodes());
    EXPECT_EQ(keysOf(series->seasons()), (std::vector<std::string>{"season:C1-1", "season:C1-2"}));
    ASSERT_TRUE(series->seasonDataModels());
    EXPECT_EQ(series->seasonDataModels()->at(0)->item()->dataType(), "bundle");
    EXPECT_EQ(series->seasonDataModels()->at(1)->seasonNumber(), 10u);
    EXPECT_TRUE(series->seasonDataModels()->at(0)->item()->isSeason());
    // The category's own images first, then the identifier's: every image twice.
    ASSERT_EQ(series->images()->images()->size(), 2u);

    // Neither this identifier nor the category (once its images are cleared) carries images, so
    // the series has no list.
    auto plainItem = ItemIdentifier::itemIdentifierWithDataType("series", "C1");
    category->imageResponses.reset();
    EXPECT_FALSE(SeriesDataModel::initWithIdentifier(plainItem, *category)->images());
}

// The bundles are given as S2 then S1, and S1's episodes are reversed. The expected result orders
// seasons by season number and flattens episodes season by season, each season sorted by episode
// number: E1, E2, E11, E12.
TEST(SeriesDataModel, FromAProductBrowseOrdersSeasonsAndEpisodes) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto products = makeRecord<QXProductResponses>();
    products->bundleResponse = recordList<QXBundleResponse>(
        {bundle("S2", 2, {episode("E11", 1, 11), episode("E12", 2, 12)}),
         bundle("S1", 1, {episode("E2", 2, 2), episode("E1", 1, 1)})});
    auto browse = makeRecord<QXProductBrowseResponse>();
    browse->productResponses = RecordRef<QXProductResponses>(products);
    auto item = ItemIdentifier::itemIdentifierWithDataType("series", "SER");
    item->setImages(ImageList::imageListWithImages(std::nullopt));
    auto series = SeriesDataModel::initWithIdentifier(item, *browse);
    EXPECT_EQ(keysOf(series->seasons()), (std::vector<std::string>{"season:S1", "season:S2"}));
    EXPECT_EQ(keysOf(series->episodes()),
              (std::vector<std::string>{"episode:E1", "episode:E2", "episode:E11", "episode:E12"}));
    ASSERT_TRUE(series->seasonDataModels());
    EXPECT_EQ(series->seasonDataModels()->front()->seasonNumber(), 1u);
    EXPECT_EQ(keysOf(series->seasonDataModels()->front()->episodes()),
              (std::vector<std::string>{"episode:E1", "episode:E2"}));
    // A product browse carries no name, summaries or series pass, so these are absent and the
    // series is not bookmarkable.
    EXPECT_FALSE(series->name());
    EXPECT_FALSE(series->summary());
    EXPECT_FALSE(series->shortSummary());
    EXPECT_FALSE(series->bookmarkable());
    // The series shares the identifier's image list pointer.
    EXPECT_EQ(series->images(), item->images());

    // A browse with no product responses gives absent seasons and episodes, not empty lists.
    auto empty = SeriesDataModel::initWithIdentifier(item, *makeRecord<QXProductBrowseResponse>());
    EXPECT_FALSE(empty->seasons());
    EXPECT_FALSE(empty->episodes());
}

// Three assets go in but two come out. The bare asset, with no product type, is logged as "Unknown
// asset type" and does not appear, while the movie and the episode keep their order.
TEST(CollectionDataModel, KeepsTheAssetsTheFactoryBuilds) {
    auto movie = makeRecord<QXFeatureResponse>();
    movie->TKey = "M1";
    movie->productType = "FEATURE";
    auto bare = makeRecord<QXAssetResponse>();
    bare->TKey = "A1";
    auto package = makeRecord<QXAdminPackageElementResponse>();
    package->TKey = "P1";
    package->title = "Picks";
    package->shortSummary = "Our picks";
    package->assets = recordList<QXAssetResponse>({movie, bare, episode("E1", 1, 1)});
    platform::ScopedLogCapture log;
    auto collection = CollectionDataModel::initWithQXAdminPackageElementResponse(*package, nullptr);
    EXPECT_TRUE(log.contains("Unknown asset type"));
    EXPECT_EQ(collection->item()->assetURN(), "package:P1");
    EXPECT_FALSE(collection->item()->images());
    EXPECT_EQ(collection->name(), "Picks");
    // The package's shortSummary is what the collection reports as its summary.
    EXPECT_EQ(collection->summary(), "Our picks");
    ASSERT_TRUE(collection->assets());
    ASSERT_EQ(collection->assets()->size(), 2u);
    EXPECT_EQ(collection->assets()->at(0)->item()->assetURN(), "movie:M1");
    EXPECT_EQ(collection->assets()->at(1)->item()->assetURN(), "episode:E1");
    EXPECT_FALSE(collection->images());
}

// One series per category, in input order, each keyed "series:" plus the category key and built
// without images; C2's two elements become two seasons.
TEST(SeriesListDataModel, OneSeriesPerCategory) {
    auto browse = makeRecord<QXCategoryBrowseResponse>();
    browse->categoryResponses = recordList<QXBundleCategoryResponse>(
        {bundleCategory("C1", {"Season 1"}), bundleCategory("C2", {"Season 1", "Season 2"})});
    auto item = ItemIdentifier::itemIdentifierWithDataType("categoryBrowseResponse", "drama");
    auto list = SeriesListDataModel::initWithinitWithIdentifier(item, *browse);
    EXPECT_EQ(list->item(), item);
    ASSERT_TRUE(list->series());
    ASSERT_EQ(list->series()->size(), 2u);
    EXPECT_EQ(list->series()->at(0)->item()->assetURN(), "series:C1");
    EXPECT_FALSE(list->series()->at(0)->item()->images());
    EXPECT_EQ(list->series()->at(1)->seasons()->size(), 2u);
    // A browse with no categories gives an absent series list.
    EXPECT_FALSE(SeriesListDataModel::initWithinitWithIdentifier(item, *makeRecord<QXCategoryBrowseResponse>())->series());
}

// A nullptr identifier is accepted here, and every category in the sample reply becomes one series
// that answers isSeries.
TEST(SeriesListDataModel, SampleCategoryBrowse) {
    auto browse = testing::sampleReplyBody<QXCategoryBrowseResponse>("CategoryBrowse.json");
    ASSERT_TRUE(browse);
    auto list = SeriesListDataModel::initWithinitWithIdentifier(nullptr, *browse);
    ASSERT_TRUE(list->series());
    EXPECT_EQ(list->series()->size(), browse->categoryResponses->size());
    for (const auto& series : *list->series()) EXPECT_TRUE(series->item()->isSeries());
}

}  // namespace
}  // namespace nqv
