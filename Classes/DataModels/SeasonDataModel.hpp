#pragma once
// A season: from a bundle record, its episodes' identifiers in episode order, its series link,
// number, names, summaries, year, images and whether the series can be bookmarked; from a
// bundle-category element (the short entry of a series), only its item, name and number. The
// season holds its episodes' identifiers, not their models. Immutable once built; see
// ItemDataModel.hpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/QXResponses/Number.hpp"

namespace nqv {

class QXBundleCategoryElementResponse;
class QXBundleResponse;

class SeasonDataModel : public ItemDataModel {
    NQV_MODEL_CLASS(SeasonDataModel, ItemDataModel)
public:
    using Identifiers = std::vector<std::shared_ptr<const ItemIdentifier>>;

    // A season of a bundle record, its own images joined with `images` (may be null). Writes
    // "Unhandled scenario where displayed episode count is different" and "Expected a season
    // number" for records that lack what they should carry, and builds the season all the same.
    static std::shared_ptr<const SeasonDataModel> initWithQXBundleResponse(const QXBundleResponse& record,
                                                                           const std::shared_ptr<const ImageList>& images);
    // The short season entry of a series: item ("bundle", key), name, and the number that ends
    // the title ("Season 3" gives 3, "Specials" 0).
    static std::shared_ptr<const SeasonDataModel> initWithQXBundleCategoryElementResponse(
        const QXBundleCategoryElementResponse& element);

    // In ascending `episodeInSeason` order; absent when the record has no episode list.
    const std::optional<Identifiers>& episodes() const { return episodes_; }
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    const std::shared_ptr<const ItemIdentifier>& series() const { return series_; }
    std::uint64_t seasonNumber() const { return seasonNumber_; }
    const std::optional<std::string>& seriesName() const { return seriesName_; }
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::string>& summary() const { return summary_; }
    const std::optional<std::string>& shortSummary() const { return shortSummary_; }
    bool bookmarkable() const { return bookmarkable_; }
    const std::optional<std::string>& bookmarkIdentifier() const { return bookmarkIdentifier_; }
    const std::optional<Number>& year() const { return year_; }

protected:
    SeasonDataModel() = default;
    SeasonDataModel(const SeasonDataModel&) = default;

private:
    std::optional<Identifiers> episodes_;
    std::shared_ptr<const ImageList> images_;
    std::shared_ptr<const ItemIdentifier> series_;
    std::uint64_t seasonNumber_ = 0;
    std::optional<std::string> seriesName_;
    std::optional<std::string> name_;
    std::optional<std::string> summary_;
    std::optional<std::string> shortSummary_;
    bool bookmarkable_ = false;
    std::optional<std::string> bookmarkIdentifier_;
    std::optional<Number> year_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("episodes", episodes_), NQV_MODEL_FIELD("images", images_),
                     NQV_MODEL_FIELD("series", series_), NQV_MODEL_FIELD("seasonNumber", seasonNumber_),
                     NQV_MODEL_FIELD("seriesName", seriesName_), NQV_MODEL_FIELD("name", name_),
                     NQV_MODEL_FIELD("summary", summary_), NQV_MODEL_FIELD("shortSummary", shortSummary_),
                     NQV_MODEL_FIELD("bookmarkable", bookmarkable_),
                     NQV_MODEL_FIELD("bookmarkIdentifier", bookmarkIdentifier_), NQV_MODEL_FIELD("year", year_))
};

using SeasonDataModelPtr = std::shared_ptr<const SeasonDataModel>;

}  // namespace nqv
