// The item view model: what the kind decides before any load, the fills from each content model
// and the two-font title.

#include <gtest/gtest.h>

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Classes/Views/AggregateViewModel.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Tests/Classes/Views/FeatureModels.hpp"

namespace nqv {
namespace {

using nqv::testing::FeatureFields;
using platform::ui::Font;

// By default the fields have no series name, no rating, and season and episode 0.
FeatureFields fieldsOf(std::string name, std::optional<std::string> series = std::nullopt, std::int64_t season = 0,
                       std::int64_t episode = 0, std::optional<std::string> rating = std::nullopt) {
    FeatureFields fields;
    fields.name = std::move(name);
    fields.seriesName = std::move(series);
    fields.season = season;
    fields.episode = episode;
    fields.rating = std::move(rating);
    return fields;
}

// Every identifier uses key K1, so each urn reads as the data type followed by ":K1".
std::shared_ptr<ItemIdentifier> itemOf(const char* dataType) { return ItemIdentifier::itemIdentifierWithDataType(dataType, "K1"); }

// With a count of 0, bundleElements is left unset rather than set to an empty list.
std::shared_ptr<const SeriesDataModel> seriesWithSeasons(int count) {
    auto category = nqv::testing::makeRecord<QXBundleCategoryResponse>();
    category->title = "Harbour Lights";
    std::vector<RecordRef<QXBundleCategoryElementResponse>> seasons;
    for (int index = 0; index < count; ++index) {
        auto element = nqv::testing::makeRecord<QXBundleCategoryElementResponse>();
        element->TKey = "B" + std::to_string(index);
        seasons.emplace_back(element);
    }
    if (count > 0) category->bundleElements = seasons;
    return SeriesDataModel::initWithIdentifier(itemOf("series"), *category);
}

// With a count of 0, assets is left unset rather than set to an empty list. Otherwise each asset
// is a movie record built by featureRecord.
std::shared_ptr<const CollectionDataModel> collectionWithAssets(int count) {
    auto package = nqv::testing::makeRecord<QXAdminPackageElementResponse>();
    package->TKey = "K1";
    package->title = "Weekend Binge";
    std::vector<RecordRef<QXAssetResponse>> assets;
    for (int index = 0; index < count; ++index) {
        assets.emplace_back(nqv::testing::featureRecord(fieldsOf("Movie " + std::to_string(index)), false));
    }
    if (count > 0) package->assets = assets;
    return CollectionDataModel::initWithQXAdminPackageElementResponse(*package, nqv::testing::encodingSession().get());
}

TEST(AggregateViewModelKinds, TheKindFixesTemplateAndRatingBeforeAnyLoad) {
    struct Case {
        const char* dataType;
        const char* templateType;
        bool showRating;
    } cases[] = {
        {"episode", "DETAILS", true}, {"series", "SERIES", false},  {"category", "SERIES", false},
        {"movie", "DETAILS", true},   {"documentary", "DETAILS", true}, {"season", "SEASON", false},
        {"bundle", "SEASON", false},  {"package", "STAGE", false},   {"extra", "DETAILS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataType);
        // With no context the model makes no load promise and has no title. Only the kind decides
        // the template image and the rating flag; for example, "extra" uses the DETAILS template
        // but hides the rating.
        auto model = AggregateViewModel::initWithItemIdentifier(itemOf(c.dataType), nullptr, nullptr);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->showRating(), c.showRating);
        ASSERT_TRUE(model->templateImage());
        EXPECT_EQ(model->templateImage()->type(), c.templateType);
        EXPECT_FALSE(model->promise()) << "a template requests nothing";
        EXPECT_FALSE(model->title());
        EXPECT_EQ(model->urn(), std::string(c.dataType) + ":K1");
    }
    // The "asset" kind yields no model, while a movie can also be built as a WEVSlideViewModel.
    EXPECT_FALSE(AggregateViewModel::initWithItemIdentifier(itemOf("asset"), nullptr, nullptr));
    EXPECT_TRUE((AggregateViewModel::initWithItemIdentifier<WEVSlideViewModel>(itemOf("movie"), nullptr, nullptr)));
}

TEST(AggregateViewModelFills, EpisodeSubtitlesFollowTheParent) {
    auto episode = nqv::testing::episodeModel(fieldsOf("Low Tide", "Harbour Lights", 1, 3, "TV-14"));
    struct Case {
        const char* parent;  // nullptr: none
        const char* subtitle;
    } cases[] = {{"season", "Ep 3"}, {"series", "Ep 3"}, {nullptr, "Harbour Lights Ep 3"}, {"package", "Harbour Lights Ep 3"}};
    for (const auto& c : cases) {
        AggregateViewModel model;
        model.setEpisodeDataModel(episode, c.parent ? itemOf(c.parent) : nullptr);
        EXPECT_EQ(model.subtitle(), c.subtitle);
        EXPECT_EQ(model.title(), "Low Tide");
        EXPECT_EQ(model.rating(), "TV-14");
    }
}

TEST(AggregateViewModelFills, CountsOfSeasonsAndItems) {
    // A count of 0 gives an empty subtitle, 1 gives the singular word, and larger counts give the
    // plural.
    const std::vector<std::pair<int, const char*>> seasons = {{0, ""}, {1, "1 Season"}, {2, "2 Seasons"}, {7, "7 Seasons"}};
    for (const auto& [count, text] : seasons) {
        AggregateViewModel model;
        model.setSeriesDataModel(seriesWithSeasons(count));
        EXPECT_EQ(model.subtitle().value_or(""), text) << count;
        EXPECT_EQ(model.title(), "Harbour Lights");
    }
    const std::vector<std::pair<int, const char*>> items = {{0, ""}, {1, "1 Item"}, {2, "2 Items"}};
    for (const auto& [count, text] : items) {
        AggregateViewModel model;
        model.setCollectionDataModel(collectionWithAssets(count));
        EXPECT_EQ(model.subtitle().value_or(""), text) << count;
        EXPECT_FALSE(model.feature()) << "a collection keeps no feature";
    }
}

TEST(AggregateViewModelFills, AMovieShowsItsShortNameAndRunningTime) {
    auto fields = fieldsOf("North Road", std::nullopt, 0, 0, "TV-MA");
    // 3720 s is 62 minutes, which the subtitle shows as "1 hr 2 mins". The title uses the movie's
    // short name.
    fields.runningSeconds = 3720;
    auto movie = nqv::testing::movieModel(fields);
    AggregateViewModel model;
    model.setDataModel(movie, nullptr);
    EXPECT_EQ(model.title(), movie->shortName());
    EXPECT_EQ(model.subtitle(), "1 hr 2 mins");
    EXPECT_EQ(model.rating(), "TV-MA");
}

TEST(AggregateViewModelTitle, TwoFacesForEpisodesAndSeasonsOneForTheRest) {
    auto medium = Font::named(kNQVFontName_Medium, 15);
    auto book = Font::named(kNQVFontName_Book, 15);
    ASSERT_TRUE(medium && book);
    auto episode = nqv::testing::episodeModel(fieldsOf("Low Tide", "Harbour Lights", 2, 3));

    // Inside a season, the title is the episode number in the given face, then two spaces, then
    // the name in the Light face at the same size. Index 5 falls in those two spaces.
    AggregateViewModel underSeason(itemOf("episode"), itemOf("season"));
    underSeason.setEpisodeDataModel(episode, nullptr);
    auto text = underSeason.attributedStringForTitleWithFont(medium);
    EXPECT_EQ(text.string(), "Ep\u00A03  Low Tide");
    EXPECT_EQ(text.attributesAt(0).font->fontName(), kNQVFontName_Medium);
    EXPECT_EQ(text.attributesAt(text.length() - 1).font->fontName(), kNQVFontName_Light);
    EXPECT_EQ(text.attributesAt(text.length() - 1).font->pointSize(), 15);
    ASSERT_TRUE(text.attributesAt(5).paragraphStyle) << "the joining spaces keep the line height";

    // For an episode shown alone, the long form is the series name, then season and episode. With
    // the Book face, the second part is set in Thin; with Medium, it is set in Light.
    AggregateViewModel alone(itemOf("episode"), nullptr);
    alone.setEpisodeDataModel(episode, itemOf("season"));
    auto longForm = alone.attributedStringForTitleWithFont(book);
    EXPECT_EQ(longForm.string(), "Harbour Lights  Sn\u00A02 Ep\u00A03");
    EXPECT_EQ(longForm.attributesAt(longForm.length() - 1).font->fontName(), kNQVFontName_Thin);

    // A series title is a single run in the given face.
    AggregateViewModel series(itemOf("series"), nullptr);
    series.setSeriesDataModel(seriesWithSeasons(1));
    auto plain = series.attributedStringForTitleWithFont(medium);
    EXPECT_EQ(plain.string(), "Harbour Lights");
    EXPECT_EQ(plain.attributesAt(plain.length() - 1).font->fontName(), kNQVFontName_Medium);
}

TEST(AggregateViewModelTitle, TheComparisonTitleIsKeptOnceWorkedOut) {
    AggregateViewModel model;
    // With no title set there is no comparison title. Once worked out, the comparison title (here
    // without the leading "The" and in lowercase) is kept: a later setTitle does not change it.
    EXPECT_FALSE(model.titleForComparison());
    model.setTitle("The Open Sea");
    EXPECT_EQ(model.titleForComparison(), "open sea");
    model.setTitle("Zephyr");
    EXPECT_EQ(model.titleForComparison(), "open sea");
}

}  // namespace
}  // namespace nqv
