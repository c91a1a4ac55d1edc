/*
 * Turns catalogue search replies into list rows. `searchForTerm` waits for the device session,
 * runs the catalogue search, and converts the reply with `rowsForResults`; a null reply gives an
 * empty list. `rowsForResults` walks the categories in reply order and asks `initWithDataModel`
 * for a row per result. `initWithDataModel` picks a configure step by the result's dynamic type
 * and then stamps the category name. Each configure step sets the title and a subtitle built from
 * localized format text.
 */
#include "Classes/ViewModels/SearchViewModel.hpp"

#include "Categories/NSNumber+ViewModel.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/DataModels/SearchResultsCategoryDataModel.hpp"
#include "Classes/DataModels/SearchResultsDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {

Promise<SearchRows> SearchViewModel::searchForTerm(const std::string& term, const std::shared_ptr<ApplicationContext>& context) {
    auto catalog = context->catalog();
    return context->deviceSession().then([catalog, term](const QXDeviceSessionPtr& deviceSession) {
        return catalog->loadSearchResultsForTerm(term, deviceSession)
            .then([](const std::shared_ptr<const SearchResultsDataModel>& results) -> SearchRows {
                return results ? rowsForResults(*results) : SearchRows{};
            });
    });
}

SearchRows SearchViewModel::rowsForResults(const SearchResultsDataModel& results) {
    SearchRows rows;
    // A reply without a category list gives no rows. Null categories are skipped, and results that
    // yield no row are dropped, so there can be fewer rows than results.
    if (!results.categories()) return rows;
    for (const auto& category : *results.categories()) {
        if (!category) continue;
        for (const auto& result : category->results()) {
            if (auto row = initWithDataModel(result, category->name())) rows.push_back(std::move(row));
        }
    }
    return rows;
}

SearchViewModelPtr SearchViewModel::initWithDataModel(const std::shared_ptr<const ItemDataModel>& model,
                                                      const std::optional<std::string>& category) {
    // The row takes its identity from the model's item, so a model without an item cannot make a
    // row.
    if (!model || !model->item()) return nullptr;
    auto row = std::shared_ptr<SearchViewModel>(new SearchViewModel(*model->item()));
    // The casts are tried in this order and the first one that matches decides the configure step.
    if (auto feature = std::dynamic_pointer_cast<const FeatureDataModel>(model)) {
        row->configureForFeature(*feature);
    } else if (auto series = std::dynamic_pointer_cast<const SeriesDataModel>(model)) {
        row->configureForSeries(*series);
    } else if (auto season = std::dynamic_pointer_cast<const SeasonDataModel>(model)) {
        row->configureForCategory(*season);
    } else if (auto collection = std::dynamic_pointer_cast<const CollectionDataModel>(model)) {
        row->configureForCollection(*collection);
    } else {
        // A reply may list a kind this list does not show; it is left out rather than failing.
        platform::logMessage(platform::LogLevel::Warning, "Unknown search result type");
        return nullptr;
    }
    // Only rows that were configured get here, so every returned row carries the category it was
    // listed under.
    row->category_ = category;
    return row;
}

void SearchViewModel::configureForFeature(const FeatureDataModel& feature) {
    setTitle(feature.name());
    std::optional<std::string> rating;
    // An empty rating text is treated the same as a missing rating.
    if (feature.rating() && feature.rating()->ratingDisplay() && !feature.rating()->ratingDisplay()->empty()) {
        rating = feature.rating()->ratingDisplay();
    }
    std::optional<std::string> runtime;
    if (feature.videoAsset() && feature.videoAsset()->duration()) {
        runtime = runtimeDisplay(feature.videoAsset()->duration()->doubleValue());
    }
    // A part the reply left out is left out of the text rather than shown as a blank.
    if (rating && runtime) {
        setSubtitle(platform::formatText(platform::localizedString("%@ • %@"), {*rating, *runtime}));
    } else {
        // With only a rating of "PG", the subtitle is just "PG". With neither part, the subtitle
        // is set to no value.
        setSubtitle(rating ? rating : runtime);
    }
}

void SearchViewModel::configureForSeries(const SeriesDataModel& series) {
    setTitle(series.name());
    const auto& seasons = series.seasonDataModels();
    // A range needs more than one season and non-null first and last season models. Its ends come
    // from those models, so seasons numbered 2 through 5 give "Seasons 2-5". In every other case,
    // including several seasons without loaded season models, the text is "1 Season".
    if (series.seasons() && series.seasons()->size() > 1 && seasons && !seasons->empty() && seasons->front() && seasons->back()) {
        setSubtitle(platform::formatText(platform::localizedString("Seasons %zu-%zu"),
                                         {static_cast<std::int64_t>(seasons->front()->seasonNumber()),
                                          static_cast<std::int64_t>(seasons->back()->seasonNumber())}));
    } else {
        setSubtitle(platform::localizedString("1 Season"));
    }
}

void SearchViewModel::configureForCategory(const SeasonDataModel& season) {
    setTitle(season.name());
    const std::size_t count = season.episodes() ? season.episodes()->size() : 0;
    // Zero episodes and one episode both give "1 item"; three give "3 items".
    setSubtitle(count > 1 ? platform::formatText(platform::localizedString("%ld items"), {static_cast<std::int64_t>(count)})
                          : platform::localizedString("1 item"));
}

void SearchViewModel::configureForCollection(const CollectionDataModel& collection) {
    setTitle(collection.name());
    const std::size_t count = collection.assets() ? collection.assets()->size() : 0;
    // Counts the collection's assets with the same rule: 0 or 1 gives "1 item", more gives the
    // number.
    setSubtitle(count > 1 ? platform::formatText(platform::localizedString("%ld items"), {static_cast<std::int64_t>(count)})
                          : platform::localizedString("1 item"));
}

}  // namespace nqv
