#pragma once
// The one application-wide object. Created once at launch with ApplicationContext::make() and
// handed to every screen and view model as their `context`. It owns the catalogue client, the
// analytics facade, the video-quality monitor, this device's identity and the cast manager; it
// holds the signed-in flag (observable) and, while a viewer is signed in, the session. It turns
// the need for a signed-in viewer into a promise, installs new sessions, signs in automatically
// and out, fetches the per-run device session, loads the provider and country lists for the
// sign-in flow, and offers the page, feature, playback and cast loads that screens use.
//
// Main queue: sign-in, sign-out and the observers of `signedIn` run there. `deviceSession()` and
// the loads may be called from any queue. The delegate is held weakly; the analytics facade
// holds the context weakly.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/Session/AlertPresenter.hpp"
#include "Classes/Session/SessionSource.hpp"
#include "Platform/Reactive/Property.hpp"

namespace nqv {

class AffiliateDataModel;

class ChromecastManager;
class ChromecastMediaDataModel;
class FeatureDataModel;
class ItemIdentifier;
class ItemSelectionDelegate;
class LandingDataModel;
class LoginTaskManager;
class NQVDevice;
class NQVFPSVideoDataModel;
class NQVMetrics;
class ProductBrowseDataModel;
class QXCatalog;
class QXCountry;
class QXDeviceSession;
class QXSession;
class VideoAssetDataModel;
class VideoQualityMonitor;

using QXSessionPtr = std::shared_ptr<QXSession>;
using QXDeviceSessionPtr = std::shared_ptr<QXDeviceSession>;

// The context's own errors: type "context" (domain "com.nqv.context"). A feature without a
// playable video rejects with the domain "NQV", code 0, as the screens expect.
inline constexpr const char* kContextErrorType = "context";
inline constexpr const char* kNoPlayableVideoErrorDomain = "NQV";

// The session source of the layers below: the analytics facade and the resume points read the
// signed-in flag and the session through it.
class ApplicationContext : public std::enable_shared_from_this<ApplicationContext>, public SessionSource {
public:
    // Creates, in this order: the catalogue, the analytics facade (which starts observing
    // `signedIn`), this device's identity, the video-quality monitor (then initialised). No
    // session, device session or provider list exists afterwards.
    static std::shared_ptr<ApplicationContext> make();
    ~ApplicationContext() override;
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    // ---- fields ----------------------------------------------------------------------------
    const std::shared_ptr<QXCatalog>& catalog() const { return catalog_; }
    const std::shared_ptr<NQVMetrics>& metrics() const { return metrics_; }
    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ChromecastManager>& chromecast() const { return chromecast_; }
    void setChromecast(std::shared_ptr<ChromecastManager> chromecast) { chromecast_ = std::move(chromecast); }
    // The video-quality monitoring wrapper.
    const std::shared_ptr<VideoQualityMonitor>& videoQualityMonitor() const { return videoQualityMonitor_; }
    const std::shared_ptr<NQVDevice>& device() const { return device_; }
    // Shows the alerts of the layers without screens (the session's sign-in errors).
    const AlertPresenterPtr& alertPresenter() const { return alertPresenter_; }

    // YES while a viewer is signed in; observers get the current value, then every change.
    platform::Property<bool>& signedIn() override { return signedIn_; }
    const platform::Property<bool>& signedIn() const { return signedIn_; }
    bool isSignedIn() const { return signedIn_.value(); }
    void setSignedIn(bool signedIn) { signedIn_.set(signedIn); }

    // Written without a change notification: observers learn of sessions through `signedIn`.
    const QXSessionPtr& session() const { return session_; }
    void setSession(QXSessionPtr session) { session_ = std::move(session); }

    // The sign-in flow started last; kept after it ends until the next flow replaces it.
    const std::shared_ptr<LoginTaskManager>& loginTaskQueue() const { return loginTaskQueue_; }
    void setLoginTaskQueue(std::shared_ptr<LoginTaskManager> flow) { loginTaskQueue_ = std::move(flow); }

    // ---- viewer and session (implemented with the sign-in flow) ------------------------------
    Promise<QXSessionPtr> requireUser();
    Promise<QXSessionPtr> signIn();
    Promise<QXSessionPtr> requireUserForPlayback();
    Promise<QXSessionPtr> getRequireUserPromise(bool playbackPending, bool useIntroScreen);
    void processNewSession(QXSessionPtr session);
    Promise<QXSessionPtr> attemptAutoLogin();
    // The session at the moment of the call (none when signed out); sends nothing.
    Promise<QXSessionPtr> loadUser() override;
    Promise<QXSessionPtr> refreshUser();
    Promise<None> signOut();

    // ---- device session ------------------------------------------------------------------
    // The per-run device session. Each caller gets its own promise derived from the one shared
    // request, so a caller that cancels its wait disturbs nobody else. A successful reply is
    // kept for the life of the context; a failed request is forgotten, so the next caller asks
    // again.
    Promise<QXDeviceSessionPtr> deviceSession();

    // ---- provider lists (implemented with the sign-in flow) ----------------------------------
    Promise<None> loadAffiliateErrorDefinitions();
    Promise<std::vector<std::shared_ptr<AffiliateDataModel>>> loadAffiliates();
    Promise<std::vector<std::shared_ptr<QXCountry>>> loadCountries();

    // ---- page, feature, playback and cast loads -----------------------------------------------
    // Every step runs on the global default-priority queue.
    Promise<std::shared_ptr<const LandingDataModel>> loadLandingDataModel(const std::shared_ptr<const ItemIdentifier>& item);
    Promise<std::shared_ptr<const ProductBrowseDataModel>> loadProductBrowseDataModel(
        const std::shared_ptr<const ItemIdentifier>& item);
    // The movie or episode model of a feature.
    Promise<std::shared_ptr<const FeatureDataModel>> loadFeature(const std::shared_ptr<const ItemIdentifier>& item);
    Promise<std::shared_ptr<NQVFPSVideoDataModel>> loadFPSVideo(const std::shared_ptr<const VideoAssetDataModel>& model,
                                                                bool preview);
    Promise<std::shared_ptr<ChromecastMediaDataModel>> loadChromecastMedia(const std::shared_ptr<const ItemIdentifier>& item,
                                                                           const std::shared_ptr<ChromecastDevice>& device);

private:
    ApplicationContext();
    void initialize();
    Promise<QXDeviceSessionPtr> requestDeviceSession();

    std::shared_ptr<QXCatalog> catalog_;
    std::shared_ptr<NQVMetrics> metrics_;
    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::shared_ptr<ChromecastManager> chromecast_;
    std::shared_ptr<VideoQualityMonitor> videoQualityMonitor_;
    std::shared_ptr<NQVDevice> device_;
    AlertPresenterPtr alertPresenter_;
    platform::Property<bool> signedIn_{false};
    QXSessionPtr session_;
    std::shared_ptr<LoginTaskManager> loginTaskQueue_;

    // The shared device-session request: kept while pending or fulfilled, dropped when it fails.
    std::mutex deviceSessionMutex_;
    Promise<QXDeviceSessionPtr> deviceSessionPromise_;
    NQVPromiseCancelablePtr deviceSessionHold_;
};

using ApplicationContextPtr = std::shared_ptr<ApplicationContext>;

}  // namespace nqv
