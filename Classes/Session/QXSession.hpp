#pragma once
// The service client of a signed-in viewer (a data layer with its own HTTP client): the automatic
// sign-in with the stored device-registration token, the viewer's profile, device registration
// and activation, play sessions, account, parental-control and PIN calls, the watchlist and the
// resume points. Owns the watchlist and resume-point caches and the last-played record.
//
// Made with make() (or createTempSession()) and held by shared_ptr; callbacks hold it weakly
// unless a comment says otherwise. Service calls may be made from any queue; each answers on the
// queue its consumer names. `currentUser` is written on the main queue (sign-in, profile refresh)
// and read anywhere after. Watchlist work runs on the watchlist cache's queue; resume-point work
// and every write of `lastPlayed` on the marker cache's queue; `lastPlayed()` and
// `assetInWatchList()` read published snapshots and are safe from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Cache/WEVWatchlistCache.hpp"
#include "Classes/DataLayer/NQVDataLayer.hpp"
#include "Classes/DataModels/LastPlayedDataModel.hpp"
#include "Classes/DataModels/PlaybackMarkerDataModel.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/NQVNetworking/NQVNetworkingResponse.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Cache/WEVPlaybackMarkerCache.hpp"

namespace nqv {

class ItemDataModel;
class NQVDevice;
class QXClientLoginRequest;
class QXDeviceSession;
class QXRegisterDeviceTokenResponse;
class QXUserProfileResponse;
class QXVideoPlaybackInfoResponse;
class VideoAssetDataModel;

class QXSession;
using QXSessionPtr = std::shared_ptr<QXSession>;

// Whether a watchlist load may be answered from the cache.
enum class WatchlistLoad { UseCache, Force };

class QXSession : public NQVDataLayer {
public:
    // An empty session: no viewer, empty caches, no activation. `device` defaults to this
    // device's identity (`NQVDevice::thisDevice()`); tests may pass another.
    static QXSessionPtr make(std::shared_ptr<NQVDevice> device = nullptr);
    static QXSessionPtr createTempSession() { return make(); }
    ~QXSession() override;

    // ---- fields ------------------------------------------------------------------------------
    UserDataModelPtr currentUser() const;
    void setCurrentUser(UserDataModelPtr user);
    const std::string& serviceCode() const { return serviceCode_; }
    void setServiceCode(std::string code) { serviceCode_ = std::move(code); }
    const std::shared_ptr<NQVDevice>& device() const { return device_; }
    const std::shared_ptr<WEVPlaybackMarkerCache>& playbackMarkerCache() const { return playbackMarkerCache_; }
    const std::shared_ptr<WEVWatchlistCache>& watchlistCache() const { return watchlistCache_; }
    // The last published last-played record (any thread).
    LastPlayedDataModelPtr lastPlayed() const;

    // ---- sign-in, profile, device registration -----------------------------------------------
    // The automatic sign-in with the stored token: MobileLogin, the profile, then the session
    // with its current user. An empty (false) promise when no token is stored: nothing is sent.
    // A provider error code ends it: the token is deleted, a non-time-out code shows the
    // "ERROR" alert through `alerts` (the session has no screens of its own), and the promise
    // rejects (the viewer stays signed out). Start on the main queue.
    static Promise<QXSessionPtr> attemptAutoLogin(AlertPresenterPtr alerts);
    Promise<std::shared_ptr<QXClientLoginRequest>> loginWithToken(const DeviceRegistrationToken& token);
    Promise<std::shared_ptr<QXUserProfileResponse>> loadUserProfile();
    // (DataModels) A new profile model from a fresh profile reply.
    Promise<UserDataModelPtr> loadUser();
    Promise<std::shared_ptr<QXRegisterDeviceTokenResponse>> registerDeviceToken();
    // The one activation of this session: the first call sends it, every call gets its promise.
    // An empty activation list fulfils with null.
    Promise<std::shared_ptr<QXUserProfileResponse>> activateDevice();
    // Registers the device token again, then the session's one activation.
    Promise<std::shared_ptr<QXUserProfileResponse>> registerDevice();
    // With no token stored, registers the device and stores the new token with the viewer's
    // provider code. Returns at once.
    void doDeviceRegistrationCheck();

    // ---- play sessions, account, parental controls --------------------------------------------
    // Rejects (no request) when the viewer, the viewer key or the provider code is missing.
    Promise<std::shared_ptr<QXVideoPlaybackInfoResponse>> startVideo(const std::string& videoKey);
    Promise<QXResponseObjectPtr> stopVideo();
    Promise<QXResponseObjectPtr> qxstKeepAlive();
    Promise<QXResponseObjectPtr> registerUser(const nlohmann::json& parameters);
    Promise<QXResponseObjectPtr> updateUserProfile(const nlohmann::json& parameters);
    // Document calls: the reply read from XML ("responseType" "OK" or "ERROR"); only transport
    // and HTTP failures reject.
    Promise<NQVNetworkingResponsePtr> saveParentalControls(const nlohmann::json& parameters);
    Promise<NQVNetworkingResponsePtr> changePin(std::optional<std::int64_t> oldPin, std::optional<std::int64_t> newPin);
    Promise<NQVNetworkingResponsePtr> forgotPin();
    // The content-key entitlement, on an HTTP client of its own; the reply body as text.
    static Promise<std::string> loadEntitlementWithParameters(const nlohmann::json& parameters);

    // ---- watchlist ---------------------------------------------------------------------------
    Promise<WatchlistItems> loadWatchlistWithDeviceSession(std::shared_ptr<QXDeviceSession> deviceSession,
                                                           WatchlistLoad load);
    Promise<QXResponseObjectPtr> addToWatchlist(const std::shared_ptr<const VideoAssetDataModel>& item);
    Promise<QXResponseObjectPtr> deleteFromWatchlist(const std::shared_ptr<const VideoAssetDataModel>& item);
    Promise<QXResponseObjectPtr> deleteFromWatchlistTKey(const std::string& offeringTkey);
    // At once, from any thread (reads the cache's published snapshot).
    bool assetInWatchList(const ItemDataModel& item) const;

    // ---- resume points -----------------------------------------------------------------------
    // Answered from the cache at once when known (a copy), and refreshed from the service either way.
    Promise<PlaybackMarkerDataModelPtr> loadPlaybackMarkerV2(const std::optional<std::string>& cutId);
    Promise<None> savePlaybackMarker(std::uint64_t positionInSeconds, const std::shared_ptr<const VideoAssetDataModel>& item);
    Promise<LastPlayedDataModelPtr> loadLastPlayed();
    Promise<QXResponseObjectPtr> loadContinueWatching();

private:
    explicit QXSession(std::shared_ptr<NQVDevice> device);
    std::weak_ptr<QXSession> weakSelf();
    // Writes `lastPlayed` on the marker queue (the one queue that writes it).
    void setLastPlayedOnMarkerQueue(LastPlayedDataModelPtr lastPlayed);
    void publishLastPlayed(LastPlayedDataModelPtr lastPlayed);
    Promise<QXResponseObjectPtr> updateWatchlist(const std::string& operationType, const std::string& offeringTkey,
                                                 std::shared_ptr<const ItemDataModel> addedItem);

    mutable std::mutex userMutex_;
    UserDataModelPtr currentUser_;
    std::string serviceCode_;
    std::shared_ptr<NQVDevice> device_;
    std::shared_ptr<WEVPlaybackMarkerCache> playbackMarkerCache_;
    std::shared_ptr<WEVWatchlistCache> watchlistCache_;
    mutable std::mutex lastPlayedMutex_;
    LastPlayedDataModelPtr lastPlayed_;
    std::once_flag activateDeviceOnce_;
    Promise<std::shared_ptr<QXUserProfileResponse>> activateDevicePromise_;
};

}  // namespace nqv
