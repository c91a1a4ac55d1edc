// The context's viewer operations: requiring a viewer (which starts a sign-in flow), installing a
// new session, the automatic sign-in at launch, the profile refresh and sign-out, and the provider,
// provider-error and country loads for the sign-in flow. Sign-in, automatic sign-in and sign-out
// are started on the main queue, so `session` and `signedIn` change there.

#include "Classes/Context/ApplicationContext.hpp"

#include <map>

#include "Categories/NSError+NQV.hpp"
#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Session/NQVDevice.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel+DataAccess.hpp"
#include "Classes/DataModels/AffiliateErrorListDataModel.hpp"
#include "Classes/DataModels/AffiliateListDataModel.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/Session/ProviderLoginCredentials.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/URLCache.hpp"

namespace nqv {
namespace {

using nlohmann::json;

platform::ErrorPtr contextError(std::int64_t code, const std::string& description) {
    return errorWithType(kContextErrorType, code, json{{platform::kLocalizedDescriptionKey, description}});
}

}  // namespace

// ---- requiring a viewer -------------------------------------------------------------------------

Promise<QXSessionPtr> ApplicationContext::requireUser() {
    platform::requireMainThread();
    if (session_) return Promise<QXSessionPtr>::fulfilled(session_);
    return getRequireUserPromise(false, true);
}

Promise<QXSessionPtr> ApplicationContext::signIn() {
    platform::requireMainThread();
    if (session_) return Promise<QXSessionPtr>::fulfilled(session_);
    return getRequireUserPromise(false, false);
}

Promise<QXSessionPtr> ApplicationContext::requireUserForPlayback() {
    platform::requireMainThread();
    if (session_) return Promise<QXSessionPtr>::fulfilled(session_);
    return getRequireUserPromise(true, true);
}

Promise<QXSessionPtr> ApplicationContext::getRequireUserPromise(bool playbackPending, bool useIntroScreen) {
    platform::requireMainThread();
    auto flow = LoginTaskManager::initWithIntroScreen(useIntroScreen);
    // Replaces an earlier flow without stopping it.
    loginTaskQueue_ = flow;
    flow->setPromise(PromiseProvider<QXSessionPtr>());
    flow->setDelegate(delegate_);
    flow->setContext(weak_from_this());
    flow->loginModel()->setPlaybackPending(playbackPending);
    auto promise = flow->promise();
    flow->next(nullptr);

    std::weak_ptr<ApplicationContext> weak = weak_from_this();
    return promise.then([weak](const QXSessionPtr& session) -> QXSessionPtr {
        auto self = weak.lock();
        if (!self) return nullptr;
        if (session && session->currentUser()) {
            self->processNewSession(session);
        } else if (session) {
            // A flow that ended without a viewer signs nobody in.
            platform::logMessage(platform::LogLevel::Warning, "The sign-in flow ended without a viewer");
        }
        return self->session_;
    });
}

void ApplicationContext::processNewSession(QXSessionPtr session) {
    platform::requireMainThread();
    if (!session) return;
    platform::requireParameter(session->currentUser() != nullptr, "session.currentUser");
    session_ = session;
    setSignedIn(true);

    // Held weakly: a viewer who signs out before the device session arrives needs no watchlist.
    std::weak_ptr<QXSession> weakSession = session;
    deviceSession().done([weakSession](const QXDeviceSessionPtr& deviceSession) {
        if (auto current = weakSession.lock()) current->loadWatchlistWithDeviceSession(deviceSession, WatchlistLoad::Force);
    });
    session->doDeviceRegistrationCheck();
}

// ---- automatic sign-in, viewer, sign-out --------------------------------------------------------

Promise<QXSessionPtr> ApplicationContext::attemptAutoLogin() {
    platform::requireMainThread();
    std::weak_ptr<ApplicationContext> weak = weak_from_this();
    return loadAffiliates().then([weak](const std::vector<std::shared_ptr<AffiliateDataModel>>&) -> Outcome<QXSessionPtr> {
        auto self = weak.lock();
        if (!self) return QXSessionPtr();
        if (self->session_) return self->session_;
        auto login = QXSession::attemptAutoLogin(self->alertPresenter_);
        // No stored token: nothing to wait for, nobody signed in.
        if (!login) return QXSessionPtr();
        return login.then([weak](const QXSessionPtr& session) -> QXSessionPtr {
            auto owner = weak.lock();
            if (owner && session) owner->processNewSession(session);
            return session;
        });
    });
}

Promise<QXSessionPtr> ApplicationContext::loadUser() { return Promise<QXSessionPtr>::fulfilled(session_); }

Promise<QXSessionPtr> ApplicationContext::refreshUser() {
    platform::requireMainThread();
    auto session = session_;
    if (!session) {
        return Promise<QXSessionPtr>::rejected(contextError(1, "There is no signed-in viewer to refresh."));
    }
    auto current = session->currentUser();
    auto pin = current ? current->parentalControlsPIN() : std::nullopt;
    return session->loadUser().then([session, pin](const UserDataModelPtr& user) {
        // The PIN entered during this run outlives the reload, whatever the fresh profile says.
        user->setParentalControlsPIN(pin);
        session->setCurrentUser(user);
        return session;
    });
}

Promise<None> ApplicationContext::signOut() {
    platform::requireMainThread();
    // Signing out twice (two confirmations racing) is harmless: the second does nothing.
    if (!isSignedIn()) return Promise<None>::fulfilled(None{});
    QXSessionUtils::deleteDeviceRegistrationToken();
    ProviderLoginCredentials::remove();
    NQVCookieManager::deleteAllCookies();
    // Replies fetched with the viewer's cookies are theirs alone.
    platform::net::URLCache::shared()->removeCachedResponsesSentWithCookies();
    session_.reset();
    setSignedIn(false);
    return Promise<None>::fulfilled(None{});
}

// ---- providers and countries --------------------------------------------------------------------

Promise<None> ApplicationContext::loadAffiliateErrorDefinitions() {
    auto networking = std::make_shared<NQVNetworking>();
    auto url = QXUrlRegistry::urlStringForService("AffiliateErrorDefinitions");
    // The client is kept until the reply is in: it is this request's own.
    return networking->GET(url, nullptr, NQVResponseTypeJSON).then([networking](const NQVNetworkingResponsePtr& response) {
        const json* body = response ? response->bodyJSON() : nullptr;
        AffiliateErrorListDataModel::setDefinitionsFromResponse(body ? *body : json());
    });
}

Promise<std::vector<std::shared_ptr<AffiliateDataModel>>> ApplicationContext::loadAffiliates() {
    using Providers = std::vector<std::shared_ptr<AffiliateDataModel>>;
    auto stored = UserDataModel::getAffiliateList();
    if (stored && !stored->affiliates().empty() && !QXCountryExtensions::countries().empty()) {
        return Promise<Providers>::fulfilled(stored->affiliates());
    }
    std::weak_ptr<ApplicationContext> weak = weak_from_this();
    return loadAffiliateErrorDefinitions()
        .then([weak](const None&) -> Outcome<std::vector<std::shared_ptr<QXCountry>>> {
            auto self = weak.lock();
            if (!self) return contextError(2, "The application context has ended.");
            return self->loadCountries();
        })
        .then([](const std::vector<std::shared_ptr<QXCountry>>&) {
            platform::logMessage(platform::LogLevel::Info, "loadAffiliates complete.");
            auto list = UserDataModel::getAffiliateList();
            return list ? list->affiliates() : Providers{};
        });
}

Promise<std::vector<std::shared_ptr<QXCountry>>> ApplicationContext::loadCountries() {
    using Countries = std::vector<std::shared_ptr<QXCountry>>;
    if (UserDataModel::getAffiliateList() && !QXCountryExtensions::countries().empty()) {
        return Promise<Countries>::fulfilled(QXCountryExtensions::countries());
    }
    auto networking = std::make_shared<NQVNetworking>();
    auto url = QXUrlRegistry::urlStringForService("AffiliateService", {{"DEVICE_CODE", device_ ? device_->code() : ""}});
    return dtoResponseFromURL(*networking, url, QXKind::record<QXAffiliate>(), nullptr, NQVResponseTypeJSON)
        .then([networking](const QXValueList& values) {
            std::vector<std::shared_ptr<QXAffiliate>> records;
            for (const auto& value : values) {
                if (auto record = std::dynamic_pointer_cast<QXAffiliate>(value.record())) records.push_back(std::move(record));
            }
            auto list = std::make_shared<AffiliateListDataModel>();
            list->setQXAffiliates(records);
            UserDataModel::setAffiliateList(list);

            // The first provider by name contributes its country record for each country code.
            std::map<std::string, std::shared_ptr<QXCountry>> byCode;
            Countries countries;
            for (const auto& provider : list->affiliates()) {
                const auto& country = provider->country();
                // A provider without a country code adds no country; the others still do.
                if (!country || !country->code) continue;
                if (byCode.emplace(*country->code, country).second) countries.push_back(country);
            }
            QXCountryExtensions::setCountries(countries);
            return QXCountryExtensions::countries();
        });
}

}  // namespace nqv
