// The session's sign-in, device registration, play-session, account and PIN calls. Its
// profile-model load is in QXSession+DataModels.cpp, the watchlist in QXSession+Watchlist.cpp and
// the resume points in QXSession+PlaybackMarkers.cpp.

#include "Classes/Session/QXSession.hpp"

#include <chrono>

#include "Categories/NSError+NQV.hpp"
#include "Categories/NSString+AffiliateErrorCode.hpp"
#include "Categories/NSString+Additions.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"
#include "Classes/Session/NQVDevice.hpp"
#include "Classes/Session/QXSession+Internal.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Classes/QXResponses/QXVideoPlaybackResponses.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

using platform::ErrorPtr;
using nlohmann::json;

namespace session_detail {

// Builds a session-domain error with the given code and its text under the localized-description
// key.
ErrorPtr sessionError(std::int64_t code, const std::string& description) {
    return errorWithType(kSessionErrorType, code, json{{platform::kLocalizedDescriptionKey, description}});
}

platform::DispatchQueuePtr replyQueue() { return platform::DispatchQueue::global(); }

}  // namespace session_detail

using namespace session_detail;

namespace {

// Returns null both for a missing date and for a date outside the clock's range. Otherwise it
// returns the date rebuilt from its clock time.
std::optional<platform::Date> storedDate(const std::optional<platform::Date>& date) {
    if (!date) return std::nullopt;
    // Within the clock's range, as the store keeps it.
    auto clockTime = platform::clockTimeOfDate(*date);
    if (!clockTime) return std::nullopt;
    return platform::Date(*clockTime);
}

// Copies the token fields across. The provider code is passed in: the login reply's code in
// attemptAutoLogin, or the viewer's provider code in doDeviceRegistrationCheck.
DeviceRegistrationToken tokenFromRecord(const QXRegisterDeviceTokenResponse& record,
                                        std::optional<std::string> affiliateCode) {
    DeviceRegistrationToken token;
    token.token = record.token;
    token.userTkey = record.userTkey;
    token.authnDataElement = record.authnDataElement;
    token.expirationTime = storedDate(record.expirationTime);
    token.affiliateCode = std::move(affiliateCode);
    return token;
}

void showLoginErrorAlert(const AlertPresenterPtr& alerts, const std::string& message) {
    // The provider's own text, shown as it came: no string-table lookup, no delegate.
    if (alerts) alerts->showAlert("ERROR", message, "OK");
}

}  // namespace

// A null device falls back to this device. Each session gets its own marker and watchlist caches.
QXSession::QXSession(std::shared_ptr<NQVDevice> device)
    : serviceCode_(AppConfiguration::serviceCode()),
      device_(device ? std::move(device) : NQVDevice::thisDevice()),
      playbackMarkerCache_(std::make_shared<WEVPlaybackMarkerCache>()),
      watchlistCache_(std::make_shared<WEVWatchlistCache>()) {}

QXSession::~QXSession() = default;

// Owns the new session with a shared_ptr, which weakSelf needs, because shared_from_this fails on
// an object not held by one.
QXSessionPtr QXSession::make(std::shared_ptr<NQVDevice> device) {
    return QXSessionPtr(new QXSession(std::move(device)));
}

// The weak reference lets queued steps skip their work once the session has been released, instead
// of keeping it alive.
std::weak_ptr<QXSession> QXSession::weakSelf() {
    return std::static_pointer_cast<QXSession>(shared_from_this());
}

// The viewer has its own mutex, separate from the last-played one, so reads from any thread see a
// whole pointer.
UserDataModelPtr QXSession::currentUser() const {
    std::lock_guard lock(userMutex_);
    return currentUser_;
}

void QXSession::setCurrentUser(UserDataModelPtr user) {
    std::lock_guard lock(userMutex_);
    currentUser_ = std::move(user);
}

// ---- automatic sign-in ------------------------------------------------------------------------

Promise<QXSessionPtr> QXSession::attemptAutoLogin(AlertPresenterPtr alerts) {
    // With no stored device token, no automatic sign-in is attempted.
    auto token = QXSessionUtils::loadRegisterDeviceToken();
    if (!token) return Promise<QXSessionPtr>();
    // The new session is kept by the chain on purpose: it is nobody else's until the chain
    // delivers it, and it is dropped with a failed chain.
    auto session = createTempSession();
    // This slot is shared between steps: the first step fills it from the login reply and the last
    // step hands it to the provider. The two steps run at different times, so the slot must
    // outlive both lambdas.
    auto affiliateAccountId = std::make_shared<std::optional<std::string>>();

    return session->loginWithToken(*token)
        .then([affiliateAccountId, alerts](const std::shared_ptr<QXClientLoginRequest>& login) -> Outcome<None> {
            // A null login record rejects before any stored token is touched.
            if (!login) {
                // No readable login reply: nothing sound follows, and nothing is stored.
                return sessionError(kSessionErrorLoginUnreadable, "The sign-in reply could not be read.");
            }
            // An affiliate error code means the sign-in was refused. The stored token is deleted
            // so the refused token is not sent again.
            if (!isEmptyOrNull(login->affiliateErrorCode)) {
                const std::string& code = *login->affiliateErrorCode;
                QXSessionUtils::deleteDeviceRegistrationToken();
                // Timeout codes are refused without an alert. Any other code shows the provider's
                // message.
                if (!isTimeoutError(code)) showLoginErrorAlert(alerts, ensureString(login->affiliateErrorMessage));
                // The provider refused the sign-in: the viewer stays signed out.
                return errorWithType(kSessionErrorType, kSessionErrorLoginRefused,
                                     json{{platform::kLocalizedDescriptionKey, ensureString(login->affiliateErrorMessage)},
                                          {"affiliateErrorCode", code}});
            }
            // The refreshed registration is the reply's remember-me token. Without one, the chain
            // rejects before anything is stored.
            auto rememberMeToken = login->rememberMeToken.get();
            if (!rememberMeToken) {
                return sessionError(kSessionErrorLoginUnreadable, "The sign-in reply carries no device registration.");
            }
            *affiliateAccountId = login->affiliateAccountId;
            // The renewed token is stored with the login reply's provider code. A failure to store
            // it does not fail the sign-in.
            if (!QXSessionUtils::saveDeviceRegistrationToken(tokenFromRecord(*rememberMeToken, login->affiliateCode))) {
                // The service has replaced the stored token: this run keeps the new one in memory,
                // and the next start will need a new sign-in.
                platform::logMessage(platform::LogLevel::Error,
                                     "The renewed device registration could not be stored; the next start will need a new sign-in");
            }
            return None{};
        })
        .then([session](const None&) { return session->loadUser(); })
        .then([session, affiliateAccountId](const UserDataModelPtr& user) -> Outcome<QXSessionPtr> {
            if (!user) return sessionError(kSessionErrorNoProfile, "The viewer's profile could not be built.");
            if (!user->affiliate()) {
                // Without a provider no play or registration can be made; the viewer signs in
                // through the sign-in flow instead.
                return sessionError(kSessionErrorNoProvider, "The viewer's television provider is not known.");
            }
            // The provider account id from the login reply becomes the provider's token. An absent
            // id is passed on as absent.
            user->affiliate()->setToken(*affiliateAccountId);
            // The viewer is set only here, after the profile and provider checks, so a rejected
            // chain never leaves a session with a viewer.
            session->setCurrentUser(user);
            return session;
        });
}

// Rebuilds the login request from the stored token's fields plus this device's identifier.
Promise<std::shared_ptr<QXClientLoginRequest>> QXSession::loginWithToken(const DeviceRegistrationToken& token) {
    // A missing provider code leaves affId empty in the URL. Missing token fields are sent as
    // empty strings.
    auto url = QXUrlRegistry::urlStringForService("MobileLogin", {{"affId", token.affiliateCode.value_or("")}});
    json request = {
        {"token", token.token.value_or("")},
        {"userTkey", token.userTkey.value_or("")},
        {"expirationTime", token.expirationTime ? QXSessionUtils::stringForDate(*token.expirationTime) : std::string()},
        {"authnDataElement", token.authnDataElement.value_or("")},
        {"udid", device_->identifier().value_or("")},
    };
    return networking()
        ->POSTXML(url, json{{"mobileLoginRequest", std::move(request)}}, NQVResponseTypeJSON)
        .then(
            [](const NQVNetworkingResponsePtr& response) -> std::shared_ptr<QXClientLoginRequest> {
                // The reply's clientLoginRequest member is the login record. A missing response, a
                // body that is not a JSON object or a missing member each fulfil with null, which
                // attemptAutoLogin turns into an unreadable-login error.
                const json* body = response ? response->bodyJSON() : nullptr;
                if (!body || !body->is_object()) return nullptr;
                auto entry = body->find("clientLoginRequest");
                if (entry == body->end()) return nullptr;
                return QXResponseFactory::instanceOfClass<QXClientLoginRequest>(*entry);
            },
            replyQueue());
}

Promise<std::shared_ptr<QXUserProfileResponse>> QXSession::loadUserProfile() {
    auto url = QXUrlRegistry::urlStringForService("UserProfileService",
                                                  {{"SERVICE_CODE", serviceCode_}, {"DEVICE_CODE", device_->code()}});
    // typedRecord rejects unless the reply is a user-profile record.
    return typedRecord<QXUserProfileResponse>(QXResponseFromURL(*networking(), url, nullptr, NQVResponseTypeJSON));
}

// ---- device registration --------------------------------------------------------------------

Promise<std::shared_ptr<QXRegisterDeviceTokenResponse>> QXSession::registerDeviceToken() {
    auto url = QXUrlRegistry::urlStringForService("RegisterDeviceTokenService");
    // The device's identifier goes as udid, and is empty when the device has none.
    json parameters = {{"udid", device_->identifier().value_or("")}, {"deviceCode", device_->code()}};
    return typedRecord<QXRegisterDeviceTokenResponse>(
        QXResponseFromURL(*networking(), url, parameters, NQVResponseTypeJSON));
}

Promise<std::shared_ptr<QXUserProfileResponse>> QXSession::activateDevice() {
    // The activation request is sent at most once per session. Every later call, including those
    // from registerDevice, gets the same promise, even after it has rejected.
    std::call_once(activateDeviceOnce_, [this] {
        auto url = QXUrlRegistry::urlStringForService("SeamlessActivationService");
        json parameters = {{"serviceCode", serviceCode_},
                           {"deviceCode", device_->code()},
                           {"deviceModel", device_->model()},
                           {"deviceSerialNumber", device_->identifier().value_or("")}};
        activateDevicePromise_ =
            dtoResponseFromURL(*networking(), url, QXKind::record<QXUserProfileResponse>(), parameters, NQVResponseTypeJSON)
                .then(
                    [](const QXValueList& list) -> std::shared_ptr<QXUserProfileResponse> {
                        // An empty activation list gives no record.
                        if (list.empty()) return nullptr;
                        // Takes the first entry's record. A record of another type gives null
                        // rather than a rejection.
                        return std::dynamic_pointer_cast<QXUserProfileResponse>(list.front().record());
                    },
                    replyQueue());
    });
    return activateDevicePromise_;
}

Promise<std::shared_ptr<QXUserProfileResponse>> QXSession::registerDevice() {
    // registerDeviceToken's record is not used; only its success leads on to activation. A
    // released session skips activation with an error.
    auto weak = weakSelf();
    return registerDeviceToken().then(
        [weak](const std::shared_ptr<QXRegisterDeviceTokenResponse>&) -> Outcome<std::shared_ptr<QXUserProfileResponse>> {
            auto self = weak.lock();
            if (!self) return sessionError(kSessionErrorSessionGone, "The session has ended.");
            return self->activateDevice();
        },
        replyQueue());
}

void QXSession::doDeviceRegistrationCheck() {
    // Only a device without a stored registration token registers again.
    if (QXSessionUtils::loadRegisterDeviceToken()) return;
    auto user = currentUser();
    // Without a viewer, a provider or a provider code, nothing is requested and the problem is
    // only logged.
    if (!user || !user->affiliate() || !user->affiliate()->code()) {
        // A viewer without a provider cannot own a registration token; try again at the next sign-in.
        platform::logMessage(platform::LogLevel::Error,
                             platform::invalidParameterMessage("self.currentUser.affiliate.code"));
        return;
    }
    // Copied before the request, so the saved token carries the provider code of the viewer at the
    // time of the call.
    auto affiliateCode = *user->affiliate()->code();
    registerDeviceToken().done(
        [affiliateCode](const std::shared_ptr<QXRegisterDeviceTokenResponse>& token) {
            // A failure to store is only logged, and the token is not kept in memory here either.
            if (!QXSessionUtils::saveDeviceRegistrationToken(tokenFromRecord(*token, affiliateCode))) {
                platform::logMessage(platform::LogLevel::Error,
                                     "The new device registration could not be stored; the next start will need a new sign-in");
            }
        },
        [](const ErrorPtr&) {
            // The request's error is dropped after logging, so callers of
            // doDeviceRegistrationCheck learn nothing of it.
            platform::logMessage(platform::LogLevel::Error, "An unexpected error occurred during device registration");
        },
        replyQueue());
}

// ---- play sessions, account, parental controls ------------------------------------------------

Promise<std::shared_ptr<QXVideoPlaybackInfoResponse>> QXSession::startVideo(const std::string& videoKey) {
    auto user = currentUser();
    // A full play needs the viewer's tkey and provider code, because both go into the URL. If
    // either is missing, the call rejects without a request.
    if (!user || isEmptyOrNull(user->tkey()) || !user->affiliate() || isEmptyOrNull(user->affiliate()->code())) {
        return Promise<std::shared_ptr<QXVideoPlaybackInfoResponse>>::rejected(
            sessionError(kSessionErrorNoViewer, "A full play needs a signed-in viewer with a television provider."));
    }
    auto url = QXUrlRegistry::urlStringForService(
        "ActivatedVideoPlayback",
        {{"videoTKey", videoKey}, {"userTKey", *user->tkey()}, {"affId", *user->affiliate()->code()}});
    json parameters = {{"serviceCode", serviceCode_},
                       {"cdn", "LEVEL3"},
                       {"networkCode", networkCode()},
                       {"deviceCode", device_->code()},
                       {"deviceSerialNumber", device_->identifier().value_or("")}};
    // Rejects unless the reply is a playback-info record.
    return typedRecord<QXVideoPlaybackInfoResponse>(QXResponseFromURL(*networking(), url, parameters, NQVResponseTypeJSON));
}

// Stops the device's play session, identified by service, device code and serial number. No viewer
// check is made.
Promise<QXResponseObjectPtr> QXSession::stopVideo() {
    auto url = QXUrlRegistry::urlStringForService("StopVideoPlayback");
    json parameters = {{"serviceCode", serviceCode_},
                       {"deviceCode", device_->code()},
                       {"deviceSerialNumber", device_->identifier().value_or("")}};
    // Returned untyped, so any record the service sends is delivered.
    return QXResponseFromURL(*networking(), url, parameters, NQVResponseTypeJSON);
}

Promise<QXResponseObjectPtr> QXSession::qxstKeepAlive() {
    return QXResponseFromPOST(*networking(), QXUrlRegistry::urlStringForService("QXSTKeepAlive"), nullptr,
                              NQVResponseTypeJSON);
}

// The caller's parameters are posted as JSON unchanged, and no viewer check is made.
Promise<QXResponseObjectPtr> QXSession::registerUser(const json& parameters) {
    return QXResponseFromPOSTJSON(*networking(), QXUrlRegistry::urlStringForService("RegisterService"), parameters,
                                  NQVResponseTypeJSON);
}

Promise<QXResponseObjectPtr> QXSession::updateUserProfile(const json& parameters) {
    return QXResponseFromPOSTJSON(*networking(), QXUrlRegistry::urlStringForService("UpdateUserProfile"), parameters,
                                  NQVResponseTypeJSON);
}

// Posted with the XML call and returned as the raw networking response, without parsing.
Promise<NQVNetworkingResponsePtr> QXSession::saveParentalControls(const json& parameters) {
    return networking()->POSTXML(QXUrlRegistry::urlStringForService("EnableParentalControls"), parameters,
                                 NQVResponseTypeXML);
}

Promise<NQVNetworkingResponsePtr> QXSession::changePin(std::optional<std::int64_t> oldPin,
                                                       std::optional<std::int64_t> newPin) {
    auto user = currentUser();
    if (!user || isEmptyOrNull(user->tkey())) {
        return Promise<NQVNetworkingResponsePtr>::rejected(
            sessionError(kSessionErrorNoViewer, "Changing the PIN needs a signed-in viewer."));
    }
    // Decimal text of the number (no leading zeros), or "" without one.
    auto pinText = [](const std::optional<std::int64_t>& pin) { return pin ? std::to_string(*pin) : std::string(); };
    // The same five values fill the URL template and the body, so the service gets the PINs twice.
    // For example, with old PIN 42 and new PIN 1234, OLD_PIN is "42" and NEW_PIN is "1234" in
    // both.
    QXUrlRegistry::Parameters pins = {{"SERVICE_CODE", serviceCode_},
                                      {"DEVICE_CODE", device_->code()},
                                      {"OLD_PIN", pinText(oldPin)},
                                      {"NEW_PIN", pinText(newPin)},
                                      {"TKEY", *user->tkey()}};
    auto url = QXUrlRegistry::urlStringForService("ChangePIN", pins);
    json body = json::object();
    for (const auto& [key, value] : pins) body[key] = value;
    return networking()->POSTXML(url, body, NQVResponseTypeXML);
}

Promise<NQVNetworkingResponsePtr> QXSession::forgotPin() {
    auto user = currentUser();
    if (!user || isEmptyOrNull(user->tkey())) {
        return Promise<NQVNetworkingResponsePtr>::rejected(
            sessionError(kSessionErrorNoViewer, "Mailing the PIN needs a signed-in viewer."));
    }
    // Only the service code and the viewer's tkey are needed, and the reply is returned raw.
    auto url = QXUrlRegistry::urlStringForService("ForgotPIN", {{"SERVICE_CODE", serviceCode_}, {"TKEY", *user->tkey()}});
    return networking()->POST(url, nullptr, NQVResponseTypeXML);
}

Promise<std::string> QXSession::loadEntitlementWithParameters(const json& parameters) {
    // This request uses a client of its own rather than the session's networking().
    auto networking = std::make_shared<NQVNetworking>();
    auto url = QXUrlRegistry::urlStringForService("Entitlement");
    return QXResponseFromPOST(*networking, url, parameters, NQVResponseTypeJSON, QXKind::text())
        .then(
            // The client is kept until the reply is in: it is this request's own.
            [networking](const QXValue& value) -> Outcome<std::string> {
                // The reply is requested as text. Anything else rejects with the unexpected-reply
                // code.
                if (const auto* text = value.text()) return *text;
                return sessionError(kSessionErrorUnexpectedReply, "The entitlement reply carries no text.");
            },
            replyQueue());
}

}  // namespace nqv
