/*
 * Builds feature models from feature and feature-details records. buildKind makes the object of
 * the requested kind and calls the virtual build step on it, so subclass overrides run. The
 * feature step fills the video-asset fields, year, genre and language, and gathers credits by role
 * through AddCreditsToMap. The details step runs the feature step and then turns each promotion
 * record into an extra linked back to this feature. dataModelWithQXFeatureInfoResponse chooses
 * movie or episode from the record's item identifier.
 */
#include "Classes/DataModels/FeatureDataModel.hpp"

#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/QXResponses/QXAssetDetailResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(FeatureDataModel)

void AddCreditsToMap(FeatureDataModel::Credits& credits,
                     const std::optional<std::vector<RecordRef<QXPartyResponse>>>& parties, const std::string& role) {
    // An absent party list leaves the map untouched, so no key is made for the role.
    if (!parties) return;
    for (const auto& reference : *parties) {
        // References with no record behind them add no credit.
        auto party = reference.get();
        if (!party) continue;
        // A cast member is credited as the character; anyone else by the credit text.
        auto credit = party->characterName ? party->characterName : party->credit;
        credits[role].push_back(CreditDataModel::creditWithName(party->name, std::move(credit)));
    }
}

std::shared_ptr<const FeatureDataModel> FeatureDataModel::initWithQXFeatureResponse(
    const QXFeatureResponse& record, const std::shared_ptr<const ImageList>& images, const QXDeviceSession* deviceSession) {
    return buildKind<FeatureDataModel>(record, images, deviceSession);
}

std::shared_ptr<const FeatureDataModel> FeatureDataModel::initWithQXFeatureInfoResponse(
    const QXFeatureInfoResponse& record, const std::shared_ptr<const ImageList>& images,
    const QXDeviceSession* deviceSession) {
    return buildKind<FeatureDataModel>(record, images, deviceSession);
}

std::shared_ptr<const FeatureDataModel> FeatureDataModel::dataModelWithQXFeatureInfoResponse(
    const QXFeatureInfoResponse& record, const QXDeviceSession* deviceSession) {
    auto item = itemIdentifier(record);
    // Movies and episodes get no extra images here; any other kind falls through to the warning.
    if (item->isMovie()) return MovieDataModel::initWithQXFeatureInfoResponse(record, nullptr, deviceSession);
    if (item->isEpisode()) return EpisodeDataModel::initWithQXFeatureInfoResponse(record, nullptr, deviceSession);
    platform::logMessage(platform::LogLevel::Warning, "Unknown asset type");
    return nullptr;
}

void FeatureDataModel::buildFromFeatureResponse(const QXFeatureResponse& record,
                                                const std::shared_ptr<const ImageList>& images,
                                                const QXDeviceSession* deviceSession) {
    buildVideoAssetFields(record, images, deviceSession);
    // A year of 1999 is kept, while 0 is treated as no year and leaves year_ absent.
    if (record.year && !(*record.year == Number::integer(0))) year_ = record.year;
    creditStartTime_ = record.creditStartTime;
    genre_ = record.primaryGenre;
    language_ = record.language;

    // std::map sorts the role keys, so they come out as "Cast", "Director", "Guest Star",
    // "Producer", "Writer" whatever order the calls run in.
    Credits credits;
    AddCreditsToMap(credits, record.cast, "Cast");
    AddCreditsToMap(credits, record.directors, "Director");
    AddCreditsToMap(credits, record.writers, "Writer");
    AddCreditsToMap(credits, record.producers, "Producer");
    AddCreditsToMap(credits, record.guestStars, "Guest Star");
    // Set only when some role got a credit, so credits() is never a present empty map.
    if (!credits.empty()) credits_ = std::move(credits);
}

void FeatureDataModel::buildFromFeatureInfoResponse(const QXFeatureInfoResponse& record,
                                                    const std::shared_ptr<const ImageList>& images,
                                                    const QXDeviceSession* deviceSession) {
    // Virtual: an episode's own feature step runs here too.
    buildFromFeatureResponse(record, images, deviceSession);
    // With no promotion list extras_ stays absent; an empty list gives a present, empty one.
    if (!record.productExtras) return;
    Extras extras;
    for (const auto& reference : *record.productExtras) {
        // A record of another class in the list cannot be read as a promotion.
        if (auto promotion = reference.get()) extras.push_back(ExtraDataModel::extraOfFeature(*promotion, deviceSession, item()));
    }
    extras_ = std::move(extras);
}

}  // namespace nqv
