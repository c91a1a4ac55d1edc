#pragma once
// A series: its seasons (identifiers and short or full season models) and, when built from a
// product browse, all its episodes' identifiers in series order; its names, summaries, images and
// whether it can be bookmarked. Immutable once built; see ItemDataModel.hpp.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"

namespace nqv {

class QXBundleCategoryResponse;
class QXProductBrowseResponse;

class SeriesDataModel : public ItemDataModel {
    NQV_MODEL_CLASS(SeriesDataModel, ItemDataModel)
public:
    using Identifiers = std::vector<std::shared_ptr<const ItemIdentifier>>;
    using Seasons = std::vector<std::shared_ptr<const SeasonDataModel>>;

    // A series of a bundle category: one season per element in record order (identifiers of data
    // type "season", short season models of data type "bundle"), no episodes, the category's
    // images joined with the identifier's.
    static std::shared_ptr<const SeriesDataModel> initWithIdentifier(std::shared_ptr<const ItemIdentifier> item,
                                                                     const QXBundleCategoryResponse& category);
    // A full series of a product browse: its bundles as seasons in `seasonNbr` order and all their
    // episodes in `episodeInSeries` order; the identifier's images; no names.
    static std::shared_ptr<const SeriesDataModel> initWithIdentifier(std::shared_ptr<const ItemIdentifier> item,
                                                                     const QXProductBrowseResponse& productBrowse);

    const std::optional<Identifiers>& seasons() const { return seasons_; }
    const std::optional<Identifiers>& episodes() const { return episodes_; }
    const std::optional<std::string>& name() const { return name_; }
    const std::optional<std::string>& summary() const { return summary_; }
    const std::optional<std::string>& shortSummary() const { return shortSummary_; }
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    bool bookmarkable() const { return bookmarkable_; }
    const std::optional<Seasons>& seasonDataModels() const { return seasonDataModels_; }

protected:
    SeriesDataModel() = default;
    SeriesDataModel(const SeriesDataModel&) = default;

private:
    std::optional<Identifiers> seasons_;
    std::optional<Identifiers> episodes_;
    std::optional<std::string> name_;
    std::optional<std::string> summary_;
    std::optional<std::string> shortSummary_;
    std::shared_ptr<const ImageList> images_;
    bool bookmarkable_ = false;
    std::optional<Seasons> seasonDataModels_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("seasons", seasons_), NQV_MODEL_FIELD("episodes", episodes_),
                     NQV_MODEL_FIELD("name", name_), NQV_MODEL_FIELD("summary", summary_),
                     NQV_MODEL_FIELD("shortSummary", shortSummary_), NQV_MODEL_FIELD("images", images_),
                     NQV_MODEL_FIELD("bookmarkable", bookmarkable_),
                     NQV_MODEL_FIELD("seasonDataModels", seasonDataModels_))
};

using SeriesDataModelPtr = std::shared_ptr<const SeriesDataModel>;

}  // namespace nqv
