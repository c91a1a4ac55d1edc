#pragma once
// The model behind the series screens: loads a series (or the series of a season item) through
// the catalogue and answers the screens' questions about its seasons. Two numberings meet here: a
// season *position* is 1-based in the series' season list (what the screens pass between them); a
// season *number* is the season's own number as served (what the viewer reads), and may be 0.
//
// Main thread: made and read there; the load step is registered on the creating queue, so
// `seasons` is written there too. `promise` carries the load (fulfilled with nothing, as the
// waiting screen already holds the model); the pending step holds the model weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Views/AggregateViewModel.hpp"

namespace nqv {

class SeriesViewModel : public AggregateViewModel {
public:
    using Seasons = std::vector<std::shared_ptr<const SeasonDataModel>>;

    static std::shared_ptr<SeriesViewModel> initSeriesWithItemIdentifier(const std::shared_ptr<const ItemIdentifier>& item,
                                                                         const std::shared_ptr<ApplicationContext>& context);

    const std::optional<Seasons>& seasons() const { return seasons_; }
    void setSeasons(std::optional<Seasons> seasons) { seasons_ = std::move(seasons); }
    long numberOfSeasons() const { return seasons_ ? static_cast<long>(seasons_->size()) : 0; }

    // Absent until the load has succeeded; entry k belongs to position k + 1.
    std::optional<std::vector<std::string>> seasonDisplayNames() const;
    std::optional<std::vector<std::string>> seasonNumbers() const;
    // "Season", a no-break space and the number, from the string table.
    static std::string displayNameForSeason(long number);
    // The name of the season at a position, from its own number (a season numbered 0 is valid);
    // empty for a position without a season.
    std::string displayNameForSeasonAtPosition(long position) const;

    bool isValidSeason(long position) const { return position >= 1 && position <= numberOfSeasons(); }
    static long defaultSeason() { return 1; }
    // The position of the season with the item's content key (the last match); 1 when none.
    long seasonIndexForItem(const ItemIdentifier& item) const;
    // The season item at a valid position; null (logged) for any other.
    std::shared_ptr<const ItemIdentifier> itemForSeasonIndex(long position) const;
    std::shared_ptr<const SeasonDataModel> seasonAtPosition(long position) const;

private:
    std::optional<Seasons> seasons_;
};

}  // namespace nqv
