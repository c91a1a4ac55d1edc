/*
 * Hosts the provider's sign-in page and acts as its web view delegate. viewWillAppear resets the
 * affiliate cookies and loads the affiliate URL only when it is http or https. Every navigation
 * may hide the web view on profile-service login paths; a form submission between two pages the
 * model allows captures the typed user name and password through two scripts. Every finished load
 * injects helper scripts, fills remembered credentials where the model allows, then reads the page
 * text for a clientLoginRequest object and hands it to the model. Load start, finish and failure
 * toggle a progress overlay and user interaction.
 */
#include "Classes/ViewControllers/UserProfile/LoginWebViewController.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Context/AlertViewPresenter.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/NQVNetworking/NQVCookieManager.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Classes/Session/NQVDevice.hpp"
#include "Classes/Session/ProviderLoginCredentials.hpp"
#include "Classes/Views/UIButton+Additions.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

using namespace platform::ui;

void LoginWebViewController::viewDidLoad() {
    WEVLoginViewController::viewDidLoad();
    // The back button is hidden once the app has recorded an earlier sign-in.
    navigationItem().setHidesBackButton(AppConfiguration::hasLoggedInOnce());
    navigationItem().setTitle(platform::localizedString("Sign In"));
    View& root = *view();
    webView_ = makeAutoLayoutView<platform::web::WebView>();
    auto self = sharedAs<LoginWebViewController>();
    // Aliasing shared_ptr: shares the controller's ownership while pointing at its WebViewDelegate
    // base.
    webView_->setDelegate(std::shared_ptr<platform::web::WebViewDelegate>(self, static_cast<platform::web::WebViewDelegate*>(this)));
    chooseProviderButton_ = createFormButton();
    chooseProviderButton_->setTitle(platform::localizedString("Choose Provider"));
    chooseProviderButton_->setAccessibilityIdentifier("choose-provider");
    root.addSubview(webView_);
    root.addSubview(chooseProviderButton_);
    pinEdgesToSuperviewEdgesExcluding(*chooseProviderButton_, {}, Edge::Top);
    setDimension(*chooseProviderButton_, Dimension::Height, 44);
    // Below the navigation bar: the page's first lines are the provider's own heading and fields.
    pinEdgeToSuperviewEdge(*webView_, Edge::Left);
    pinEdgeToSuperviewEdge(*webView_, Edge::Right);
    pinToTopLayoutGuide(*webView_, topLayoutGuide());
    pinEdge(*webView_, Edge::Bottom, Edge::Top, *chooseProviderButton_);
    std::weak_ptr<LoginWebViewController> weak = self;
    addControlAction(*chooseProviderButton_, ControlEvent::kTouchUpInside, [weak](Control&) {
        if (auto strong = weak.lock()) strong->chooseProviderPressed();
    });
}

std::string LoginWebViewController::affiliateName() const {
    // Empty when there is no model, no affiliate or no name, so metrics calls always get a string.
    return viewModel_ && viewModel_->affiliate() ? viewModel_->affiliate()->name().value_or(std::string()) : std::string();
}

void LoginWebViewController::viewWillAppear(bool animated) {
    WEVLoginViewController::viewWillAppear(animated);
    recordPage("Affiliate iFrame", NQVMetricsRegistrationPointProviderIFrame, affiliateName());
    // The "auth" cookie for this device's affiliate service URL is removed and a qxst cookie set
    // for the affiliate, both before any page is requested.
    NQVCookieManager::deleteCookieForUrlString(
        QXUrlRegistry::urlStringForService("AffiliateService", {{"DEVICE_CODE", NQVDevice::thisDevice()->code()}}), "auth");
    NQVCookieManager::createQxstCookieForAffiliate(affiliateName());
    auto affiliate = viewModel_ ? viewModel_->affiliate() : nullptr;
    // With no affiliate or no URL nothing loads, and the web view keeps the blank page
    // viewWillDisappear left in it.
    if (!affiliate || !affiliate->url()) return;
    // Only web pages: the provider record comes from the service, not from the viewer.
    auto target = platform::URL::parse(affiliate->url()->absoluteString());
    // Anything other than http or https is refused, including URLs that fail to parse.
    if (!target || (target->scheme() != "https" && target->scheme() != "http")) return;
    platform::net::URLRequest request;
    request.url = affiliate->url()->absoluteString();
    // The web view's client keeps no reply cache, so the page always comes from the provider.
    // Presence, not truth: a flag sent as NO scales too.
    webView_->setScalesPageToFit(affiliate->scaleLoginPage().has_value());
    // Unhidden on every load because shouldStartLoadWithRequest may have hidden it during an
    // earlier visit.
    webView_->setHidden(false);
    webView_->loadRequest(std::move(request));
}

void LoginWebViewController::viewWillDisappear(bool animated) {
    // Blanks the page so nothing from the provider's page remains in the web view while the screen
    // is away.
    if (webView_) webView_->loadHTMLString("");
    WEVLoginViewController::viewWillDisappear(animated);
}

void LoginWebViewController::chooseProviderPressed() {
    recordPage("Affiliate iFrame", NQVMetricsRegistrationPointChangeProviderIFrame, affiliateName());
    // The event is recorded first; the model then clears the stored affiliate code and steps the
    // task back.
    if (viewModel_) viewModel_->cancel();
}

void LoginWebViewController::cancelPressed() {
    // The name is read before the base call, so whatever that call changes cannot alter the name
    // recorded afterwards.
    const auto name = affiliateName();
    WEVLoginViewController::cancelPressed();
    recordPage("Affiliate iFrame", NQVMetricsRegistrationPointCloseButtonIFrame, name);
}

bool LoginWebViewController::shouldStartLoadWithRequest(platform::web::WebView& webView, const platform::net::URLRequest& request,
                                                        platform::web::WebViewNavigationType type) {
    // Navigation addresses may carry account data: the log names the event only.
    platform::logMessage("webView shouldStartLoadWithRequest");
    // An unparseable address is allowed through with no hiding and no credential capture.
    auto target = platform::URL::parse(request.url);
    if (!target) return true;
    // Hiding is never undone here or in the load callbacks; only viewWillAppear shows the web view
    // again.
    if (LoginWebViewModel::hideDocumentWithURLFromUser(target->path())) webView.setHidden(true);
    // Every navigation is allowed; the checks below only decide whether credentials are captured.
    if (type != platform::web::WebViewNavigationType::FormSubmitted || !viewModel_) return true;
    // Credentials are remembered only from the service's own login page, sent to the service's own page.
    auto current = webView.request() ? platform::URL::parse(webView.request()->url) : std::nullopt;
    if (!current || !viewModel_->mayFillCredentialsInto(*current) || !viewModel_->mayFillCredentialsInto(*target)) return true;
    // Both scripts run now, against the page being submitted; their values arrive in order.
    auto userName = std::make_shared<std::optional<std::string>>();
    webView.evaluateScript(kJavascriptUsernameValue, [userName](std::string value, platform::ErrorPtr error) {
        if (!error) *userName = std::move(value);
    });
    webView.evaluateScript(kJavascriptPasswordValue, [userName](std::string password, platform::ErrorPtr error) {
        // Nothing is saved without a non-empty user name; a failed password script still saves the
        // name with an empty password.
        if (!*userName || (*userName)->empty()) {
            platform::logMessage(">>>>> NOT SAVING ID/PASSWORD");
            return;
        }
        ProviderLoginCredentials::save({**userName, error ? std::string() : std::move(password)});
    });
    return true;
}

void LoginWebViewController::webViewDidStartLoad(platform::web::WebView& webView) {
    platform::logMessage("webViewDidStartLoad");
    // The overlay stays until the load finishes or fails; input is blocked meanwhile.
    ProgressOverlay::show(*view(), Animated::Yes, platform::localizedString("Loading"));
    webView.setUserInteractionEnabled(false);
}

void LoginWebViewController::webViewDidFinishLoad(platform::web::WebView& webView) {
    platform::logMessage("webViewDidFinishLoad");
    ProgressOverlay::hideAll(*view(), Animated::Yes);
    webView.setUserInteractionEnabled(true);
    if (!viewModel_) return;
    auto page = webView.request() ? platform::URL::parse(webView.request()->url) : std::nullopt;
    auto ignore = [](std::string, platform::ErrorPtr) {};
    // The username-type script runs only when the affiliate's name equals the configured service
    // code.
    if (viewModel_->affiliate() && viewModel_->affiliate()->name() == AppConfiguration::serviceCode()) {
        webView.evaluateScript(kJavascriptUsernameTypeAssignment, ignore);
    }
    webView.evaluateScript(kJavascriptFillFunctions, ignore);
    webView.evaluateScript(kJavascriptAutocompleteOff, ignore);
    // Remembered credentials are filled only where the model allows; the fill-functions and
    // autocomplete scripts run on every page before that.
    if (page && viewModel_->mayFillCredentialsInto(*page)) {
        for (auto& script : LoginWebViewModel::credentialFillScripts()) webView.evaluateScript(std::move(script), ignore);
    }
    // Decided now from the loaded URL, before the asynchronous script runs, so the check applies
    // to the page whose text is read.
    const bool mayReadResult = page && LoginWebViewModel::mayReadSignInResultFrom(*page);
    std::weak_ptr<LoginWebViewController> weak = sharedAs<LoginWebViewController>();
    webView.evaluateScript(kJavascriptPageText, [weak, mayReadResult](std::string text, platform::ErrorPtr error) {
        auto self = weak.lock();
        // A plain substring test first; pages that never mention the key are not parsed.
        if (!self || error || text.find("clientLoginRequest") == std::string::npos) return;
        // Any other page may mention a result; only the service's own result pages sign in.
        if (!mayReadResult) {
            platform::logMessage(platform::LogLevel::Warning, "Ignored a sign-in result outside the service's result pages");
            return;
        }
        self->readSignInResult(text);
    });
}

void LoginWebViewController::readSignInResult(const std::string& pageText) {
    // Non-throwing parse: invalid JSON gives a discarded value, which is not an object. The whole
    // page text must be one JSON object holding a clientLoginRequest object.
    auto document = nlohmann::json::parse(pageText, nullptr, false);
    if (!document.is_object()) return;
    auto entry = document.find("clientLoginRequest");
    if (entry == document.end() || !entry->is_object()) return;
    // The factory result is checked; a null request or a missing model does nothing.
    auto request = QXResponseFactory::instanceOfClass<QXClientLoginRequest>(*entry);
    if (request && viewModel_) viewModel_->processClientLoginRequest(*request);
}

void LoginWebViewController::didFailLoadWithError(platform::web::WebView& webView, const platform::ErrorPtr& error) {
    platform::logMessage("webView didFailLoadWithError");
    ProgressOverlay::hideAll(*view(), Animated::Yes);
    webView.setUserInteractionEnabled(true);
    // Cancelled loads close the overlay but show no alert.
    if (error && error->code == platform::net::kURLErrorCancelled) return;
    auto message = platform::localizedString("Sorry, an error occurred: \n%@");
    const auto at = message.find("%@");
    // Replaces only the first "%@" by hand, with the error's description or with nothing when the
    // error is null.
    if (at != std::string::npos) message.replace(at, 2, error ? error->localizedDescription() : std::string());
    AlertViewPresenter().showAlert(platform::localizedString("ERROR"), message, platform::localizedString("OK"));
}

}  // namespace nqv
