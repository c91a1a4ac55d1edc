/*
 * Builds content models and a signed-in viewer from hand-filled response records, and reads back
 * the analytics record and XML body elements for the metrics tests. makeMovie and makeEpisode both
 * go through fillFeature, which gives each feature a full video and a preview whose keys are
 * derived from the feature key. Both also pass a session from encodes(), whose encode names match
 * the two video types. trackedEvents and lastTracked read the shared AnalyticsTracker record, so
 * they see everything tracked since it was last cleared. elementText finds elements by plain text
 * search, not by parsing XML.
 */
#include "Tests/Classes/Metrics/MetricsTestSupport.hpp"

#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Tests/Classes/DataModels/ContentModelTestSupport.hpp"

namespace nqv::testing {

namespace {

// "HLS_HIGH" and "HLS_PREVIEW" are the same type strings fillFeature gives the full video and the
// preview.
std::shared_ptr<QXDeviceSession> encodes() {
    auto session = makeRecord<QXDeviceSession>();
    session->videoEncode = "HLS_HIGH";
    session->videoPreviewEncode = "HLS_PREVIEW";
    return session;
}

// The offering key is "O-" plus the asset key; asset "A-M1" gives "O-A-M1".
std::shared_ptr<QXVideoResponse> video(const std::string& key, const std::string& asset, const std::string& type,
                                       const std::optional<std::string>& mediaVersion) {
    auto record = videoRecord(key, type, mediaVersion);
    record->ownerAssetTkey = asset;
    record->ownerOfferingTkey = "O-" + asset;
    return record;
}

void fillFeature(QXFeatureResponse& record, const std::string& key, const std::string& title,
                 const std::optional<std::string>& mediaVersion) {
    record.TKey = key;
    record.productType = "FEATURE";
    record.title = title;
    // For key "M1": the full video is "V-M1", owned by asset "A-M1", with type HLS_HIGH. The
    // preview is "P-M1", owned by "PA-M1", with type HLS_PREVIEW. Both share the given
    // mediaVersion.
    record.videoResponses = recordList<QXVideoResponse>(
        {video("V-" + key, "A-" + key, "HLS_HIGH", mediaVersion), video("P-" + key, "PA-" + key, "HLS_PREVIEW", mediaVersion)});
}

}  // namespace

std::shared_ptr<const MovieDataModel> makeMovie(const MovieOptions& options) {
    auto record = makeRecord<QXFeatureResponse>();
    fillFeature(*record, options.key, options.title, options.mediaVersion);
    record->language = options.language;
    // A rating record is attached only when ratingDisplay has a value; its rating code is always
    // "PG13".
    if (options.ratingDisplay) {
        auto rating = makeRecord<QXCRatingResponse>();
        rating->rating = "PG13";
        rating->ratingDisplay = *options.ratingDisplay;
        record->ratingResponse = RecordRef<QXCRatingResponse>(rating);
    }
    auto session = encodes();
    // Only a raw pointer to the session is passed; the local shared_ptr keeps the session alive
    // for the duration of this call.
    return MovieDataModel::initWithQXFeatureResponse(*record, nullptr, session.get());
}

std::shared_ptr<const EpisodeDataModel> makeEpisode(const std::string& key, const std::string& title,
                                                    std::int64_t episodeNumber, std::int64_t seasonNumber,
                                                    std::optional<std::string> seriesName,
                                                    std::optional<std::string> seasonName) {
    auto record = makeRecord<QXFeatureInfoResponse>();
    fillFeature(*record, key, title, std::nullopt);
    record->seasonTkey = "S-" + key;
    record->categoryTkey = "SER-" + key;
    // A zero episode or season number leaves the field unset, so 0 reads as absent, not as number
    // 0.
    if (episodeNumber) record->episodeInSeason = Number::integer(episodeNumber);
    if (seasonNumber) record->seasonNbr = Number::integer(seasonNumber);
    record->series = std::move(seriesName);
    record->season = std::move(seasonName);
    auto session = encodes();
    // dynamic_pointer_cast gives null if the factory returns a model that is not an
    // EpisodeDataModel.
    return std::dynamic_pointer_cast<const EpisodeDataModel>(
        FeatureDataModel::dataModelWithQXFeatureInfoResponse(*record, session.get()));
}

std::shared_ptr<UserDataModel> makeViewer(const std::string& tkey, const std::string& affiliateCode,
                                          const std::string& affiliateName, std::optional<std::string> countryCode) {
    auto user = std::make_shared<UserDataModel>();
    user->setTkey(tkey);
    auto affiliate = std::make_shared<AffiliateDataModel>();
    affiliate->setCode(affiliateCode);
    affiliate->setName(affiliateName);
    user->setAffiliate(affiliate);
    // The country is set only when a code is given; otherwise the viewer has none.
    if (countryCode) {
        auto country = makeRecord<QXCountry>();
        country->code = countryCode;
        user->setCountry(country);
    }
    return user;
}

std::vector<std::pair<std::string, std::string>> trackedEvents() {
    std::vector<std::pair<std::string, std::string>> events;
    for (const auto& tracked : platform::analytics::AnalyticsTracker::shared().trackedStates()) {
        // A state without an "events" key gives "" as its first element instead of throwing.
        events.emplace_back(tracked.contextData.value("events", ""), tracked.state);
    }
    return events;
}

nlohmann::json lastTracked(const std::string& event) {
    const auto& states = platform::analytics::AnalyticsTracker::shared().trackedStates();
    // Walks the record newest first, so the most recent matching state wins; JSON null is returned
    // when none matches.
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
        if (it->contextData.value("events", "") == event) return it->contextData;
    }
    return nullptr;
}

std::string elementText(const std::string& body, const std::string& element) {
    auto open = "<" + element + ">";
    auto start = body.find(open);
    // "<missing>" is returned instead of throwing, so a test comparing it with an expected value
    // simply fails.
    if (start == std::string::npos) return "<missing>";
    start += open.size();
    // Only the first occurrence of the element counts. If the closing tag is absent, end is npos
    // and substr returns everything after the opening tag.
    auto end = body.find("</" + element + ">", start);
    return body.substr(start, end - start);
}

}  // namespace nqv::testing
