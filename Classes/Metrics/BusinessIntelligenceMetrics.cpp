/*
 * Builds and posts the events of one playback. make stores the catalogue's post function, the
 * playback values and a weak pointer to the object itself, which the failure callbacks use so that
 * a pending post does not keep the object alive. The progress calls drive lastIntervalSent_: -1
 * means nothing sent, 0 means the start event was sent, and n means the nth 300-second
 * still-watching mark. send sets the cookie, fills the XML template and hands the body to the post
 * function. generateRequestBodyForEvent clamps the seconds into the duration and gathers the
 * viewer, video, device and service values.
 */
#include "Classes/Metrics/BusinessIntelligenceMetrics.hpp"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "Categories/NSDate+Additions.hpp"
#include "Categories/NSTimeZone+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/AffiliateDataModel.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Date.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/Net/XMLDictionary.hpp"

namespace nqv {

namespace {

// Values from replies and the viewer go into an XML document: the five markup characters are escaped.
std::string escapedForXML(const std::optional<std::string>& text) {
    // An absent value becomes the empty string before it is encoded.
    return platform::net::XMLDictionary::XMLEncodedString(text.value_or(""));
}

}  // namespace

std::shared_ptr<BusinessIntelligenceMetrics> BusinessIntelligenceMetrics::make(
    LogMetric catalog, std::shared_ptr<const UserDataModel> user, std::shared_ptr<const VideoAsset> videoAsset,
    bool preview, std::int64_t duration) {
    // The video is checked here, at construction, and generateRequestBodyForEvent checks it again
    // before each body.
    platform::requireParameter(videoAsset != nullptr, "videoAsset");
    auto metrics = std::shared_ptr<BusinessIntelligenceMetrics>(new BusinessIntelligenceMetrics());
    metrics->catalog_ = std::move(catalog);
    metrics->userModel_ = std::move(user);
    metrics->videoAsset_ = std::move(videoAsset);
    metrics->preview_ = preview;
    metrics->durationFromStream_ = duration;
    metrics->lastIntervalSent_ = lastIntervalUnsent;
    // The class is not enable_shared_from_this, so this weak pointer is what the failure callbacks
    // lock instead of holding the object.
    metrics->weakSelf_ = metrics;
    return metrics;
}

void BusinessIntelligenceMetrics::videoStartedPlaybackTime() {
    platform::requireMainThread();
    videoPlayingForSecondsPlaying(0);
}

void BusinessIntelligenceMetrics::videoPlayingForSecondsPlaying(std::int64_t secondsPlaying) {
    platform::requireMainThread();
    std::weak_ptr<BusinessIntelligenceMetrics> weakSelf = weakSelf_;
    // The start event goes out once, on the first progress call; the marker moves to 0 before the
    // post, so a second call made while the post is pending does not send it again.
    if (lastIntervalSent_ == lastIntervalUnsent) {
        lastIntervalSent_ = lastIntervalStartSent;
        auto posted = send(EventStart, 0);
        // send returns an empty promise when there is no post function; only a real post gets a
        // failure handler.
        if (posted) {
            posted.fail(
                [weakSelf](const platform::ErrorPtr&) {
                    // A failed start post resets the marker to -1, so the next progress call sends
                    // the start again; if the object is gone by then, the failure is ignored.
                    if (auto self = weakSelf.lock()) self->lastIntervalSent_ = lastIntervalUnsent;
                },
                platform::DispatchQueue::main());
        }
    }

    // Integer division counts the completed 300-second marks: 299 s gives 0, 300 gives 1, and 905
    // gives 3.
    std::int64_t interval = secondsPlaying / reportStillWatchingIntervalInSeconds;
    // A still-watching event is sent only for a mark above the last one sent, and never for
    // previews. Example: marker 1 and 905 s gives 3, so one event carrying 905 goes out and the
    // marker jumps to 3; mark 2 is never sent on its own.
    if (!preview_ && interval > lastIntervalSent_) {
        std::int64_t previous = lastIntervalSent_;
        lastIntervalSent_ = interval;
        auto posted = send(EventStillWatching, secondsPlaying);
        if (posted) {
            posted.fail(
                [weakSelf, previous](const platform::ErrorPtr&) {
                    // Restores the marker from before this post rather than -1, so the start event
                    // is not resent and the next call that reaches this mark tries again.
                    if (auto self = weakSelf.lock()) self->lastIntervalSent_ = previous;
                },
                platform::DispatchQueue::main());
        }
    }
}

void BusinessIntelligenceMetrics::videoEndedPlaybackAfterSecondsPlaying(std::int64_t secondsPlaying) {
    platform::requireMainThread();
    // The end post's result is not watched, so a failed end event is not retried.
    send(EventEnd, secondsPlaying);
}

Promise<NQVNetworkingResponsePtr> BusinessIntelligenceMetrics::send(std::int64_t event, std::int64_t secondsPlaying) {
    setCookieInManager();
    auto body = generateRequestBodyForEvent(event, secondsPlaying);
    // The cookie is set and the body built even without a post function; only the post itself is
    // skipped.
    if (!catalog_) return Promise<NQVNetworkingResponsePtr>();
    return catalog_(body);
}

void BusinessIntelligenceMetrics::setCookieInManager() const {
    auto identifier = PlatformUtilities::deviceIdentifier();
    if (!identifier) {
        // Without an identifier there is no cookie to set; the post goes out without it.
        platform::logMessage(platform::LogLevel::Warning, "No device identifier for the business-intelligence cookie");
        return;
    }
    // The leading dot on the server name makes the cookie apply to the server's subdomains as
    // well.
    NQVCookieManager::setCookieWithDict({{platform::net::kHTTPCookieDomain, "." + AppConfiguration::serverName()},
                                         {platform::net::kHTTPCookiePath, "/"},
                                         {platform::net::kHTTPCookieName, "qxst"},
                                         {platform::net::kHTTPCookieValue, *identifier}});
}

std::string BusinessIntelligenceMetrics::generateRequestBodyForEvent(std::int64_t event, std::int64_t secondsPlaying) {
    if (!videoAsset_) platform::preconditionFailure("need video asset");

    // The template is read from the main bundle each time a body is made; a missing resource is
    // fatal.
    auto templateText = platform::Bundle::main().contentsOfResource("BusinessLogicEvent", "xml");
    if (!templateText) platform::preconditionFailure("Missing resource BusinessLogicEvent.xml");

    // A negative stream duration counts as 0, and the seconds are clamped into 0..duration.
    // Example: duration 1800 with 2000 s played reports 1800; duration -1 reports 0 for both.
    std::int64_t duration = std::max<std::int64_t>(durationFromStream_, 0);
    std::int64_t seconds = std::clamp<std::int64_t>(secondsPlaying, 0, duration);

    // With no viewer, both fields carry the not-logged-in text; with a viewer, a missing key or
    // affiliate gives an empty string, not that text.
    std::string userTkey = nqvNotLoggedInUserTkey;
    std::string affiliateCode = nqvNotLoggedInAffiliateCode;
    if (userModel_) {
        userTkey = userModel_->tkey().value_or("");
        affiliateCode = userModel_->affiliate() ? userModel_->affiliate()->code().value_or("") : "";
    }

    // The order must match the template's placeholders: the event, duration and seconds go in as
    // integers, and every other value as escaped text.
    std::vector<platform::FormatArgument> values = {
        event,
        escapedForXML(curentTimeStamp()),
        escapedForXML(playId()),
        escapedForXML(videoAsset_->asset()),
        escapedForXML(videoAsset_->ownerOfferingTkey()),
        escapedForXML(videoAsset_->identifier()),
        escapedForXML(userTkey),
        escapedForXML(affiliateCode),
        escapedForXML(timeZoneOffset()),
        duration,
        seconds,
        escapedForXML(AppConfiguration::serviceCode()),
        escapedForXML(PlatformUtilities::deviceCode()),
        escapedForXML(AppConfiguration::platformCode()),
    };
    return platform::formatText(*templateText, values);
}

const std::string& BusinessIntelligenceMetrics::playId() {
    if (!playId_) {
        auto now = platform::timeIntervalSince1970(platform::currentDate());
        // One generator per thread, seeded once from the random device. The id is kept once made,
        // so every event of this playback carries the same one.
        static thread_local std::mt19937 generator{std::random_device{}()};
        std::uniform_int_distribution<std::int64_t> distribution(0, 2147483646);
        playId_ = fmt::format("{:.6f}-{}", now, distribution(generator));
    }
    return *playId_;
}

}  // namespace nqv
