#pragma once
// An episode: a feature with links to its series and season, its numbers and names and, when built
// from a feature-details record, links to the neighbouring episodes. Immutable once built; see
// ItemDataModel.hpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/FeatureDataModel.hpp"

namespace nqv {

class EpisodeDataModel : public FeatureDataModel {
    NQV_MODEL_CLASS(EpisodeDataModel, FeatureDataModel)
public:
    static std::shared_ptr<const EpisodeDataModel> initWithQXFeatureResponse(const QXFeatureResponse& record,
                                                                             const std::shared_ptr<const ImageList>& images,
                                                                             const QXDeviceSession* deviceSession);
    static std::shared_ptr<const EpisodeDataModel> initWithQXFeatureInfoResponse(
        const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
        const QXDeviceSession* deviceSession);

    // ("series", the record's `categoryTkey`); present even without a key.
    const std::shared_ptr<const ItemIdentifier>& series() const { return series_; }
    // ("season", the record's `seasonTkey`).
    const std::shared_ptr<const ItemIdentifier>& season() const { return season_; }
    // `episodeInSeason`, 0 when missing.
    std::uint64_t episodeNumber() const { return episodeNumber_; }
    // `seasonNbr`, 0 when missing.
    std::uint64_t seasonNumber() const { return seasonNumber_; }
    const std::optional<std::string>& seriesName() const { return seriesName_; }
    const std::optional<std::string>& seasonName() const { return seasonName_; }
    // The first of the details record's `nextEpisodes`; null otherwise.
    const std::shared_ptr<const ItemIdentifier>& nextEpisode() const { return nextEpisode_; }
    const std::shared_ptr<const ItemIdentifier>& previousEpisode() const { return previousEpisode_; }

protected:
    EpisodeDataModel() = default;
    EpisodeDataModel(const EpisodeDataModel&) = default;

    void buildFromFeatureResponse(const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images,
                                  const QXDeviceSession* deviceSession) override;
    void buildFromFeatureInfoResponse(const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
                                      const QXDeviceSession* deviceSession) override;

private:
    void buildEpisodeFields(const QXFeatureResponse& record);

    std::shared_ptr<const ItemIdentifier> series_;
    std::shared_ptr<const ItemIdentifier> season_;
    std::uint64_t episodeNumber_ = 0;
    std::uint64_t seasonNumber_ = 0;
    std::optional<std::string> seriesName_;
    std::optional<std::string> seasonName_;
    std::shared_ptr<const ItemIdentifier> nextEpisode_;
    std::shared_ptr<const ItemIdentifier> previousEpisode_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("series", series_), NQV_MODEL_FIELD("season", season_),
                     NQV_MODEL_FIELD("episodeNumber", episodeNumber_), NQV_MODEL_FIELD("seasonNumber", seasonNumber_),
                     NQV_MODEL_FIELD("seriesName", seriesName_), NQV_MODEL_FIELD("seasonName", seasonName_),
                     NQV_MODEL_FIELD("nextEpisode", nextEpisode_), NQV_MODEL_FIELD("previousEpisode", previousEpisode_))
};

using EpisodeDataModelPtr = std::shared_ptr<const EpisodeDataModel>;

}  // namespace nqv
