/*
 * Builds feature response records from a handful of optional fields and turns them into episode or
 * movie data models, so view tests can bind titles, ratings, years and runtimes without a server.
 * featureRecord fills the record, and episodeModel and movieModel hand it, together with the
 * session from encodingSession, to each model's initWithQXFeatureResponse. The record's single
 * video uses encode "E", which is the same value the session names as its video encode.
 */
#pragma once
// Movies and episodes built from hand-made feature records, for the title block and the cells.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv::testing {

// Any field left unset leaves the matching record field as makeRecord made it. Season and episode
// are read only when an episode is built.
struct FeatureFields {
    std::optional<std::string> name;
    std::optional<std::string> seriesName;
    std::int64_t season = 0;
    std::int64_t episode = 0;
    std::optional<std::string> rating;
    std::optional<std::int64_t> year;
    std::optional<std::int64_t> runningSeconds;
};

// isEpisode picks the key "E1" or "M1" and adds the season key, series and season and episode
// numbers. A given rating becomes a linked rating record. The one video record is added either way
// and carries a runtime only when runningSeconds is set.
inline std::shared_ptr<QXFeatureResponse> featureRecord(const FeatureFields& fields, bool isEpisode) {
    auto record = makeRecord<QXFeatureResponse>();
    record->TKey = isEpisode ? "E1" : "M1";
    record->productType = "FEATURE";
    record->title = fields.name;
    if (isEpisode) {
        record->seasonTkey = "S1";
        record->series = fields.seriesName;
        record->seasonNbr = Number::integer(fields.season);
        record->episodeInSeason = Number::integer(fields.episode);
    }
    if (fields.year) record->year = Number::integer(*fields.year);
    if (fields.rating) {
        auto rating = makeRecord<QXCRatingResponse>();
        rating->ratingDisplay = fields.rating;
        record->ratingResponse = RecordRef<QXCRatingResponse>(rating);
    }
    auto video = videoRecord("V1", "E", std::nullopt);
    if (fields.runningSeconds) video->runtime = Number::integer(*fields.runningSeconds);
    record->videoResponses = recordList<QXVideoResponse>({video});
    return record;
}

// The session names "E" as the video encode and "P" as the preview encode.
inline std::shared_ptr<QXDeviceSession> encodingSession() {
    auto session = makeRecord<QXDeviceSession>();
    session->videoEncode = "E";
    session->videoPreviewEncode = "P";
    return session;
}

inline std::shared_ptr<const EpisodeDataModel> episodeModel(const FeatureFields& fields) {
    // The session shared_ptr is a temporary that lives only until the end of this statement, so
    // the raw pointer it yields is valid only during this call.
    return EpisodeDataModel::initWithQXFeatureResponse(*featureRecord(fields, true), nullptr, encodingSession().get());
}

inline std::shared_ptr<const MovieDataModel> movieModel(const FeatureFields& fields) {
    return MovieDataModel::initWithQXFeatureResponse(*featureRecord(fields, false), nullptr, encodingSession().get());
}

}  // namespace nqv::testing
