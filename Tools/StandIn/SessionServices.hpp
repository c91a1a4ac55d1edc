#pragma once
// The stand-in's session services: sign-in (MobileLogin), device registration and activation,
// the viewer's profile, play sessions, account and PIN calls, the entitlement, and a viewer's
// watchlist and resume points kept in memory per user key, so that what is saved is what is read
// back. Documents come from `<data>/session/`; the watchlist's asset records from
// `session/assets.json`, its first state from `session/watchlist-seed.json`.
//
// The user key of a marker request is the "nqvUserTkey" cookie that the stand-in's MobileLogin
// and profile replies set (the marker services carry no user key of their own); without one the
// markers belong to the anonymous viewer "". Any thread: state is guarded by one mutex.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Tools/StandIn/ViewerProfiles.hpp"

namespace nqv::standin {

struct CannedReply;

struct SessionRequest {
    std::string method;
    std::string path;
    std::string query;
    std::string body;
    // The "Cookie" header, as sent.
    std::string cookies;
};

class SessionServices {
public:
    static constexpr const char* kUserCookieName = "nqvUserTkey";
    // The PIN a viewer has before changing it.
    static constexpr const char* kInitialPIN = "1234";
    // The e-mail verification PIN the stand-in "sends" to every new account.
    static constexpr const char* kVerificationPIN = "2468";
    // A QX ID the stand-in reports as taken.
    static constexpr const char* kTakenUsername = "taken";

    // A programme's details body as the asset record lists and watchlists carry ("featureResponse"):
    // without the fields only a details reply has, which an asset record does not know.
    static nlohmann::json assetRecordOf(nlohmann::json detailsBody);

    explicit SessionServices(std::filesystem::path dataDirectory);

    // The reply of a session service, or none when the request is not one of them.
    std::optional<CannedReply> answer(const SessionRequest& request);

    // Forget every viewer's watchlist, markers and PIN (back to the seed).
    void reset();

    // What the stand-in holds now (tests).
    std::vector<std::string> watchlistFor(const std::string& userTkey);
    std::optional<nlohmann::json> markerFor(const std::string& userTkey, const std::string& cutId);
    // The account made by the last registration (its profile fields), none before one.
    std::optional<nlohmann::json> registeredAccount();
    // How many new verification PINs were asked for.
    int newPINRequests();
    // What viewers saved on their profiles; can make saves fail.
    ViewerProfiles& profiles() { return profiles_; }
    // A viewer's parental PIN as a number's text ("" when the account has none) and limits
    // ("masterTVRating", "masterTHEARating", "defaultSubAccountTVRating",
    // "defaultSubAccountTHEARating"; none until a save or creation set them).
    std::string parentalPINFor(const std::string& userTkey);
    // Gives a viewer this PIN ("" for an account without one).
    void setParentalPIN(const std::string& userTkey, const std::string& pin);
    std::optional<nlohmann::json> parentalLevelsFor(const std::string& userTkey);
    // How many PIN reminders were mailed.
    int forgotPINRequests();
    // Answers every parental-controls save and PIN check with this "responseType" ("ERROR",
    // "SUCCESS", ...) and changes nothing; none goes back to the normal answers. reset() clears it.
    void setParentalControlsAnswer(std::optional<std::string> responseType);

private:
    struct Marker {
        std::string cutId;
        double position = 0;
        std::optional<double> runtime;
        long sequence = 0;
    };
    struct Viewer {
        std::vector<std::string> watchlist;
        // By upper-cased cut id.
        std::map<std::string, Marker> markers;
        std::optional<std::string> lastPlayed;
        double lastPlayedPercent = 0;
        // The number's text ("0427" is kept as "427"); empty: the account has no PIN.
        std::string pin = kInitialPIN;
        std::optional<nlohmann::json> parentalLevels;
    };

    Viewer& viewerFor(const std::string& userTkey);
    std::optional<nlohmann::json> document(const std::string& name) const;
    nlohmann::json assetFor(const std::string& offeringTkey) const;
    nlohmann::json trayItem(const std::string& offeringTkey, std::optional<double> percentComplete) const;

    CannedReply mobileLogin(const SessionRequest& request, const std::string& affiliateCode);
    CannedReply watchlist(const std::string& userTkey);
    CannedReply updateWatchlist(const SessionRequest& request, const std::string& userTkey);
    CannedReply playbackMarker(const std::string& userTkey, const std::string& cutId);
    CannedReply savePlaybackMarker(const SessionRequest& request, const std::string& userTkey);
    CannedReply continueWatching(const std::string& userTkey);
    CannedReply offerings(const SessionRequest& request, const std::string& serviceCode, const std::string& userTkey);
    nlohmann::json catalogueAssetFor(const std::string& serviceCode, const std::string& offeringTkey) const;
    CannedReply changePIN(const SessionRequest& request);
    CannedReply saveParentalControls(const SessionRequest& request);
    CannedReply forgotPIN(const std::string& userTkey);
    CannedReply registerAccount(const SessionRequest& request);
    CannedReply updateProfile(const SessionRequest& request);
    CannedReply verifyRegistration(const SessionRequest& request);
    CannedReply generateNewPIN(const SessionRequest& request);
    // The profile document with what a registration changed.
    std::optional<nlohmann::json> profileDocument();
    CannedReply documentReply(const std::string& name, const std::string& setCookieUser = {}) const;

    std::filesystem::path dataDirectory_;
    std::mutex mutex_;
    std::map<std::string, Viewer> viewers_;
    // The profile fields a registration set over the profile document; "registrationState" stays
    // "VERIFY" until the verification PIN is given.
    std::optional<nlohmann::json> registeredAccount_;
    int newPINRequests_ = 0;
    ViewerProfiles profiles_;
    int forgotPINRequests_ = 0;
    std::optional<std::string> parentalControlsAnswer_;
    long sequence_ = 0;
    long tokenSerial_ = 0;
};

}  // namespace nqv::standin
