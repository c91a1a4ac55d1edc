/*
 * Builds episode models through FeatureDataModel's buildKind, whose virtual call lands in this
 * class's overrides. Each override runs the base step first and then adds the series and season
 * links, numbers and names. Only the feature-details path also sets the previous and next episode
 * links.
 */
#include "Classes/DataModels/EpisodeDataModel.hpp"

#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(EpisodeDataModel)

namespace {

std::uint64_t unsignedValue(const std::optional<Number>& number) {
    // An episodeInSeason of 3 gives 3; a missing value gives 0.
    return number ? static_cast<std::uint64_t>(number->integerValue()) : 0;
}

// The identifier of the first neighbouring episode record, or null.
std::shared_ptr<const ItemIdentifier> firstEpisodeOf(const std::optional<std::vector<RecordRef<QXFeatureResponse>>>& episodes) {
    // An absent list and an empty list both give null.
    if (!episodes || episodes->empty()) return nullptr;
    auto first = episodes->front().get();
    // Only the front reference is tried, so the result is null when that one has no record, even
    // if later ones do.
    return first ? itemIdentifier(*first) : nullptr;
}

}  // namespace

std::shared_ptr<const EpisodeDataModel> EpisodeDataModel::initWithQXFeatureResponse(
    const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images, const QXDeviceSession* deviceSession) {
    return buildKind<EpisodeDataModel>(record, images, deviceSession);
}

std::shared_ptr<const EpisodeDataModel> EpisodeDataModel::initWithQXFeatureInfoResponse(
    const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
    const QXDeviceSession* deviceSession) {
    return buildKind<EpisodeDataModel>(record, images, deviceSession);
}

void EpisodeDataModel::buildFromFeatureResponse(const QXFeatureResponse& record,
                                                const std::shared_ptr<const ImageList>& images,
                                                const QXDeviceSession* deviceSession) {
    // The base sets the video-asset and feature fields first; the episode fields follow.
    FeatureDataModel::buildFromFeatureResponse(record, images, deviceSession);
    buildEpisodeFields(record);
}

void EpisodeDataModel::buildFromFeatureInfoResponse(const QXFeatureInfoResponse& record,
                                                    const std::shared_ptr<const ImageList>& images,
                                                    const QXDeviceSession* deviceSession) {
    // The base runs this class's feature step too, so the episode fields are already set; setting
    // them again gives the same values.
    FeatureDataModel::buildFromFeatureInfoResponse(record, images, deviceSession);
    buildEpisodeFields(record);
    // Only the details path sets these, so an episode built from a plain feature record keeps both
    // links null.
    previousEpisode_ = firstEpisodeOf(record.previousEpisodes);
    nextEpisode_ = firstEpisodeOf(record.nextEpisodes);
}

void EpisodeDataModel::buildEpisodeFields(const QXFeatureResponse& record) {
    // The identifier is made whether or not the record has a key.
    series_ = ItemIdentifier::itemIdentifierWithDataType("series", record.categoryTkey);
    season_ = ItemIdentifier::itemIdentifierWithDataType("season", record.seasonTkey);
    episodeNumber_ = unsignedValue(record.episodeInSeason);
    seasonNumber_ = unsignedValue(record.seasonNbr);
    seriesName_ = record.series;
    seasonName_ = record.season;
}

}  // namespace nqv
