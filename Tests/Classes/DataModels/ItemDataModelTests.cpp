// The playable item models and the factories that choose them.

#include <gtest/gtest.h>

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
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
using testing::videoRecord;

std::shared_ptr<QXFeatureResponse> movieRecord(const std::string& key) {
    auto record = makeRecord<QXFeatureResponse>();
    record->TKey = key;
    record->productType = "FEATURE";
    record->title = "Title " + key;
    return record;
}

std::shared_ptr<QXFeatureResponse> episodeRecord(const std::string& key) {
    auto record = movieRecord(key);
    record->seasonTkey = "S-" + key;
    return record;
}

std::shared_ptr<QXPartyResponse> party(const char* name, std::optional<std::string> character,
                                       std::optional<std::string> credit) {
    auto record = makeRecord<QXPartyResponse>();
    record->name = name;
    record->characterName = std::move(character);
    record->credit = std::move(credit);
    return record;
}

std::shared_ptr<QXDeviceSession> deviceSession(const char* encode, const char* previewEncode) {
    auto session = makeRecord<QXDeviceSession>();
    session->videoEncode = encode;
    session->videoPreviewEncode = previewEncode;
    return session;
}

// The asset factory picks the model class from the record's class and its fields: a feature record
// with a season key becomes an episode, a plain feature a movie, a promotion an extra, a bundle a
// season. Records whose class and type fields disagree, or that carry no type at all, give null
// plus a logged diagnostic.
TEST(ItemDataModel, AssetFactoryChoosesTheModelByKind) {
    // Diagnostics are checked by substring against everything logged since the capture started or
    // was last cleared.
    platform::ScopedLogCapture log;
    // episodeRecord differs from movieRecord only by its season key, so that key alone makes the
    // factory choose an episode over a movie.
    auto episode = ItemDataModel::dataModelWithQXAssetResponse(*episodeRecord("E1"), nullptr, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<const EpisodeDataModel>(episode));
    auto movie = ItemDataModel::dataModelWithQXAssetResponse(*movieRecord("M1"), nullptr, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<const MovieDataModel>(movie));
    EXPECT_EQ(movie->item()->assetURN(), "movie:M1");
    // A promotion record becomes an extra, and the next check shows an extra is also a
    // FeatureDataModel, so extras answer the feature accessors too.
    auto extra = ItemDataModel::dataModelWithQXAssetResponse(*makeRecord<QXPromotionResponse>(), nullptr, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<const ExtraDataModel>(extra));
    EXPECT_TRUE(std::dynamic_pointer_cast<const FeatureDataModel>(extra));
    // An empty bundle still yields a season; the two diagnostics below are logged on the way but
    // do not stop the build.
    auto season = ItemDataModel::dataModelWithQXAssetResponse(*makeRecord<QXBundleResponse>(), nullptr, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<const SeasonDataModel>(season));
    // A bare bundle has no counts and no number; the season is built all the same.
    EXPECT_TRUE(log.contains("Unhandled scenario where displayed episode count is different"));
    EXPECT_TRUE(log.contains("Expected a season number"));
    // Cleared so that the table below sees only its own diagnostics.
    log.clear();

    // Each case pairs a record with the log text it must produce; every case must also make the
    // factory return null.
    struct Case {
        const char* name;
        std::shared_ptr<QXAssetResponse> record;
        const char* diagnostic;
    };
    // The first three cases set a type field that contradicts the record's class; the last two set
    // no type field at all.
    auto promotionTypedFeature = movieRecord("P1");
    promotionTypedFeature->assetType = "PROMOTION";
    auto featureTypedAsset = makeRecord<QXAssetVideoResponse>();
    featureTypedAsset->productType = "FEATURE";
    auto promotionTypedProduct = makeRecord<QXProductResponse>();
    promotionTypedProduct->assetType = "PROMOTION";
    const Case cases[] = {
        {"feature typed PROMOTION", promotionTypedFeature, "Unexpected child class"},
        {"asset typed FEATURE", featureTypedAsset, "Unexpected child class"},
        {"product typed PROMOTION", promotionTypedProduct, "Unexpected child class"},
        {"bare asset", makeRecord<QXAssetResponse>(), "Unknown asset type"},
        {"bare feature", makeRecord<QXFeatureResponse>(), "Unknown asset type"},
    };
    for (const auto& [name, record, diagnostic] : cases) {
        // Cleared on each pass so that a diagnostic left by the previous case cannot satisfy this
        // one.
        log.clear();
        EXPECT_FALSE(ItemDataModel::dataModelWithQXAssetResponse(*record, nullptr, nullptr)) << name;
        EXPECT_TRUE(log.contains(diagnostic)) << name;
    }
}

// The general factory takes a pointer to any response and dispatches on its class: a bundle
// category becomes a series, a category browse is unwrapped to its one category, a package element
// becomes a collection, a feature becomes a movie. Any other class, or null, gives null and
// "Unknown response type".
TEST(ItemDataModel, GeneralFactory) {
    platform::ScopedLogCapture log;
    // Builds a bundle category with the given key; the series built from it gets the URN
    // "category:" plus that key, e.g. "category:C1".
    auto category = [](const char* key) {
        auto record = makeRecord<QXBundleCategoryResponse>();
        record->TKey = key;
        return record;
    };
    auto series = ItemDataModel::dataModelWithResponse(category("C1").get(), nullptr, nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<const SeriesDataModel>(series));
    EXPECT_EQ(series->item()->assetURN(), "category:C1");

    // A browse holding exactly one category is built from that category without a warning.
    auto browse = makeRecord<QXCategoryBrowseResponse>();
    browse->categoryResponses = recordList<QXBundleCategoryResponse>({category("C1")});
    auto one = ItemDataModel::dataModelWithResponse(browse.get(), nullptr, nullptr);
    EXPECT_EQ(one->item()->assetURN(), "category:C1");
    EXPECT_FALSE(log.contains("Expected only 1 category"));

    // With two categories the first one, C1, is still used, but the count warning is logged.
    browse->categoryResponses = recordList<QXBundleCategoryResponse>({category("C1"), category("C2")});
    EXPECT_EQ(ItemDataModel::dataModelWithResponse(browse.get(), nullptr, nullptr)->item()->identifier(), "C1");
    EXPECT_TRUE(log.contains("Expected only 1 category"));
    log.clear();
    // An empty category list gives no model and logs the same count warning.
    browse->categoryResponses = recordList<QXBundleCategoryResponse>({});
    EXPECT_FALSE(ItemDataModel::dataModelWithResponse(browse.get(), nullptr, nullptr));
    EXPECT_TRUE(log.contains("Expected only 1 category"));

    auto package = makeRecord<QXAdminPackageElementResponse>();
    package->TKey = "P1";
    auto collection = ItemDataModel::dataModelWithResponse(package.get(), nullptr, nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<const CollectionDataModel>(collection));
    EXPECT_EQ(collection->item()->assetURN(), "package:P1");

    EXPECT_TRUE(std::dynamic_pointer_cast<const MovieDataModel>(
        ItemDataModel::dataModelWithResponse(movieRecord("M").get(), nullptr, nullptr)));

    log.clear();
    // A plain category response is not a class the factory handles, unlike the bundle category
    // above.
    EXPECT_FALSE(ItemDataModel::dataModelWithResponse(makeRecord<QXCategoryResponse>().get(), nullptr, nullptr));
    EXPECT_TRUE(log.contains("Unknown response type"));
    log.clear();
    // A null pointer takes the same path as an unknown class: null result plus the same log line.
    EXPECT_FALSE(ItemDataModel::dataModelWithResponse(nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.contains("Unknown response type"));
}

// With the session's main encode "E" and preview encode "P", the main asset comes from the "E"
// videos and the preview from the "P" video. Of the two "E" videos, the one whose third
// videoRecord argument is absent wins over the one carrying "SPN". All three records stay in
// videos().
TEST(VideoAssetDataModel, ChoosesTheVideosOfTheSessionInVersionZero) {
    auto record = movieRecord("M1");
    record->videoResponses = recordList<QXVideoResponse>(
        {videoRecord("E-SPN", "E", "SPN"), videoRecord("E-ENG", "E", std::nullopt), videoRecord("P-ENG", "P", "ENG")});
    auto session = deviceSession("E", "P");
    auto movie = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, session.get());
    ASSERT_TRUE(movie->videoAsset());
    EXPECT_EQ(movie->videoAsset()->identifier(), "E-ENG");
    ASSERT_TRUE(movie->previewViewAsset());
    EXPECT_EQ(movie->previewViewAsset()->identifier(), "P-ENG");
    EXPECT_EQ(movie->videos()->videos()->size(), 3u);

    // Without a session nothing is chosen, although the videos come from the same record.
    auto withoutSession = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    EXPECT_FALSE(withoutSession->videoAsset());
    EXPECT_FALSE(withoutSession->previewViewAsset());
    // When the only "E" video carries "SPN", no main asset is chosen even with a session.
    auto spanishOnly = movieRecord("M2");
    spanishOnly->videoResponses = recordList<QXVideoResponse>({videoRecord("E-SPN", "E", "SPN")});
    EXPECT_FALSE(MovieDataModel::initWithQXFeatureResponse(*spanishOnly, nullptr, session.get())->videoAsset());
    // A record with no video responses still gives a videos() object, but its inner list is
    // absent.
    auto noVideos = MovieDataModel::initWithQXFeatureResponse(*movieRecord("M3"), nullptr, session.get());
    ASSERT_TRUE(noVideos->videos());
    EXPECT_FALSE(noVideos->videos()->videos());
}

// Scalar fields are copied straight from the record, and the integer 1 in isFree reads as true.
// The rating object maps the code "PG13" to the number 2 and keeps the display text as given.
TEST(VideoAssetDataModel, CopiesTheRecordFields) {
    auto record = movieRecord("M1");
    record->shortTitle = "Short";
    record->summary = "Summary";
    record->shortSummary = "Brief";
    record->offeringTkey = "O1";
    record->endDate = platform::dateWithTimeIntervalSince1970(1.5e9);
    record->isFree = Number::integer(1);
    auto rating = makeRecord<QXCRatingResponse>();
    rating->rating = "PG13";
    rating->ratingDisplay = "PG-13";
    record->ratingResponse = RecordRef<QXCRatingResponse>(rating);
    auto movie = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    EXPECT_EQ(movie->name(), "Title M1");
    EXPECT_EQ(movie->shortName(), "Short");
    EXPECT_EQ(movie->summary(), "Summary");
    EXPECT_EQ(movie->shortSummary(), "Brief");
    EXPECT_EQ(movie->offeringTkey(), "O1");
    EXPECT_EQ(movie->expiration(), platform::dateWithTimeIntervalSince1970(1.5e9));
    EXPECT_TRUE(movie->free());
    EXPECT_EQ(movie->rating()->rating(), 2);
    EXPECT_EQ(movie->rating()->ratingDisplay(), "PG-13");

    // Without a rating record a rating object still exists, with the number 5 and no display text.
    // With no isFree the model is not free, and with no images anywhere images() is absent.
    auto plain = MovieDataModel::initWithQXFeatureResponse(*movieRecord("M2"), nullptr, nullptr);
    EXPECT_FALSE(plain->free());
    ASSERT_TRUE(plain->rating());
    EXPECT_EQ(plain->rating()->rating(), 5);
    EXPECT_FALSE(plain->rating()->ratingDisplay());
    EXPECT_FALSE(plain->images());
}

// Image choice is pinned to the phone idiom for this test.
TEST(VideoAssetDataModel, OwnImagesFirstThenTheHandedIn) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    // The list handed to the factory; it follows the record's own images in the model's list.
    auto extra = ImageList::initWithImageResponses(recordList<QXImageResponse>({imageRecord("THUMB_145x81", "http://i/x.jpg")}));
    auto record = movieRecord("M1");
    record->imageResponses = recordList<QXImageResponse>({imageRecord("SERIES_300x169", "http://i/o.jpg")});
    auto model = ItemDataModel::dataModelWithQXAssetResponse(*record, extra, nullptr);
    auto movie = std::dynamic_pointer_cast<const MovieDataModel>(model);
    ASSERT_TRUE(movie);
    // Two images: the record's own "SERIES_300x169" first, then the handed-in "THUMB_145x81".
    ASSERT_EQ(movie->images()->images()->size(), 2u);
    EXPECT_EQ(movie->images()->images()->at(0)->identifier(), "SERIES_300x169");
    EXPECT_EQ(movie->images()->images()->at(1)->identifier(), "THUMB_145x81");
    // The item keeps the record's own images only.
    EXPECT_EQ(movie->item()->images()->images()->size(), 1u);

    // A record without images of its own passes the handed-in list through.
    auto bare = MovieDataModel::initWithQXFeatureResponse(*movieRecord("M2"), extra, nullptr);
    // shared_ptr equality, so this is the very object handed in, not a merged copy.
    EXPECT_EQ(bare->images(), extra);
}

// Credits form a map keyed by role label, and each entry's credit() prefers the character name
// over the credit text. party("A", "Tony", "Lead") shows "Tony"; party("B", absent, "Narrator")
// shows "Narrator".
TEST(FeatureDataModel, YearGenreLanguageAndCredits) {
    auto record = movieRecord("M1");
    record->year = Number::integer(1999);
    record->primaryGenre = "Drama";
    record->language = "en";
    record->creditStartTime = NQVTimeCode::timeCodeWithString("01:30:00:00");
    record->cast = recordList<QXPartyResponse>({party("A", "Tony", "Lead"), party("B", std::nullopt, "Narrator")});
    auto movie = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    EXPECT_EQ(movie->year(), Number::integer(1999));
    EXPECT_EQ(movie->genre(), "Drama");
    EXPECT_EQ(movie->language(), "en");
    EXPECT_EQ(movie->creditStartTime(), NQVTimeCode::timeCodeWithString("01:30:00:00"));
    EXPECT_FALSE(movie->extras());
    ASSERT_TRUE(movie->credits());
    ASSERT_EQ(movie->credits()->size(), 1u);
    const auto& cast = movie->credits()->at("Cast");
    ASSERT_EQ(cast.size(), 2u);
    EXPECT_EQ(cast[0]->name(), "A");
    EXPECT_EQ(cast[0]->credit(), "Tony");
    EXPECT_EQ(cast[1]->name(), "B");
    EXPECT_EQ(cast[1]->credit(), "Narrator");

    // Year 0 reads as no year. A missing cast together with an empty directors list leaves
    // credits() absent, not an empty map.
    record->year = Number::integer(0);
    record->cast.reset();
    record->directors = recordList<QXPartyResponse>({});
    auto without = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    EXPECT_FALSE(without->year());
    EXPECT_FALSE(without->credits());

    // Directors and guest stars give two roles, since the cast was reset above; the guest's credit
    // is the character name "Guest".
    record->directors = recordList<QXPartyResponse>({party("D", std::nullopt, "Director")});
    record->guestStars = recordList<QXPartyResponse>({party("G", "Guest", std::nullopt)});
    auto roles = MovieDataModel::initWithQXFeatureResponse(*record, nullptr, nullptr);
    ASSERT_TRUE(roles->credits());
    EXPECT_EQ(roles->credits()->size(), 2u);
    EXPECT_EQ(roles->credits()->at("Guest Star")[0]->credit(), "Guest");
}

// The feature-details factory turns each productExtras record into an extra, even one with no key,
// so there are two. Each extra points back at the feature through contentItem, which equals the
// feature's item. Extras carry no year, credits or extras of their own.
TEST(FeatureDataModel, FeatureDetailsGiveExtrasLinkedToTheFeature) {
    auto details = makeRecord<QXFeatureInfoResponse>();
    details->TKey = "M1";
    details->productType = "FEATURE";
    auto trailer = makeRecord<QXPromotionResponse>();
    trailer->TKey = "T1";
    details->productExtras = recordList<QXPromotionResponse>({trailer, makeRecord<QXPromotionResponse>()});
    auto feature = FeatureDataModel::dataModelWithQXFeatureInfoResponse(*details, nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<const MovieDataModel>(feature));
    ASSERT_TRUE(feature->extras());
    ASSERT_EQ(feature->extras()->size(), 2u);
    const auto& extra = feature->extras()->front();
    EXPECT_EQ(extra->item()->assetURN(), "extra:T1");
    ASSERT_TRUE(extra->contentItem());
    EXPECT_TRUE(extra->contentItem()->isEqual(*feature->item()));
    EXPECT_FALSE(extra->year());
    EXPECT_FALSE(extra->credits());
    EXPECT_FALSE(extra->extras());

    // The asset factory builds from the feature record alone: no extras.
    auto fromAssetFactory = ItemDataModel::dataModelWithQXAssetResponse(*details, nullptr, nullptr);
    EXPECT_FALSE(std::dynamic_pointer_cast<const FeatureDataModel>(fromAssetFactory)->extras());

    // Without a product type the details record has no asset type, so the factory returns null.
    details->productType.reset();
    // Started only here, so it sees only this last build's diagnostic.
    platform::ScopedLogCapture log;
    EXPECT_FALSE(FeatureDataModel::dataModelWithQXFeatureInfoResponse(*details, nullptr));
    EXPECT_TRUE(log.contains("Unknown asset type"));
}

// An extra built from a promotion fills the video asset fields only: genre, year and the rest stay
// absent even though the record sets primaryGenre. It has no feature to link, so contentItem is
// absent.
TEST(ExtraDataModel, PromotionGivesOnlyVideoAssetFields) {
    auto promotion = makeRecord<QXPromotionResponse>();
    promotion->TKey = "T1";
    promotion->title = "Trailer";
    promotion->primaryGenre = "Drama";
    auto extra = ExtraDataModel::initWithQXPromotionResponse(*promotion, nullptr, nullptr);
    EXPECT_EQ(extra->name(), "Trailer");
    EXPECT_FALSE(extra->year());
    EXPECT_FALSE(extra->credits());
    EXPECT_FALSE(extra->extras());
    EXPECT_FALSE(extra->creditStartTime());
    EXPECT_FALSE(extra->genre());
    EXPECT_FALSE(extra->language());
    EXPECT_FALSE(extra->contentItem());

    // Built from a details record typed PROMOTION, the extra does get year, genre and its extras
    // list, but still no contentItem.
    auto details = makeRecord<QXFeatureInfoResponse>();
    details->assetType = "PROMOTION";
    details->year = Number::integer(2001);
    details->primaryGenre = "Drama";
    details->productExtras = recordList<QXPromotionResponse>({makeRecord<QXPromotionResponse>()});
    auto loaded = ExtraDataModel::initWithQXFeatureInfoResponse(*details, nullptr, nullptr);
    EXPECT_EQ(loaded->year(), Number::integer(2001));
    EXPECT_EQ(loaded->genre(), "Drama");
    EXPECT_EQ(loaded->extras()->size(), 1u);
    EXPECT_FALSE(loaded->contentItem());
}

// Series and season links come from categoryTkey and seasonTkey, as URNs "series:SER1" and
// "season:S1". The previous episode is the first entry of previousEpisodes, E1 rather than E0.
// With no nextEpisodes the next link is absent.
TEST(EpisodeDataModel, EpisodeFieldsAndLinks) {
    auto details = makeRecord<QXFeatureInfoResponse>();
    details->TKey = "E2";
    details->seasonTkey = "S1";
    details->categoryTkey = "SER1";
    details->episodeInSeason = Number::integer(2);
    details->seasonNbr = Number::integer(1);
    details->series = "The Show";
    details->season = "Season 1";
    details->previousEpisodes = recordList<QXFeatureResponse>({episodeRecord("E1"), episodeRecord("E0")});
    auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(
        FeatureDataModel::dataModelWithQXFeatureInfoResponse(*details, nullptr));
    ASSERT_TRUE(episode);
    EXPECT_EQ(episode->series()->assetURN(), "series:SER1");
    EXPECT_EQ(episode->season()->assetURN(), "season:S1");
    EXPECT_EQ(episode->episodeNumber(), 2u);
    EXPECT_EQ(episode->seasonNumber(), 1u);
    EXPECT_EQ(episode->seriesName(), "The Show");
    EXPECT_EQ(episode->seasonName(), "Season 1");
    ASSERT_TRUE(episode->previousEpisode());
    EXPECT_EQ(episode->previousEpisode()->assetURN(), "episode:E1");
    EXPECT_FALSE(episode->nextEpisode());

    // A plain feature record gives episode number 0 and a series link whose data type is "series"
    // but whose identifier is absent.
    auto plain = EpisodeDataModel::initWithQXFeatureResponse(*episodeRecord("E3"), nullptr, nullptr);
    EXPECT_EQ(plain->episodeNumber(), 0u);
    ASSERT_TRUE(plain->series());
    EXPECT_EQ(plain->series()->dataType(), "series");
    EXPECT_FALSE(plain->series()->identifier());
    EXPECT_FALSE(plain->previousEpisode());
    EXPECT_FALSE(plain->nextEpisode());
}

// Two builds from one record compare equal and hash alike. Changing the episode number, or
// building the same record as a movie, breaks equality. A copy is a distinct equal object, and a
// JSON text round trip brings back an EpisodeDataModel with its nested parts.
TEST(ItemDataModel, EqualityHashCopyAndArchiveOfAWholeModel) {
    ScopedDevice phone(UserInterfaceIdiom::Phone);
    auto details = makeRecord<QXFeatureInfoResponse>();
    details->TKey = "E2";
    details->seasonTkey = "S1";
    details->year = Number::integer(2010);
    details->endDate = platform::dateWithTimeIntervalSince1970(1.7e9);
    details->creditStartTime = NQVTimeCode::timeCodeWithString("00:42:10:05");
    details->imageResponses = recordList<QXImageResponse>({imageRecord("DETAILS_640x360", "http://i/640x360.jpg")});
    details->videoResponses = recordList<QXVideoResponse>({videoRecord("V", "E", std::nullopt)});
    details->cast = recordList<QXPartyResponse>({party("A", "Tony", std::nullopt)});
    details->productExtras = recordList<QXPromotionResponse>({makeRecord<QXPromotionResponse>()});
    details->nextEpisodes = recordList<QXFeatureResponse>({episodeRecord("E3")});
    auto session = deviceSession("E", "P");
    auto first = EpisodeDataModel::initWithQXFeatureInfoResponse(*details, nullptr, session.get());
    auto second = EpisodeDataModel::initWithQXFeatureInfoResponse(*details, nullptr, session.get());
    EXPECT_TRUE(first->isEqual(*second));
    EXPECT_EQ(first->hash(), second->hash());

    // A copy of the record, so the later movie build still reads the unchanged details.
    auto other = std::make_shared<QXFeatureInfoResponse>(*details);
    other->episodeInSeason = Number::integer(7);
    EXPECT_FALSE(first->isEqual(*EpisodeDataModel::initWithQXFeatureInfoResponse(*other, nullptr, session.get())));
    // The same record as a movie is another class.
    EXPECT_FALSE(first->isEqual(*MovieDataModel::initWithQXFeatureInfoResponse(*details, nullptr, session.get())));

    auto copy = copyModel(*first);
    EXPECT_NE(copy.get(), first.get());
    EXPECT_TRUE(copy->isEqual(*first));

    auto restored = ModelObject::unarchiveObject(nlohmann::json::parse(first->archive().dump()));
    auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(restored);
    ASSERT_TRUE(episode);
    EXPECT_TRUE(episode->isEqual(*first));
    EXPECT_EQ(episode->videoAsset()->identifier(), "V");
    // The timecode "00:42:10:05" keeps its frame field, 5, through the archive.
    EXPECT_EQ(episode->creditStartTime()->frames(), 5u);
    // The restored extra still links back to the episode it was built under, E2.
    EXPECT_EQ(episode->extras()->front()->contentItem()->assetURN(), "episode:E2");
    EXPECT_EQ(episode->nextEpisode()->assetURN(), "episode:E3");

    // An unknown "$class" name or a JSON array gives null rather than a model.
    EXPECT_FALSE(ModelObject::unarchiveObject({{"$class", "NoSuchModel"}}));
    EXPECT_FALSE(ModelObject::unarchiveObject(nlohmann::json::array()));
    // A field holding another class than declared reads back absent.
    auto tampered = first->archive();
    tampered["rating"] = CreditDataModel::creditWithName("A", "B")->archive();
    auto read = EpisodeDataModel::unarchive(tampered);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->rating());
}

}  // namespace
}  // namespace nqv
