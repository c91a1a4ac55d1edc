// Landing, product-browse and search-results page models.

#include <gtest/gtest.h>

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/ProductBrowseDataModel.hpp"
#include "Classes/DataModels/SearchResultsDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using testing::imageRecord;
using testing::makeRecord;
using testing::recordList;
using testing::ScopedDevice;

// Product type and season key are set only when given, so nullptr leaves the field absent. A
// season key with no product type is how these tests get an episode, and a record with neither
// builds no model.
std::shared_ptr<QXFeatureResponse> feature(const std::string& key, const char* productType, const char* seasonKey = nullptr) {
    auto record = makeRecord<QXFeatureResponse>();
    record->TKey = key;
    if (productType) record->productType = productType;
    if (seasonKey) record->seasonTkey = seasonKey;
    return record;
}

// Wraps an editorial proxy record as a section slot; a null proxy models a slot without one.
std::shared_ptr<QXSectionContentResponse> slot(QXResponseObjectPtr proxy) {
    auto content = makeRecord<QXSectionContentResponse>();
    content->adminProxyContentResponse = RecordRef<QXAdminProxyContentResponse>(std::move(proxy));
    return content;
}

std::shared_ptr<QXAdminAssetResponse> editorialAsset(QXResponseObjectPtr asset) {
    auto editorial = makeRecord<QXAdminAssetResponse>();
    editorial->assetResponse = RecordRef<QXAssetResponse>(std::move(asset));
    return editorial;
}

// Holds the categories as a list, so the tests can give zero, one or several to the category
// rules.
std::shared_ptr<QXAdminCategoryResponse> editorialCategory(std::initializer_list<QXResponseObjectPtr> categories) {
    auto editorial = makeRecord<QXAdminCategoryResponse>();
    editorial->categoryResponse = recordList<QXCategoryResponse>(categories);
    return editorial;
}

std::shared_ptr<QXBundleCategoryResponse> bundleCategory(const std::string& key) {
    auto record = makeRecord<QXBundleCategoryResponse>();
    record->TKey = key;
    return record;
}

std::shared_ptr<QXSectionResponse> section(const std::string& name, std::initializer_list<QXResponseObjectPtr> contents) {
    auto record = makeRecord<QXSectionResponse>();
    record->displayName = name;
    record->sectionContentResponses = recordList<QXSectionContentResponse>(contents);
    return record;
}

// With sections absent, the tray has no sections field at all. An empty vector sets an empty list,
// which the landing model keeps as an empty sections list rather than none.
std::shared_ptr<QXLandingResponse> landing(std::optional<std::vector<std::shared_ptr<QXSectionResponse>>> sections) {
    auto tray = makeRecord<QXTrayResponse>();
    if (sections) {
        std::vector<RecordRef<QXSectionResponse>> references;
        for (const auto& item : *sections) references.emplace_back(item);
        tray->sections = references;
    }
    auto record = makeRecord<QXLandingResponse>();
    record->trayResponse = RecordRef<QXTrayResponse>(tray);
    return record;
}

// Collects each model's item asset URN in order, with "(absent)" where missing.
std::vector<std::string> urnsOf(const std::vector<std::shared_ptr<const ItemDataModel>>& models) {
    std::vector<std::string> urns;
    for (const auto& model : models) urns.push_back(model->item()->assetURN().value_or("(absent)"));
    return urns;
}

// One slot of each kind: the asset becomes a movie (movie:M1), the editorial category holding one
// bundle category becomes a series (category:C1), and the package element becomes a collection
// (package:P1). The asset with nothing set builds no model, logs "Unknown asset type" and is
// dropped, leaving three.
TEST(LandingDataModel, SectionContentsByEditorialClass) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto package = makeRecord<QXAdminPackageElementResponse>();
    package->TKey = "P1";
    auto movieSlot = editorialAsset(feature("M1", "FEATURE"));
    movieSlot->imageResponses = recordList<QXImageResponse>({imageRecord("IPHONE_STAGE_V4", "http://i/stage.jpg")});
    auto reply = landing(std::vector{section(
        "Featured", {slot(movieSlot), slot(editorialCategory({bundleCategory("C1")})), slot(package),
                     slot(editorialAsset(makeRecord<QXAssetResponse>()))})});
    platform::ScopedLogCapture log;
    auto model = LandingDataModel::initWithQXLandingResponse(*reply, nullptr);
    // Exactly one section produces no "unexpected multiple sections" entry.
    EXPECT_FALSE(log.contains("unexpected multiple sections"));
    EXPECT_TRUE(log.contains("Unknown asset type"));
    ASSERT_TRUE(model->sections());
    ASSERT_EQ(model->sections()->size(), 1u);
    const auto& featured = model->sections()->front();
    EXPECT_EQ(featured->name(), "Featured");
    ASSERT_TRUE(featured->assets());
    EXPECT_EQ(urnsOf(*featured->assets()), (std::vector<std::string>{"movie:M1", "category:C1", "package:P1"}));
    auto movie = std::dynamic_pointer_cast<const MovieDataModel>(featured->assets()->at(0));
    ASSERT_TRUE(movie);
    // The slot's images are the movie's extra images.
    EXPECT_EQ(movie->images()->images()->front()->identifier(), "IPHONE_STAGE_V4");
    EXPECT_TRUE(std::dynamic_pointer_cast<const SeriesDataModel>(featured->assets()->at(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const CollectionDataModel>(featured->assets()->at(2)));
}

// Any section count other than one logs the same message, including zero and a tray with no
// sections field. Two sections keep their order, an empty list gives empty sections, and a missing
// list gives no sections at all.
TEST(LandingDataModel, SectionCountOtherThanOneIsReported) {
    platform::ScopedLogCapture log;
    auto two = LandingDataModel::initWithQXLandingResponse(*landing(std::vector{section("A", {}), section("B", {})}), nullptr);
    EXPECT_TRUE(log.contains("unexpected multiple sections"));
    ASSERT_EQ(two->sections()->size(), 2u);
    EXPECT_EQ(two->sections()->at(1)->name(), "B");

    log.clear();
    auto none = LandingDataModel::initWithQXLandingResponse(*landing(std::vector<std::shared_ptr<QXSectionResponse>>{}), nullptr);
    EXPECT_TRUE(log.contains("unexpected multiple sections"));
    EXPECT_TRUE(none->sections()->empty());

    log.clear();
    auto noTray = LandingDataModel::initWithQXLandingResponse(*makeRecord<QXLandingResponse>(), nullptr);
    EXPECT_FALSE(noTray->sections());
    EXPECT_TRUE(log.contains("unexpected multiple sections"));
}

// Each row gives a slot, the log text expected and whether a model comes back. A PROMOTION-typed
// feature, a missing asset, a non-bundle category, an empty category list, an admin package list
// and a missing proxy all give null. Two categories log but still build, and an episode-shaped
// feature builds without any expected diagnostic.
TEST(LandingSectionDataModel, SlotsThatGiveNoModel) {
    auto promotionTypedFeature = feature("X", nullptr);
    promotionTypedFeature->assetType = "PROMOTION";
    auto withEpisode = feature("E1", nullptr, "S1");
    auto plainCategory = makeRecord<QXCategoryResponse>();
    struct Case {
        const char* name;
        QXResponseObjectPtr proxy;
        const char* diagnostic;
        bool builds;
    };
    const Case cases[] = {
        {"feature typed PROMOTION", editorialAsset(promotionTypedFeature), "Unexpected child class", false},
        {"no asset record", editorialAsset(nullptr), "Unknown asset type", false},
        {"category that is no bundle category", editorialCategory({plainCategory}), "Unexpected child class", false},
        {"no category", editorialCategory({}), "Expected only one category response", false},
        {"two categories", editorialCategory({bundleCategory("C1"), bundleCategory("C2")}),
         "Expected only one category response", true},
        {"package list", makeRecord<QXAdminPackageResponse>(), "Unknown response type", false},
        {"no proxy", nullptr, "Unknown response type", false},
        {"episode", editorialAsset(withEpisode), nullptr, true},
    };
    for (const auto& [name, proxy, diagnostic, builds] : cases) {
        // The capture sits inside the loop so each row sees only its own diagnostics.
        platform::ScopedLogCapture log;
        auto model = LandingSectionDataModel::assetFromSectionResponses(*slot(proxy), nullptr);
        EXPECT_EQ(model != nullptr, builds) << name;
        if (diagnostic) {
            EXPECT_TRUE(log.contains(diagnostic)) << name;
        }
    }
    // With two categories, the first one, C1, is the one used.
    auto two = LandingSectionDataModel::assetFromSectionResponses(
        *slot(editorialCategory({bundleCategory("C1"), bundleCategory("C2")})), nullptr);
    EXPECT_EQ(two->item()->identifier(), "C1");
}

// The item's image list is the category's own image followed by the slot's, two in all. The series
// list puts its own SERIES image ahead of those two, giving three entries with SERIES repeated.
TEST(LandingSectionDataModel, EditorialCategoryImagesAreTheCategoryThenTheSlot) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto category = bundleCategory("C1");
    category->imageResponses = recordList<QXImageResponse>({imageRecord("SERIES_300x169", "http://i/own.jpg")});
    auto editorial = editorialCategory({category});
    editorial->imageResponses = recordList<QXImageResponse>({imageRecord("THUMB_145x81", "http://i/slot.jpg")});
    auto series = std::dynamic_pointer_cast<const SeriesDataModel>(
        LandingSectionDataModel::assetFromSectionResponses(*slot(editorial), nullptr));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->item()->images()->images()->size(), 2u);
    // The series joins its own images with the identifier's: own first, so every image twice.
    std::vector<std::string> kinds;
    for (const auto& image : *series->images()->images()) kinds.push_back(*image->identifier());
    EXPECT_EQ(kinds, (std::vector<std::string>{"SERIES_300x169", "SERIES_300x169", "THUMB_145x81"}));
}

// Among the features, movie M1 is kept and the PROMOTION-typed X is dropped. E1 with a season key
// becomes an episode, and A1 with neither field is dropped with "Unhandled asset type", leaving
// two. Promotions map to extra: URNs and bundles to season: URNs.
TEST(ProductBrowseDataModel, FeaturesPromosAndBundles) {
    auto promotionTyped = feature("X", "FEATURE");
    promotionTyped->assetType = "PROMOTION";
    auto products = makeRecord<QXProductResponses>();
    products->featureResponse =
        recordList<QXFeatureResponse>({feature("M1", "FEATURE"), promotionTyped, feature("E1", nullptr, "S1"), feature("A1", nullptr)});
    auto promo = makeRecord<QXPromotionResponse>();
    promo->TKey = "T1";
    products->promotionResponse = recordList<QXPromotionResponse>({promo});
    auto season = makeRecord<QXBundleResponse>();
    season->TKey = "B1";
    products->bundleResponse = recordList<QXBundleResponse>({season});
    auto browse = makeRecord<QXProductBrowseResponse>();
    browse->productResponses = RecordRef<QXProductResponses>(products);

    platform::ScopedLogCapture log;
    auto model = ProductBrowseDataModel::initWithQXProductBrowse(*browse, nullptr);
    EXPECT_TRUE(log.contains("Unhandled asset type"));
    ASSERT_TRUE(model->features());
    ASSERT_EQ(model->features()->size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<const MovieDataModel>(model->features()->at(0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const EpisodeDataModel>(model->features()->at(1)));
    ASSERT_EQ(model->promos()->size(), 1u);
    EXPECT_EQ(model->promos()->front()->item()->assetURN(), "extra:T1");
    ASSERT_EQ(model->bundles()->size(), 1u);
    EXPECT_EQ(model->bundles()->front()->item()->assetURN(), "season:B1");

    // With the promotion list removed, promos is absent rather than empty; an empty browse record
    // likewise gives absent features and bundles.
    products->promotionResponse.reset();
    EXPECT_FALSE(ProductBrowseDataModel::initWithQXProductBrowse(*browse, nullptr)->promos());
    auto empty = ProductBrowseDataModel::initWithQXProductBrowse(*makeRecord<QXProductBrowseResponse>(), nullptr);
    EXPECT_FALSE(empty->features());
    EXPECT_FALSE(empty->bundles());

    // Two builds from one record compare equal. The browse model's archive restores through the
    // generic unarchiver to an equal model, nested items included.
    auto same = ProductBrowseDataModel::initWithQXProductBrowse(*browse, nullptr);
    EXPECT_TRUE(same->isEqual(*ProductBrowseDataModel::initWithQXProductBrowse(*browse, nullptr)));
    auto restored = ModelObject::unarchiveObject(same->archive());
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->isEqual(*same));
}

// Builds a search document whose category name is given and whose asset is a movie feature with
// that key.
std::shared_ptr<QXSearchDocumentResponse> document(const char* category, const std::string& key) {
    auto record = makeRecord<QXSearchDocumentResponse>();
    record->category = category;
    record->assetResponse = RecordRef<QXAssetResponse>(feature(key, "FEATURE"));
    return record;
}

std::shared_ptr<QXSearchCategoryResponse> searchCategory(const char* name) {
    auto record = makeRecord<QXSearchCategoryResponse>();
    record->name = name;
    return record;
}

// Output categories follow the reply's category list, A, B and D, not result order. A result joins
// the category whose name matches exactly, so "C" and lowercase "a" match none and are dropped. B
// gets b1 then b2 in result order, and D stays empty.
TEST(SearchResultsDataModel, GroupsDocumentsByCategoryName) {
    auto reply = makeRecord<QXSearchQueryResponse>();
    reply->categories = recordList<QXSearchCategoryResponse>({searchCategory("A"), searchCategory("B"), searchCategory("D")});
    reply->results = recordList<QXSearchDocumentResponse>(
        {document("B", "b1"), document("A", "a1"), document("C", "c1"), document("B", "b2"), document("a", "a2")});
    auto model = SearchResultsDataModel::initWithQXSearchQueryResponse(*reply, nullptr);
    ASSERT_TRUE(model->categories());
    ASSERT_EQ(model->categories()->size(), 3u);
    EXPECT_EQ(model->categories()->at(0)->name(), "A");
    EXPECT_EQ(urnsOf(model->categories()->at(0)->results()), std::vector<std::string>{"movie:a1"});
    EXPECT_EQ(urnsOf(model->categories()->at(1)->results()), (std::vector<std::string>{"movie:b1", "movie:b2"}));
    EXPECT_TRUE(model->categories()->at(2)->results().empty());

    // A reply with no category list gives absent categories.
    EXPECT_FALSE(SearchResultsDataModel::initWithQXSearchQueryResponse(*makeRecord<QXSearchQueryResponse>(), nullptr)->categories());
}

// Each document yields at most one model, chosen by which records are present. A category browse
// wins over an asset (category:C1), and a package element wins over a promotion (package:P1); a
// promotion alone gives extra:T1. An asset that builds nothing and an empty document are both
// dropped.
TEST(SearchResultsDataModel, DocumentRecordOrderAndDroppedDocuments) {
    auto browse = makeRecord<QXCategoryBrowseResponse>();
    browse->categoryResponses = recordList<QXBundleCategoryResponse>({bundleCategory("C1")});
    auto both = makeRecord<QXSearchDocumentResponse>();
    both->categoryBrowseResponse = RecordRef<QXCategoryBrowseResponse>(browse);
    both->assetResponse = RecordRef<QXAssetResponse>(feature("M1", "FEATURE"));
    auto package = makeRecord<QXSearchDocumentResponse>();
    auto packageRecord = makeRecord<QXAdminPackageElementResponse>();
    packageRecord->TKey = "P1";
    package->adminPackageElementResponse = RecordRef<QXAdminPackageElementResponse>(packageRecord);
    package->promotionResponse = RecordRef<QXPromotionResponse>(makeRecord<QXPromotionResponse>());
    auto promotion = makeRecord<QXSearchDocumentResponse>();
    auto promotionRecord = makeRecord<QXPromotionResponse>();
    promotionRecord->TKey = "T1";
    promotion->promotionResponse = RecordRef<QXPromotionResponse>(promotionRecord);
    auto unbuildable = makeRecord<QXSearchDocumentResponse>();
    unbuildable->assetResponse = RecordRef<QXAssetResponse>(makeRecord<QXAssetResponse>());
    auto empty = makeRecord<QXSearchDocumentResponse>();

    auto category = SearchResultsCategoryDataModel::initWithName("All", {both, package, promotion, unbuildable, empty}, nullptr);
    EXPECT_EQ(category->name(), "All");
    EXPECT_EQ(urnsOf(category->results()), (std::vector<std::string>{"category:C1", "package:P1", "extra:T1"}));
}

// Runs each page builder on a bundled sample reply with a session whose videoEncode is HLS. The
// checks stay loose because they depend on the files' content.
TEST(PageModels, SampleReplies) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto session = makeRecord<QXDeviceSession>();
    session->videoEncode = "HLS";

    auto landingReply = testing::sampleReplyBody<QXLandingResponse>("Landing.json");
    ASSERT_TRUE(landingReply);
    auto landingModel = LandingDataModel::initWithQXLandingResponse(*landingReply, session.get());
    ASSERT_TRUE(landingModel->sections());
    ASSERT_EQ(landingModel->sections()->size(), 1u);
    EXPECT_EQ(landingModel->sections()->front()->name(), "Featured");
    EXPECT_FALSE(landingModel->sections()->front()->assets()->empty());

    auto browseReply = testing::sampleReplyBody<QXProductBrowseResponse>("ProductBrowse-Category.json");
    ASSERT_TRUE(browseReply);
    auto browseModel = ProductBrowseDataModel::initWithQXProductBrowse(*browseReply, session.get());
    EXPECT_TRUE(browseModel->features() || browseModel->promos() || browseModel->bundles());

    auto bundleReply = testing::sampleReplyBody<QXProductBrowseResponse>("Bundle.json");
    ASSERT_TRUE(bundleReply);
    // A series is built from a series identifier plus a bundle browse reply, and its seasons come
    // from that reply.
    auto series = SeriesDataModel::initWithIdentifier(ItemIdentifier::itemIdentifierWithDataType("series", "S"), *bundleReply);
    ASSERT_TRUE(series->seasons());
    EXPECT_FALSE(series->seasons()->empty());

    auto searchReply = testing::sampleReplyBody<QXSearchQueryResponse>("Search.json");
    ASSERT_TRUE(searchReply);
    auto results = SearchResultsDataModel::initWithQXSearchQueryResponse(*searchReply, session.get());
    ASSERT_TRUE(results->categories());
    EXPECT_FALSE(results->categories()->empty());

    auto detailsReply = testing::sampleReplyBody<QXFeatureInfoResponse>("ProductInfoService-Feature.json");
    ASSERT_TRUE(detailsReply);
    // The feature details reply may describe either a movie or an episode, so either is accepted.
    auto details = FeatureDataModel::dataModelWithQXFeatureInfoResponse(*detailsReply, session.get());
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->item()->isMovie() || details->item()->isEpisode());
}

}  // namespace
}  // namespace nqv
