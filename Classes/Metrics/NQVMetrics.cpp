/*
 * Fills in and sends every analytics event through the shared tracker. start points the tracker at
 * the bundled configuration and follows the context's signed-in flag; each change rebuilds
 * sharedContextData_, the device and viewer fields copied into every event. trackEvent merges that
 * data, the page path joined from its parts, any pending campaign id and the caller's properties,
 * then records the time for the keep-alive ping. The reporting operations each choose an event and
 * a page path and build their properties with videoProperties, videoTitleProperties or
 * stopProperties; watching also remembers the last progress milestone sent for the current asset.
 */
#include "Classes/Metrics/NQVMetrics.hpp"

#include "Categories/NSURL+Additions.hpp"
#include "Classes/Metrics/FAQPagePath.hpp"
#include "Classes/Session/SessionSource.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/Device.hpp"

namespace nqv {

namespace {

// Indexed by the location value; stringForVideoLocation checks the range 0 to 2 before indexing.
constexpr const char* kLocationTexts[] = {"browseGrid", "productInfo", "carousel"};

// Indexed by the registration point. Entries that contain a %@ placeholder need the provider's
// name, which the two onPage overloads check for.
constexpr const char* kRegistrationPointTexts[] = {
    "Sign In Button_Drop Down Menu",
    "Sign In Button_Settings",
    "Sign Out Button_Settings",
    "Sign In/Up Page",
    "Sign In Button_Sign In/Up Page",
    "Sign Up Button_Sign In/Up Page",
    "Browse_Sign In/Up Page",
    "Sign In Page",
    "Browse_Sign In Page",
    "Provider Selection Page",
    "Provider Button_%@_Provider Selection Page",
    "%@ iFrame",
    "Change Provider_%@ iFrame",
    "Close Button_%@ iFrame",
    "Back Button Button_%@ iFrame",
    "Registration Page",
    "Create Button_Registration Page",
    "Parental Controls Page",
    "Set Now_Parentals Control Page",
    "No Thanks_Parentals Control Page",
    "%@_Not Authorized Page",
};

// A keep-alive ping goes out only after strictly more than this many seconds without a report.
constexpr double kKeepAlivePingIntervalSeconds = 1200;

// An absent value leaves the key out altogether rather than writing an empty string or null.
void setIfPresent(nlohmann::json& properties, const char* key, const std::optional<std::string>& value) {
    if (value) properties[key] = *value;
}

void setIfPresent(std::map<std::string, std::string>& data, const char* key, const std::optional<std::string>& value) {
    if (value) data[key] = *value;
}

std::optional<std::string> fullTitle(const std::shared_ptr<const VideoAssetDataModel>& asset) {
    if (!asset) return std::nullopt;
    // The episode form is used only when the asset is an episode model and its item also says it
    // is an episode. Example: episode 3 named Pilot gives Episode 3 - Pilot.
    auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(asset);
    if (episode && asset->item() && asset->item()->isEpisode()) {
        return platform::formatText("Episode %lu - %@", {static_cast<std::int64_t>(episode->episodeNumber()),
                                                         asset->name().value_or("")});
    }
    return asset->name();
}

// The milestone for a percentage: only the highest threshold passed (strictly) counts.
std::optional<std::string> milestoneForPercentage(std::int64_t percent) {
    // Checked from the top down. Example: 80 gives the 75 milestone, 25 gives the 5 milestone, and
    // 5 or less gives none.
    if (percent > 95) return kVideoProgress95Event;
    if (percent > 75) return kVideoProgress75Event;
    if (percent > 50) return kVideoProgress50Event;
    if (percent > 25) return kVideoProgress25Event;
    if (percent > 5) return kVideoProgress5Event;
    return std::nullopt;
}

}  // namespace

NQVMetrics::NQVMetrics(std::weak_ptr<SessionSource> context) : context_(std::move(context)) {}

NQVMetrics::~NQVMetrics() = default;

std::shared_ptr<NQVMetrics> NQVMetrics::make(std::weak_ptr<SessionSource> context) {
    auto metrics = std::shared_ptr<NQVMetrics>(new NQVMetrics(std::move(context)));
    // start runs only after the shared pointer exists, because it uses weak_from_this for the
    // observer.
    metrics->start();
    return metrics;
}

void NQVMetrics::start() {
    auto& tracker = platform::analytics::AnalyticsTracker::shared();
    if (auto path = platform::Bundle::main().pathForResource(kAnalyticsConfigurationResource,
                                                             kAnalyticsConfigurationType)) {
        tracker.overrideConfigPath(path->string());
    }

    std::weak_ptr<NQVMetrics> weakSelf = weak_from_this();
    if (auto context = context_.lock()) {
        // The observer holds the facade weakly, so the subscription does not keep the facade
        // alive.
        signedInSubscription_ = context->signedIn().observe([weakSelf](const bool& signedIn) {
            if (auto self = weakSelf.lock()) self->refreshSharedProperties(signedIn);
        });
    } else {
        // The context is still being made (it creates the facade early in its own set-up):
        // start from the signed-out data, as the first refresh would.
        refreshSharedProperties(false);
    }
}

// ---- shared context data ---------------------------------------------------------------------

std::map<std::string, std::string> NQVMetrics::baseContextData() const {
    std::map<std::string, std::string> data;
    auto bounds = platform::ui::Screen::main().bounds();
    // The headless device has no sensor; its screen's shape is its orientation.
    data["ScreenOrientation"] = bounds.size.height > bounds.size.width ? "Portrait" : "Landscape";
    data["Platform"] = "Mobile";
    // The same idiom the service calls name (a tablet is "IPAD" there, any other device "IPHONE").
    data["Device"] = platform::ui::Device::isPad() ? "iPad" : "iPhone";
    data["DeviceDetail"] = platform::ui::Device::current().model;
    setIfPresent(data, "AppVersion", PlatformUtilities::appVersion());
    data["OperatingSystemVersion"] = platform::ui::Device::systemVersion();
    data["Service"] = kNQVValue;
    data["DeviceModelName"] = PlatformUtilities::platform();
    return data;
}

std::map<std::string, std::string> NQVMetrics::signedInContextData(const std::shared_ptr<UserDataModel>& user) const {
    auto data = baseContextData();
    data["LoggedInOut"] = "Logged-In";
    // Without a viewer, or a viewer without a key, the UserID field is left out.
    if (user) setIfPresent(data, "UserID", user->tkey());
    data["SubscriptionType"] = kNQVQxValue;
    if (user && user->affiliate()) {
        data["NewsletterSubscriber"] = user->affiliate()->isVIP() ? "Not Subscriber" : "Subscriber";
        setIfPresent(data, "AffiliateID", user->affiliate()->name());
    }
    return data;
}

void NQVMetrics::refreshSharedProperties(bool signedIn) {
    platform::requireMainThread();
    // Each refresh takes a new number. A user load that finishes after a later refresh sees a
    // different number and is dropped, so a stale answer can't overwrite newer data.
    std::uint64_t generation = ++refreshGeneration_;
    auto signedOut = [this] {
        auto data = baseContextData();
        data["LoggedInOut"] = "Logged-Out";
        sharedContextData_ = std::move(data);
    };
    auto context = context_.lock();
    // Signed out, or the context is gone: the logged-out data is set at once, with no load.
    if (!signedIn || !context) {
        signedOut();
        return;
    }
    std::weak_ptr<NQVMetrics> weakSelf = weak_from_this();
    context->loadUser().done(
        [weakSelf, generation](const QXSessionPtr& session) {
            auto self = weakSelf.lock();
            if (!self || generation != self->refreshGeneration_) return;
            auto user = session ? session->currentUser() : nullptr;
            if (!user) {
                // The flag says signed in but there is no viewer to describe: report as signed out.
                auto data = self->baseContextData();
                data["LoggedInOut"] = "Logged-Out";
                self->sharedContextData_ = std::move(data);
                return;
            }
            // Only a real viewer gets the signed-in data, followed by one monthly sign-in event
            // that already carries that data.
            self->sharedContextData_ = self->signedInContextData(user);
            self->trackEvent(kMonthlyUniqueSignInEvent, {kMonthlySignInPage}, Properties::object());
        },
        [weakSelf, generation](const platform::ErrorPtr&) {
            // A failed load is reported as signed out, unless a later refresh has taken over.
            auto self = weakSelf.lock();
            if (!self || generation != self->refreshGeneration_) return;
            auto data = self->baseContextData();
            data["LoggedInOut"] = "Logged-Out";
            self->sharedContextData_ = std::move(data);
        },
        platform::DispatchQueue::main());
}

// ---- the tracking call -----------------------------------------------------------------------

std::string NQVMetrics::pageNameFromParts(const PageNameParts& parts) {
    platform::requireParameter(!parts.empty(), "items.count > 0");
    std::string name = parts.front();
    // The parts are joined in order with the separator between each pair; a single part is used as
    // it is.
    for (std::size_t index = 1; index < parts.size(); ++index) name += kPathNameSeperator + parts[index];
    return name;
}

void NQVMetrics::trackEvent(const std::string& event, const PageNameParts& pageNameParts, const Properties& properties) {
    platform::requireMainThread();
    platform::requireParameter(!event.empty(), "event");
    platform::requireParameter(!pageNameParts.empty(), "pageNameParts.count > 0");
    platform::requireParameter(properties.is_object(), "props");

    nlohmann::json data = nlohmann::json::object();
    // Shared context data goes in first; the event's own fields, and then the caller's properties,
    // are written over it, so a property with the same key wins.
    for (const auto& [key, value] : sharedContextData_) data[key] = value;
    auto pageName = pageNameFromParts(pageNameParts);
    data[kPageNameKey] = pageName;
    data[kHeir1Key] = pageName;
    data[kEventsKey] = event;
    data[kCategoryKey] = pageNameParts.front();
    // A campaign id goes out with the next event only and is then cleared.
    if (campaignId_) {
        data[kCampaignValueKey] = *campaignId_;
        campaignId_.reset();
    }
    // The subcategory is set only for paths with at least two parts.
    if (pageNameParts.size() >= 2) data[kSubCategoryKey] = pageNameParts[1];
    for (const auto& [key, value] : properties.items()) data[key] = value;

    platform::analytics::AnalyticsTracker::shared().trackState(data[kPageNameKey].get<std::string>(), data);
    // Every event, not only pings, resets the keep-alive clock that watching checks.
    lastKeepAlivePing_ = platform::RunLoop::main().now();
}

// ---- enumerations ------------------------------------------------------------------------------

std::string NQVMetrics::stringForVideoLocation(std::int64_t location) {
    // An out-of-range value is fatal; it is not mapped to a default.
    if (location < 0 || location > 2) platform::preconditionFailure("unknown location type");
    return kLocationTexts[location];
}

std::string NQVMetrics::stringForRegistrationPoint(std::int64_t point) {
    // Accepts 0 to 20, the 21 entries of the table.
    if (point < 0 || point > 20) platform::preconditionFailure("failed to convert NQVMetricsRegistrationPoint tp string");
    return kRegistrationPointTexts[point];
}

// ---- properties ----------------------------------------------------------------------------------

NQVMetrics::Properties NQVMetrics::videoTitleProperties(const std::shared_ptr<const VideoAssetDataModel>& asset) const {
    Properties properties = Properties::object();
    if (asset) setIfPresent(properties, kVideoTitleKey, asset->name());
    setIfPresent(properties, kFullVideoTitleKey, fullTitle(asset));
    return properties;
}

NQVMetrics::Properties NQVMetrics::videoProperties(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                                                   NQVMetricsVideoLocation location, const PageNameParts& parts) const {
    Properties properties = videoTitleProperties(asset);
    properties[kPlayLocationKey] = stringForVideoLocation(location);
    auto video = asset ? asset->videoAsset() : nullptr;
    // A missing video or media version 0 is reported as ENG; any other version as SPN.
    properties[kVideoLanguageKey] = (!video || video->mediaVersion() == 0) ? "ENG" : "SPN";
    properties[kVideoTypeKey] = preview ? "Preview" : "Full Length";
    if (asset && asset->rating()) setIfPresent(properties, kVideoMPAARatingKey, asset->rating()->ratingDisplay());
    // The asset id is that of the stream actually played: the preview asset for a preview, the
    // full video otherwise.
    auto played = asset ? (preview ? asset->previewViewAsset() : asset->videoAsset()) : nullptr;
    if (played) setIfPresent(properties, kAssetIdKey, played->asset());
    // Cellular is reported as 4G whatever the network generation; anything else is reported as
    // Wifi.
    properties[kWirelessConnectionTypeKey] = NQVNetworking::isOnCellular() ? "4G" : "Wifi";
    properties[kPageViewedBeforeStreamKey] = pageNameFromParts(parts);
    return properties;
}

NQVMetrics::Properties NQVMetrics::stopProperties(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                                  const char* event, std::int64_t elapsedSeconds) const {
    Properties properties = videoTitleProperties(asset);
    // The products text gets the event name and the elapsed seconds through the template's
    // placeholders.
    properties[kProductsKey] = platform::formatText(kProductsTemplate, {std::string(event), elapsedSeconds});
    return properties;
}

// ---- reporting operations ----------------------------------------------------------------------

void NQVMetrics::extractCampaignFromURL(const std::optional<std::string>& url) {
    platform::requireMainThread();
    if (!url) return;
    auto parsed = platform::URL::fromString(*url);
    // A quick substring check on the query comes first; only a query that mentions the parameter
    // is split into pairs.
    if (!parsed || !parsed->query() || parsed->query()->find(kURLCampaignQueryParameter) == std::string::npos) return;
    auto parameters = queryStringParameters(*parsed);
    auto campaign = parameters.find(kURLCampaignQueryParameter);
    // An empty or missing value leaves any earlier campaign id in place.
    if (campaign != parameters.end() && !campaign->second.empty()) campaignId_ = campaign->second;
}

void NQVMetrics::onPage(const PageNameParts& parts) {
    platform::requireMainThread();
    trackEvent(kPageViewEvent, parts, Properties::object());
}

void NQVMetrics::selectedItem(const std::shared_ptr<const ItemIdentifier>& item, std::int64_t inCarouselPosition,
                              const PageNameParts& onPage) {
    platform::requireMainThread();
    // The position is always sent; the asset id only when the item has one.
    Properties properties = {{kAssetPositionKey, inCarouselPosition}};
    if (item) setIfPresent(properties, kAssetIdKey, item->identifier());
    trackEvent(kPageViewEvent, onPage, properties);
}

void NQVMetrics::onCollectionPage(const PageNameParts& parts) {
    platform::requireMainThread();
    Properties properties = Properties::object();
    // The collection is the path's last part; an empty path is still rejected by trackEvent.
    if (!parts.empty()) properties[kCollectionKey] = parts.back();
    trackEvent(kPageViewEvent, parts, properties);
}

void NQVMetrics::detailSelectedFor(const std::shared_ptr<const ItemIdentifier>& item, const PageNameParts& onPage) {
    platform::requireMainThread();
    Properties properties = Properties::object();
    if (item) setIfPresent(properties, kAssetIdKey, item->identifier());
    trackEvent(kAssetOrSeriesEvent, onPage, properties);
}

// The question text is both the last part of the page path and a property of the event.
void NQVMetrics::viewFaqQuestion(const std::string& question) {
    platform::requireMainThread();
    // Under the menu the help is reached from, as the help section pages are.
    trackEvent(kPageViewEvent, {kFAQMenuPage, kFAQKey, question}, {{kFAQKey, question}});
}

void NQVMetrics::tenSecondRewindPressedOnPage(const PageNameParts& parts) {
    platform::requireMainThread();
    trackEvent(k10SecondRewindEvent, parts, Properties::object());
}

void NQVMetrics::startedVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                              NQVMetricsVideoLocation location, const PageNameParts& onPage) {
    platform::requireMainThread();
    trackEvent(kVideoPlayEvent, onPage, videoProperties(asset, preview, location, onPage));
}

void NQVMetrics::finishedVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                               NQVMetricsVideoLocation location, const PageNameParts& onPage) {
    platform::requireMainThread();
    trackEvent(kVideoProgress100Event, onPage, videoProperties(asset, preview, location, onPage));
}

void NQVMetrics::watching(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                          NQVMetricsVideoLocation location, std::int64_t percentComplete,
                          const PageNameParts& onPage) {
    platform::requireMainThread();
    auto properties = videoProperties(asset, preview, location, onPage);
    std::optional<std::string> assetID;
    // Assets without an id share the empty key, so switching between two of them does not reset
    // the milestones.
    if (properties.contains(kAssetIdKey)) assetID = properties[kAssetIdKey].get<std::string>();
    // A new asset starts its milestones over, so the same milestones can be sent again for it.
    if (assetID != watchingAssetID_) {
        watchingAssetID_ = assetID;
        lastProgressMarkerSent_.reset();
    }
    auto milestone = milestoneForPercentage(percentComplete);
    // A milestone equal to the last one sent is dropped, so each is sent once while the percentage
    // stays in its band. Example: 60, then 70, sends the 50 milestone once. Only the last
    // milestone is remembered, so seeking back into a lower band sends that band's milestone
    // again.
    if (milestone && milestone == lastProgressMarkerSent_) milestone.reset();

    // With no new milestone, a ping is sent only when no event has been sent yet or more than 1200
    // seconds have passed since the last one.
    if (milestone) {
        lastProgressMarkerSent_ = milestone;
        trackEvent(*milestone, onPage, properties);
    } else if (!lastKeepAlivePing_ ||
               platform::RunLoop::main().now() - *lastKeepAlivePing_ > kKeepAlivePingIntervalSeconds) {
        // Pings carry no video properties, only the shared context and the page path.
        trackEvent(kVideoPlayPingEvent, onPage, Properties::object());
    }
}

void NQVMetrics::searchStarted() {
    platform::requireMainThread();
    trackEvent(kSearchStartedEvent, {kSearchPage}, Properties::object());
}

void NQVMetrics::searchResultSelected(const std::shared_ptr<const ItemIdentifier>& item,
                                      const std::optional<std::string>& fromSearchTerm,
                                      const std::optional<std::string>& titleSelected) {
    platform::requireMainThread();
    // The search term and the item are required; the clicked title is optional.
    platform::requireParameter(fromSearchTerm.has_value(), "term");
    platform::requireParameter(item != nullptr, "item");
    // Both the typed and the clicked text are lowercased before they are sent.
    Properties properties = {{kSearchTermTypedKey, platform::unicode::lowercased(*fromSearchTerm)}};
    if (titleSelected) properties[kSearchTermClickedKey] = platform::unicode::lowercased(*titleSelected);
    trackEvent(kSearchResultSelectedEvent, {kSearchPage}, properties);
}

void NQVMetrics::addedToWatchListAssetId(const std::optional<std::string>& assetId) {
    platform::requireMainThread();
    platform::requireParameter(assetId.has_value(), "assetId");
    trackEvent(kAddToWatchListEvent, {kWatchlistPage}, {{kAssetIdKey, *assetId}});
}

void NQVMetrics::onPage(const PageNameParts& parts, NQVMetricsRegistrationPoint registrationPoint) {
    platform::requireMainThread();
    auto text = stringForRegistrationPoint(registrationPoint);
    // A point whose text has a placeholder needs the provider's name and belongs to the
    // three-argument overload; using this one for it is fatal.
    if (text.find('%') != std::string::npos) {
        platform::preconditionFailure("called registrationPoint with point needing affiliate name but without one");
    }
    trackEvent(kPageViewEvent, parts, {{kRegistrationPointsKey, text}});
}

void NQVMetrics::onPage(const PageNameParts& parts, NQVMetricsRegistrationPoint registrationPoint,
                        const std::string& affiliateName) {
    platform::requireMainThread();
    auto text = stringForRegistrationPoint(registrationPoint);
    // The reverse check: this overload is only for points whose text has a placeholder.
    if (text.find('%') == std::string::npos) {
        platform::preconditionFailure("called registrationPoint with point NOT needing affiliate name but with one");
    }
    // The provider's name is data, never part of the format.
    trackEvent(kPageViewEvent, parts, {{kRegistrationPointsKey, platform::formatText(text, {affiliateName})}});
}

void NQVMetrics::signedUpForNewsletter() {
    platform::requireMainThread();
    trackEvent(kNewsLetterSignupEvent, {kNewsLetterSignupPage}, Properties::object());
}

void NQVMetrics::airplayStartForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                      const PageNameParts& onPage) {
    platform::requireMainThread();
    trackEvent(kAirPlayOnEvent, onPage, videoTitleProperties(asset));
}

void NQVMetrics::airplayStopForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                     const PageNameParts& onPage, std::int64_t elapsedSeconds) {
    platform::requireMainThread();
    // Stop events put their own event name and the seconds watched into the products field, while
    // the matching start events carry only the titles.
    trackEvent(kAirPlayOffEvent, onPage, stopProperties(asset, kAirPlayOffEvent, elapsedSeconds));
}

void NQVMetrics::chromecastStartForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                         const PageNameParts& onPage) {
    platform::requireMainThread();
    trackEvent(kChromcastOnEvent, onPage, videoTitleProperties(asset));
}

void NQVMetrics::chromecastStopForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                        const PageNameParts& onPage, std::int64_t elapsedSeconds) {
    platform::requireMainThread();
    trackEvent(kChromcastOffEvent, onPage, stopProperties(asset, kChromcastOffEvent, elapsedSeconds));
}

void NQVMetrics::closedCaptioningStartForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                               const PageNameParts& onPage) {
    platform::requireMainThread();
    trackEvent(kClosedCaptionOnEvent, onPage, videoTitleProperties(asset));
}

void NQVMetrics::closedCaptioningStopForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                              const PageNameParts& onPage, std::int64_t elapsedSeconds) {
    platform::requireMainThread();
    trackEvent(kClosedCaptionOffEvent, onPage, stopProperties(asset, kClosedCaptionOffEvent, elapsedSeconds));
}

}  // namespace nqv
