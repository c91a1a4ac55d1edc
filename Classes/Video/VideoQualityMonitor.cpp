/*
 * Reports playback quality to the video-quality analytics client. It initializes the client with
 * the configured customer key. For each playback it builds content info from the programme, the
 * chosen video, the viewer and the player, then opens a monitoring session on that player. Only
 * one session is kept; starting another first pauses and cleans up the previous one. Tag values
 * that are missing from the models are either left out or set to the not-available marker,
 * depending on the tag.
 */
#include "Classes/Video/VideoQualityMonitor.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Platform/AV/PlayerObservable.hpp"
#include "Platform/Analytics/VideoQualityClient.hpp"
#include "Platform/Analytics/VideoQualitySession.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/URL.hpp"

namespace nqv {

namespace {

constexpr const char* kNotAvailable = "N/A";
constexpr const char* kCdnName = "LEVEL3";
constexpr const char* kPlayerName = "NQV QX";

void setTag(VideoQualityMonitor::Tags& tags, const char* name, const std::optional<std::string>& value) {
    if (value) tags[name] = *value;
}

void setTagOrNotAvailable(VideoQualityMonitor::Tags& tags, const char* name, const std::optional<std::string>& value) {
    // Unlike setTag, this always writes the tag, using the marker when the value is absent.
    tags[name] = value.value_or(kNotAvailable);
}

}  // namespace

std::optional<std::string> cleanURLString(const std::string& urlText) {
    auto url = platform::net::URL::parse(urlText);
    if (!url) return std::nullopt;
    // Only scheme, host and path are kept, so port, user info, query and fragment never reach the
    // reported stream address. Text that does not parse gives no address.
    return url->scheme() + "://" + url->host() + url->path();
}

VideoQualityMonitor::VideoQualityMonitor(std::shared_ptr<platform::analytics::VideoQualityClient> client)
    : client_(std::move(client)) {
    // A missing key is stored as empty, which initializeVideoAnalytics warns about.
    customerId_ = AppConfiguration::videoQualityCustomerKey().value_or("");
}

VideoQualityMonitor::~VideoQualityMonitor() = default;

std::shared_ptr<VideoQualityMonitor> VideoQualityMonitor::make() {
    return make(platform::analytics::VideoQualityClient::shared());
}

std::shared_ptr<VideoQualityMonitor> VideoQualityMonitor::make(
    std::shared_ptr<platform::analytics::VideoQualityClient> client) {
    return std::shared_ptr<VideoQualityMonitor>(new VideoQualityMonitor(std::move(client)));
}

void VideoQualityMonitor::initializeVideoAnalytics() {
    if (customerId_.empty()) {
        platform::logMessage(platform::LogLevel::Warning, "No video-quality customer key is configured");
    }
    // The client is still initialized with an empty key; the warning above only logs it.
    client_->initialize(customerId_);
    client_->setTraceEnabled(AppConfiguration::videoQualityTraceEnabled());
}

void VideoQualityMonitor::startMonitoringSession(const std::shared_ptr<platform::av::PlayerObservable>& player,
                                                 const std::shared_ptr<const FeatureDataModel>& asset,
                                                 const std::shared_ptr<const VideoAsset>& video,
                                                 const std::shared_ptr<const UserDataModel>& user, bool preview) {
    // Ending the old session first keeps at most one session open on this monitor.
    stopMonitoringSession();
    auto contentInfo = contentInfoForPlayer(player, asset, video, user, preview);
    // Without content info no session is created, and the member stays null.
    monitoringSession_ = contentInfo ? client_->createSession(player, *contentInfo) : nullptr;
}

void VideoQualityMonitor::stopMonitoringSession() {
    // The member is moved out and cleared before pausing and cleanup, so it is already null while
    // the old session is torn down.
    auto session = std::move(monitoringSession_);
    monitoringSession_ = nullptr;
    if (!session) return;
    session->pauseMonitoring();
    session->cleanup();
}

std::shared_ptr<platform::analytics::VideoQualityContentInfo> VideoQualityMonitor::contentInfoForPlayer(
    const std::shared_ptr<platform::av::PlayerObservable>& player, const std::shared_ptr<const FeatureDataModel>& asset,
    const std::shared_ptr<const VideoAsset>& video, const std::shared_ptr<const UserDataModel>& user,
    bool preview) const {
    auto contentInfo = client_->makeContentInfo(asset ? asset->name() : std::nullopt);
    contentInfo->setViewerId(user ? user->tkey() : std::nullopt);
    contentInfo->setCdnName(std::string(kCdnName));
    contentInfo->setPlayerName(std::string(kPlayerName));
    // The stream address is set only when the player has a current item whose URL is known.
    if (player && player->hasCurrentItem()) {
        if (auto address = player->currentItemURL()) contentInfo->setStreamUrl(cleanURLString(*address));
    }

    Tags tags;
    auto affiliate = user ? user->affiliate() : nullptr;
    setTagOrNotAvailable(tags, "affiliate", affiliate ? affiliate->code() : std::nullopt);
    if (asset && asset->item()) setTag(tags, "assetTkey", asset->item()->identifier());
    if (asset) setTag(tags, "show", asset->name());
    if (video) setTag(tags, "mediaTkey", video->identifier());

    // Only an episode carries series data; a feature fails the cast and gets the marker for
    // series.
    auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(asset);
    setTagOrNotAvailable(tags, "series", episode ? episode->seriesName() : std::nullopt);
    setTagOrNotAvailable(tags, "language", asset ? asset->language() : std::nullopt);
    // Episode and season numbers are reported only when some series data exists. E.g. an episode
    // with no series name, no season name and episode number 0 gets the marker for both, even if
    // its season number is set.
    bool hasEpisodeNumbers =
        episode && (episode->seriesName() || episode->seasonName() || episode->episodeNumber() != 0);
    tags["episode"] = hasEpisodeNumbers ? std::to_string(episode->episodeNumber()) : kNotAvailable;
    tags["season"] = hasEpisodeNumbers ? std::to_string(episode->seasonNumber()) : kNotAvailable;

    // The same value goes to two tag names, and any cellular connection is reported as 3G.
    std::string connection = NQVNetworking::isOnCellular() ? "3G" : "WiFi";
    tags["c3.device.conn"] = connection;
    tags["connection"] = connection;
    auto deviceModel = PlatformUtilities::deviceModel();
    if (!deviceModel.empty()) tags["deviceModel"] = deviceModel;
    // This takes the type's prefix before the first underscore, or the whole type when it has
    // none; e.g. "hd_main" gives "hd".
    if (video && video->type()) tags["profile"] = video->type()->substr(0, video->type()->find('_'));
    setTag(tags, "deviceSerialNumber", PlatformUtilities::deviceIdentifier());
    auto country = user ? user->country() : nullptr;
    setTagOrNotAvailable(tags, "countryCode", country ? country->code : std::nullopt);
    setTag(tags, "playerVersion", PlatformUtilities::appVersion());
    tags["playerType"] = "iOS Player";
    tags["siteID"] = "USA";
    tags["appName"] = kPlayerName;
    // The viewer key goes both to the content info's viewer id and, with the marker fallback, to
    // this tag.
    setTagOrNotAvailable(tags, "viewerId", user ? user->tkey() : std::nullopt);
    // The video type tag depends on the preview flag alone.
    tags["videoType"] = preview ? "PREVIEW" : "FEATURE";
    contentInfo->setTags(std::move(tags));
    return contentInfo;
}

}  // namespace nqv
