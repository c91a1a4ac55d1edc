#pragma once
// One entry of a list model: the identity of a content item (it compares equal to that item) with
// what a row or tile shows of it (title, the title's sort key, subtitle, watched fraction) and the
// content model it was made from. Made on the queue that builds the list, then read on the main
// queue; the sort key is cached on first read and dropped when the title changes. Not thread-safe
// while being built.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Font.hpp"

namespace nqv {

class CollectionDataModel;
class EpisodeDataModel;
class ImageList;
class ItemDataModel;
class MovieDataModel;
class QXAssetResponse;
class QXDeviceSession;
class SeasonDataModel;
class SeriesDataModel;
class VideoAssetDataModel;

class AssetCollectionItemViewModel : public ItemIdentifier {
public:
    // A copy of the identity, without title, subtitle or content model.
    explicit AssetCollectionItemViewModel(const ItemIdentifier& identity);

    // The entry of any content model by its class (movie, episode, other video asset, series,
    // season, collection); null with "unhandled data model class" logged for any other.
    static std::shared_ptr<AssetCollectionItemViewModel> initWithItemDataModel(const std::shared_ptr<const ItemDataModel>& model);
    static std::shared_ptr<AssetCollectionItemViewModel> initWithMovie(const std::shared_ptr<const MovieDataModel>& movie);
    static std::shared_ptr<AssetCollectionItemViewModel> initWithEpisode(const std::shared_ptr<const EpisodeDataModel>& episode);
    static std::shared_ptr<AssetCollectionItemViewModel> initWithVideoAsset(const std::shared_ptr<const VideoAssetDataModel>& asset);
    static std::shared_ptr<AssetCollectionItemViewModel> initWithSeries(const std::shared_ptr<const SeriesDataModel>& series);
    static std::shared_ptr<AssetCollectionItemViewModel> initWithSeason(const std::shared_ptr<const SeasonDataModel>& season);
    static std::shared_ptr<AssetCollectionItemViewModel> initWithCollection(const std::shared_ptr<const CollectionDataModel>& collection);
    // The entry of the content model built from an asset record; null when none can be built.
    static std::shared_ptr<AssetCollectionItemViewModel> initWithAsset(const QXAssetResponse& asset,
                                                                       const std::shared_ptr<const ImageList>& images,
                                                                       const QXDeviceSession* deviceSession);

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    // The title's sort key, worked out on first read; absent while the title is.
    const std::optional<std::string>& titleForComparison() const;
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    const std::optional<double>& progress() const { return progress_; }
    void setProgress(std::optional<double> progress) { progress_ = progress; }
    // Nothing fills the rating text of an entry.
    const std::optional<std::string>& displayRating() const { return displayRating_; }
    bool showRating() const { return true; }
    const std::shared_ptr<const ItemDataModel>& dataModel() const { return dataModel_; }

    // The title in the font with 2 points between lines; empty without a title. A font is required.
    platform::ui::AttributedString attributedStringForTitleWithFont(const std::optional<platform::ui::Font>& font) const;

private:
    static std::shared_ptr<AssetCollectionItemViewModel> fromModel(const std::shared_ptr<const ItemDataModel>& model,
                                                                    const std::optional<std::string>& name);

    std::optional<std::string> title_;
    mutable std::optional<std::string> titleForComparison_;
    std::optional<std::string> subtitle_;
    std::optional<double> progress_;
    std::optional<std::string> displayRating_;
    std::shared_ptr<const ItemDataModel> dataModel_;
};

using AssetCollectionItemViewModelPtr = std::shared_ptr<AssetCollectionItemViewModel>;

}  // namespace nqv
