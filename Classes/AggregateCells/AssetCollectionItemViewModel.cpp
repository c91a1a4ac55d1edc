/*
 * Builds list entries from content models. Each typed factory passes its model and the model's
 * name to fromModel, which copies the item identity, keeps the model and sets the title; the
 * factory then adds its type's extra, which is rating text, an episode label or images.
 * initWithItemDataModel picks the factory by the model's dynamic class, and initWithAsset first
 * builds a model from an asset record. The title's sort key is computed on first read and cleared
 * by setTitle.
 */
#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"

#include "Categories/NSString+Additions.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

AssetCollectionItemViewModel::AssetCollectionItemViewModel(const ItemIdentifier& identity) { takeIdentityOf(identity); }

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::fromModel(
    const std::shared_ptr<const ItemDataModel>& model, const std::optional<std::string>& name) {
    // A null model, or one without an item, yields null; every typed factory relies on this and
    // dereferences its argument only once an entry exists.
    if (!model || !model->item()) return nullptr;
    // The entry copies the item's identity, so it compares equal to that item.
    auto entry = std::make_shared<AssetCollectionItemViewModel>(*model->item());
    entry->dataModel_ = model;
    entry->setTitle(name);
    return entry;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithItemDataModel(
    const std::shared_ptr<const ItemDataModel>& model) {
    // Movies and episodes are video assets too, so they are tested first.
    if (auto movie = std::dynamic_pointer_cast<const MovieDataModel>(model)) return initWithMovie(movie);
    if (auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(model)) return initWithEpisode(episode);
    if (auto asset = std::dynamic_pointer_cast<const VideoAssetDataModel>(model)) return initWithVideoAsset(asset);
    if (auto series = std::dynamic_pointer_cast<const SeriesDataModel>(model)) return initWithSeries(series);
    if (auto season = std::dynamic_pointer_cast<const SeasonDataModel>(model)) return initWithSeason(season);
    if (auto collection = std::dynamic_pointer_cast<const CollectionDataModel>(model)) return initWithCollection(collection);
    // Also reached for a null model, since every cast of null fails.
    platform::logMessage(platform::LogLevel::Error, "unhandled data model class");
    return nullptr;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithMovie(
    const std::shared_ptr<const MovieDataModel>& movie) {
    auto entry = fromModel(movie, movie ? movie->name() : std::nullopt);
    // An entry that is not null means the movie is not null here; the subtitle stays absent when
    // the movie has no rating.
    if (entry && movie->rating()) entry->subtitle_ = movie->rating()->ratingDisplay();
    return entry;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithEpisode(
    const std::shared_ptr<const EpisodeDataModel>& episode) {
    auto entry = fromModel(episode, episode ? episode->name() : std::nullopt);
    // Example: episode number 3 gives "Ep 3".
    if (entry) entry->subtitle_ = "Ep " + std::to_string(episode->episodeNumber());
    return entry;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithVideoAsset(
    const std::shared_ptr<const VideoAssetDataModel>& asset) {
    return fromModel(asset, asset ? asset->name() : std::nullopt);
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithSeries(
    const std::shared_ptr<const SeriesDataModel>& series) {
    auto entry = fromModel(series, series ? series->name() : std::nullopt);
    // Only series, seasons and collections get images in these factories.
    if (entry) entry->setImages(series->images());
    return entry;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithSeason(
    const std::shared_ptr<const SeasonDataModel>& season) {
    auto entry = fromModel(season, season ? season->name() : std::nullopt);
    if (entry) entry->setImages(season->images());
    return entry;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithCollection(
    const std::shared_ptr<const CollectionDataModel>& collection) {
    auto entry = fromModel(collection, collection ? collection->name() : std::nullopt);
    if (entry) entry->setImages(collection->images());
    return entry;
}

std::shared_ptr<AssetCollectionItemViewModel> AssetCollectionItemViewModel::initWithAsset(
    const QXAssetResponse& asset, const std::shared_ptr<const ImageList>& images, const QXDeviceSession* deviceSession) {
    // The built model goes through the same class dispatch, so its type decides the subtitle or
    // images.
    auto model = ItemDataModel::dataModelWithQXAssetResponse(asset, images, deviceSession);
    if (!model) return nullptr;
    return initWithItemDataModel(model);
}

void AssetCollectionItemViewModel::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    // Dropping the cached key makes the next titleForComparison call rebuild it from the new
    // title.
    titleForComparison_.reset();
}

const std::optional<std::string>& AssetCollectionItemViewModel::titleForComparison() const {
    // The key is built once per title; while the title is absent, nothing is cached and the check
    // repeats on every read.
    if (!titleForComparison_ && title_) titleForComparison_ = stringForComparison(*title_);
    return titleForComparison_;
}

platform::ui::AttributedString AssetCollectionItemViewModel::attributedStringForTitleWithFont(
    const std::optional<platform::ui::Font>& font) const {
    NQV_REQUIRE_PARAMETER(font);
    // An absent or empty title returns early, before any style is built.
    if (!title_ || title_->empty()) return {};
    platform::ui::ParagraphStyle paragraph;
    // Line spacing is the only paragraph setting made; the rest keep their defaults.
    paragraph.lineSpacing = 2;
    platform::ui::TextAttributes attributes;
    attributes.font = *font;
    attributes.paragraphStyle = paragraph;
    return platform::ui::AttributedString(*title_, attributes);
}

}  // namespace nqv
