/*
 * Loads a series' seasons and maps between season positions, season numbers and season items.
 * initSeriesWithItemIdentifier returns the model at once with a promise for the load. seasons_
 * stays absent until the catalogue's load is fulfilled, and until then the queries answer with
 * absent, empty, null or the default. Positions start at 1, so each lookup checks isValidSeason
 * before it reads entry position - 1.
 */
#include "Classes/Views/SeriesViewModel.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {

std::shared_ptr<SeriesViewModel> SeriesViewModel::initSeriesWithItemIdentifier(
    const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context) {
    auto model = std::make_shared<SeriesViewModel>();
    // A missing item or context gives a model whose promise is already rejected, so no load starts
    // and a waiting screen sees a failure.
    if (!item || !context) {
        model->setPromise(Promise<None>::rejected(platform::makeError("NQV", 0)));
        return model;
    }
    // The step holds the model weakly so a pending load does not keep a dropped model alive; if
    // the model is gone, the result is discarded.
    std::weak_ptr<SeriesViewModel> weakModel = model;
    model->setPromise(context->catalog()
                          ->loadSeries(item)
                          .then(
                              [weakModel](const std::shared_ptr<const SeriesDataModel>& series) {
                                  if (auto self = weakModel.lock()) {
                                      // A series with no season list is stored as an empty list,
                                      // so the model reads as loaded with zero seasons rather than
                                      // still waiting.
                                      self->setSeasons(series && series->seasonDataModels() ? *series->seasonDataModels()
                                                                                              : Seasons{});
                                  }
                                  return None{};
                              },
                              platform::DispatchQueue::current()));
    return model;
}

std::optional<std::vector<std::string>> SeriesViewModel::seasonDisplayNames() const {
    if (!seasons_) return std::nullopt;
    std::vector<std::string> names;
    // A null season entry is shown as season 0.
    for (const auto& season : *seasons_) names.push_back(displayNameForSeason(season ? static_cast<long>(season->seasonNumber()) : 0));
    return names;
}

std::optional<std::vector<std::string>> SeriesViewModel::seasonNumbers() const {
    if (!seasons_) return std::nullopt;
    std::vector<std::string> numbers;
    for (const auto& season : *seasons_) numbers.push_back(std::to_string(season ? season->seasonNumber() : 0));
    return numbers;
}

std::string SeriesViewModel::displayNameForSeason(long number) {
    // The number is passed as a 64-bit integer for the %u in the localized format.
    return platform::formatText(platform::localizedString("Season\u00A0%u"), {static_cast<std::int64_t>(number)});
}

std::string SeriesViewModel::displayNameForSeasonAtPosition(long position) const {
    auto season = seasonAtPosition(position);
    return season ? displayNameForSeason(static_cast<long>(season->seasonNumber())) : std::string();
}

long SeriesViewModel::seasonIndexForItem(const ItemIdentifier& item) const {
    // found starts at 0 and takes each matching index, so the last match wins and no match gives
    // position 1.
    std::size_t found = 0;
    // An item without a key skips the search and gets position 1.
    if (seasons_ && item.identifier()) {
        for (std::size_t index = 0; index < seasons_->size(); ++index) {
            const auto& season = (*seasons_)[index];
            if (season && season->item() && season->item()->identifier() == item.identifier()) found = index;
        }
    }
    return static_cast<long>(found) + 1;
}

std::shared_ptr<const SeasonDataModel> SeriesViewModel::seasonAtPosition(long position) const {
    if (!isValidSeason(position)) return nullptr;
    // Position 1 reads entry 0.
    return (*seasons_)[static_cast<std::size_t>(position - 1)];
}

std::shared_ptr<const ItemIdentifier> SeriesViewModel::itemForSeasonIndex(long position) const {
    // Position 0 gets its own message about the 1-based numbering; other invalid positions fall
    // through to the next check.
    if (position == 0) {
        platform::logMessage(platform::LogLevel::Error, "this uses a 1 based index so to fetch 'season 1' use 1");
        return nullptr;
    }
    auto season = seasonAtPosition(position);
    if (!season) {
        platform::logMessage(platform::LogLevel::Error, "invalid season number supplied");
        return nullptr;
    }
    return season->item();
}

}  // namespace nqv
