#pragma once
// The one object through which the application reports usage to the mobile analytics service:
// page views, named events, playback events and sign-in and registration steps. Every report is
// one state-tracking call whose data is the shared viewer and device data, then the page and event
// fields, then the call's own properties.
//
// Main thread only; no locks. The context is held weakly (it owns the facade); the signed-in
// subscription holds the facade weakly and ends with it. Preconditions on the arguments are
// programming errors: they log the fixed text and throw platform::PreconditionFailure.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Reactive/Subscription.hpp"

namespace platform::analytics {
class AnalyticsTracker;
}

namespace nqv {

class SessionSource;
class ItemIdentifier;
class UserDataModel;
class VideoAssetDataModel;

using PageNameParts = std::vector<std::string>;

// Where a playback was started; its text goes out under "PlayLocation".
enum NQVMetricsVideoLocation : std::int64_t {
    NQVMetricsVideoLocationBrowseGrid = 0,
    NQVMetricsVideoLocationProductInfo = 1,
    NQVMetricsVideoLocationCarousel = 2,
};

// A step of sign-in and registration; its text goes out under "RegistrationPoints".
enum NQVMetricsRegistrationPoint : std::int64_t {
    NQVMetricsRegistrationPointSignInDropDownMenu = 0,
    NQVMetricsRegistrationPointSignInSettings = 1,
    NQVMetricsRegistrationPointSignOutSettings = 2,
    NQVMetricsRegistrationPointSignInUpPage = 3,
    NQVMetricsRegistrationPointSignInButtonSignInUpPage = 4,
    NQVMetricsRegistrationPointSignUpButtonSignInUpPage = 5,
    NQVMetricsRegistrationPointBrowseSignInUpPage = 6,
    NQVMetricsRegistrationPointSignInPage = 7,
    NQVMetricsRegistrationPointBrowseSignInPage = 8,
    NQVMetricsRegistrationPointProviderSelectionPage = 9,
    NQVMetricsRegistrationPointProviderButtonProviderSelectionPage = 10,
    NQVMetricsRegistrationPointProviderIFrame = 11,
    NQVMetricsRegistrationPointChangeProviderIFrame = 12,
    NQVMetricsRegistrationPointCloseButtonIFrame = 13,
    NQVMetricsRegistrationPointBackButtonIFrame = 14,
    NQVMetricsRegistrationPointRegistrationPage = 15,
    NQVMetricsRegistrationPointCreateButtonRegistrationPage = 16,
    NQVMetricsRegistrationPointParentalControlsPage = 17,
    NQVMetricsRegistrationPointSetNowParentalControlsPage = 18,
    NQVMetricsRegistrationPointNoThanksParentalControlsPage = 19,
    NQVMetricsRegistrationPointNotAuthorizedPage = 20,
};

// Event codes.
inline constexpr const char* kPageViewEvent = "event1";
inline constexpr const char* kVideoPlayEvent = "event5";
inline constexpr const char* kVideoProgress5Event = "event6";
inline constexpr const char* kVideoProgress25Event = "event7";
inline constexpr const char* kVideoProgress50Event = "event8";
inline constexpr const char* kVideoProgress75Event = "event9";
inline constexpr const char* kVideoProgress95Event = "event10";
inline constexpr const char* kVideoProgress100Event = "event11";
inline constexpr const char* kAddToWatchListEvent = "event12";
inline constexpr const char* kMonthlyUniqueSignInEvent = "event14";
inline constexpr const char* k10SecondRewindEvent = "event15";
inline constexpr const char* kAssetOrSeriesEvent = "event16";
inline constexpr const char* kSearchResultSelectedEvent = "event18";
inline constexpr const char* kNewsLetterSignupEvent = "event19";
inline constexpr const char* kSearchStartedEvent = "event20";
inline constexpr const char* kVideoPlayPingEvent = "event22";
inline constexpr const char* kClosedCaptionOnEvent = "event35";
inline constexpr const char* kClosedCaptionOffEvent = "event36";
inline constexpr const char* kAirPlayOnEvent = "event43";
inline constexpr const char* kAirPlayOffEvent = "event44";
inline constexpr const char* kChromcastOnEvent = "event47";
inline constexpr const char* kChromcastOffEvent = "event48";

// Keys of the data dictionary.
inline constexpr const char* kPageNameKey = "PageName";
inline constexpr const char* kHeir1Key = "hier1";
inline constexpr const char* kEventsKey = "events";
inline constexpr const char* kCategoryKey = "Category";
inline constexpr const char* kSubCategoryKey = "SubCategory";
inline constexpr const char* kCampaignValueKey = "CampaignValue";
inline constexpr const char* kAssetIdKey = "AssetID";
inline constexpr const char* kAssetPositionKey = "AssetPosition";
inline constexpr const char* kCollectionKey = "collection";
inline constexpr const char* kFAQKey = "FAQ";
inline constexpr const char* kSearchTermTypedKey = "SearchTermTyped";
inline constexpr const char* kSearchTermClickedKey = "SearchTermClicked";
inline constexpr const char* kRegistrationPointsKey = "RegistrationPoints";
inline constexpr const char* kPlayLocationKey = "PlayLocation";
inline constexpr const char* kVideoLanguageKey = "VideoLanguage";
inline constexpr const char* kVideoTitleKey = "VideoTitle";
inline constexpr const char* kVideoTypeKey = "VideoType";
inline constexpr const char* kVideoMPAARatingKey = "VideoMPAARating";
inline constexpr const char* kWirelessConnectionTypeKey = "WirelessConnectionType";
inline constexpr const char* kPageViewedBeforeStreamKey = "PageViewedBeforeStream";
inline constexpr const char* kFullVideoTitleKey = "FullVideoTitle";
inline constexpr const char* kProductsKey = "&&products";

// Fixed pages and other texts.
inline constexpr const char* kSearchPage = "Search";
inline constexpr const char* kWatchlistPage = "Watchlist";
inline constexpr const char* kNewsLetterSignupPage = "NewsLetterSignup";
inline constexpr const char* kMonthlySignInPage = "Monthly Unique Sign In";
inline constexpr const char* kPathNameSeperator = "|";
inline constexpr const char* kProductsTemplate = ";;;;%@=%ld";
inline constexpr const char* kURLCampaignQueryParameter = "camp";
inline constexpr const char* kNQVValue = "NQV";
inline constexpr const char* kNQVQxValue = "NQV Qx";

// The resource (name, type) the analytics library is pointed at on creation.
inline constexpr const char* kAnalyticsConfigurationResource = "AnalyticsConfiguration";
inline constexpr const char* kAnalyticsConfigurationType = "json";

class NQVMetrics : public std::enable_shared_from_this<NQVMetrics> {
public:
    // Properties of a call: text values, except AssetPosition (an integer).
    using Properties = nlohmann::json;

    // `initWithContext:`. Points the analytics library at its configuration file and subscribes to
    // the context's signed-in flag (the first refresh runs now). A context not made yet (expired)
    // is allowed: the facade then reports the signed-out data until it is given a live one.
    static std::shared_ptr<NQVMetrics> make(std::weak_ptr<SessionSource> context);

    NQVMetrics(const NQVMetrics&) = delete;
    NQVMetrics& operator=(const NQVMetrics&) = delete;
    ~NQVMetrics();

    // Launch URL (may be absent): a non-empty "camp" query parameter becomes the waiting campaign.
    void extractCampaignFromURL(const std::optional<std::string>& url);

    void onPage(const PageNameParts& parts);
    void selectedItem(const std::shared_ptr<const ItemIdentifier>& item, std::int64_t inCarouselPosition,
                      const PageNameParts& onPage);
    void onCollectionPage(const PageNameParts& parts);
    void detailSelectedFor(const std::shared_ptr<const ItemIdentifier>& item, const PageNameParts& onPage);
    void viewFaqQuestion(const std::string& question);
    void tenSecondRewindPressedOnPage(const PageNameParts& parts);

    void startedVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                      NQVMetricsVideoLocation location, const PageNameParts& onPage);
    void finishedVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                       NQVMetricsVideoLocation location, const PageNameParts& onPage);
    // A progress milestone, the keep-alive ping or nothing.
    void watching(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                  NQVMetricsVideoLocation location, std::int64_t percentComplete, const PageNameParts& onPage);

    void searchStarted();
    // `item` is required but not sent.
    void searchResultSelected(const std::shared_ptr<const ItemIdentifier>& item,
                              const std::optional<std::string>& fromSearchTerm,
                              const std::optional<std::string>& titleSelected);
    void addedToWatchListAssetId(const std::optional<std::string>& assetId);
    void onPage(const PageNameParts& parts, NQVMetricsRegistrationPoint registrationPoint);
    void onPage(const PageNameParts& parts, NQVMetricsRegistrationPoint registrationPoint,
                const std::string& affiliateName);
    void signedUpForNewsletter();

    void airplayStartForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, const PageNameParts& onPage);
    void airplayStopForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, const PageNameParts& onPage,
                             std::int64_t elapsedSeconds);
    void chromecastStartForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, const PageNameParts& onPage);
    void chromecastStopForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset, const PageNameParts& onPage,
                                std::int64_t elapsedSeconds);
    void closedCaptioningStartForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                       const PageNameParts& onPage);
    void closedCaptioningStopForVideo(const std::shared_ptr<const VideoAssetDataModel>& asset,
                                      const PageNameParts& onPage, std::int64_t elapsedSeconds);

    // Rebuilds `sharedContextData` for the flag (signed in: after the session's user is loaded).
    void refreshSharedProperties(bool signedIn);

    // Texts of the enumerations (precondition failure outside their range).
    static std::string stringForVideoLocation(std::int64_t location);
    static std::string stringForRegistrationPoint(std::int64_t point);
    // The page name: the parts joined with "|" (at least one part).
    static std::string pageNameFromParts(const PageNameParts& parts);

    // Read access for the recorder and tests.
    const std::map<std::string, std::string>& sharedContextData() const { return sharedContextData_; }
    const std::optional<std::string>& watchingAssetID() const { return watchingAssetID_; }
    const std::optional<std::string>& lastProgressMarkerSent() const { return lastProgressMarkerSent_; }
    // Run-loop clock seconds of the last tracked call; absent before the first.
    const std::optional<double>& lastKeepAlivePing() const { return lastKeepAlivePing_; }
    const std::optional<std::string>& campaignId() const { return campaignId_; }

private:
    explicit NQVMetrics(std::weak_ptr<SessionSource> context);
    void start();

    // `trackEvent:pageNameParts:properties:`.
    void trackEvent(const std::string& event, const PageNameParts& pageNameParts, const Properties& properties);
    Properties videoProperties(const std::shared_ptr<const VideoAssetDataModel>& asset, bool preview,
                               NQVMetricsVideoLocation location, const PageNameParts& parts) const;
    Properties videoTitleProperties(const std::shared_ptr<const VideoAssetDataModel>& asset) const;
    Properties stopProperties(const std::shared_ptr<const VideoAssetDataModel>& asset, const char* event,
                              std::int64_t elapsedSeconds) const;
    std::map<std::string, std::string> baseContextData() const;
    std::map<std::string, std::string> signedInContextData(const std::shared_ptr<UserDataModel>& user) const;

    std::weak_ptr<SessionSource> context_;
    std::map<std::string, std::string> sharedContextData_;
    std::optional<std::string> watchingAssetID_;
    std::optional<std::string> lastProgressMarkerSent_;
    std::optional<double> lastKeepAlivePing_;
    std::optional<std::string> campaignId_;
    platform::Subscription signedInSubscription_;
    // Refreshes overtake each other: only the answer to the latest one is applied.
    std::uint64_t refreshGeneration_ = 0;
};

}  // namespace nqv
