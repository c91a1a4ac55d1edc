/*
 * Shows one page for its item in a web view pinned below the top layout guide. An item of data
 * type "response" is fetched as JSON through the catalog's networking, and its body string is
 * shown as HTML with the bundled stylesheet; any other item's URL is loaded directly. Navigations
 * to the configured service hosts stay in the view, other web links open outside the application,
 * and a finished load that ended off those hosts is replaced with an empty page. The page is
 * reported to metrics in viewWillAppear and loaded in viewDidAppear.
 */
#include "Classes/ViewControllers/WEVWebViewController.hpp"

#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

namespace ui = platform::ui;
namespace web = platform::web;

namespace {

constexpr const char* kResponseDataType = "response";
constexpr const char* kHeadEnd = "</head>";

bool isWebScheme(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

// The configured addresses of the service's hosts (in the development environment, the stand-in).
constexpr const char* kServiceAddressNames[] = {"CATALOG_URL", "ACCOUNT_URL", "PROFILE_URL", "PLAYBACK_URL",
                                                "BI_URL",      "MARKER_URL",  "WEB_URL"};

int effectivePort(const platform::URL& url) { return url.port().value_or(url.isSecure() ? 443 : 80); }

}  // namespace

// The base stores the item first so that titleOfItem reads the new one.
void WEVWebViewController::setItem(ItemPtr item) {
    WEVViewController::setItem(std::move(item));
    setTitle(titleOfItem());
}

// Only a menu entry with a title gives a title; any other item, no item or an untitled entry gives
// "".
std::string WEVWebViewController::titleOfItem() const {
    const auto* entry = dynamic_cast<const WEVNavigationMenuItem*>(item().get());
    return entry ? entry->title().value_or("") : "";
}

void WEVWebViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    navigationItem().setRightBarButtonItems({});
    webView_ = std::make_shared<web::WebView>();
    webView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Loads and navigations come back through webViewDidFinishLoad and shouldStartLoadWithRequest.
    webView_->setDelegate(sharedAs<WEVWebViewController>());
    view()->addSubview(webView_);
    // Below the bars, so that the top of the page is not hidden under the navigation bar.
    ui::pinEdgeToSuperviewEdge(*webView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*webView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*webView_, ui::Edge::Bottom, 0);
    ui::pinToTopLayoutGuide(*webView_, topLayoutGuide(), 0);
    view()->setNeedsUpdateConstraints();
}

void WEVWebViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    // The navigation controller's delegate dresses every screen it shows; this one keeps its bar
    // bare and its item's title.
    navigationItem().setRightBarButtonItems({});
    setTitle(titleOfItem());
    if (context() && context()->metrics()) context()->metrics()->onPage(collectMetricsPathItems());
}

void WEVWebViewController::viewDidAppear(bool animated) {
    WEVViewController::viewDidAppear(animated);
    // Runs on every appearance, so coming back to the screen loads the page again.
    loadPage();
}

std::optional<PagePathParts> WEVWebViewController::metricsPathItems() const { return metricsPathItemsFromParentAndItem(); }

void WEVWebViewController::loadPage() {
    platform::requireMainThread();
    // Nothing loads before the view exists, or without an item or its URL.
    if (!webView_ || !item() || !item()->url()) return;
    const std::string url = item()->url()->absoluteString();
    if (item()->dataType() != kResponseDataType) {
        platform::net::URLRequest request;
        request.url = url;
        webView_->loadRequest(std::move(request));
        return;
    }
    // Without a context or a catalog, a response item shows nothing.
    if (!context() || !context()->catalog()) return;
    std::weak_ptr<WEVWebViewController> weak = sharedAs<WEVWebViewController>();
    // Not kept: a reply that arrives after the screen has gone changes nothing. A failed request
    // leaves the page as it was.
    context()->catalog()->networking()->GET(url, nullptr, NQVResponseTypeJSON).done(
        [weak](const NQVNetworkingResponsePtr& response) {
            auto self = weak.lock();
            if (!self || !self->webView_) return;
            // A missing response, a document that is not an object, or a body that is not a string
            // all leave html empty; with no head end to extend, an empty page is loaded.
            const nlohmann::json* document = response ? response->bodyJSON() : nullptr;
            std::string html;
            if (document && document->is_object()) {
                auto body = document->find("body");
                if (body != document->end() && body->is_string()) html = body->get<std::string>();
            }
            // shouldStartLoadWithRequest allows everything while this flag is set, so the screen's
            // own HTML passes even though it is not a service page.
            self->loadingOwnText_ = true;
            self->webView_->loadHTMLString(pageWithStylesheet(html, webStylesheet()));
            self->loadingOwnText_ = false;
        },
        platform::DispatchQueue::main());
}

void WEVWebViewController::webViewDidFinishLoad(web::WebView& webView) {
    const auto& shown = webView.request();
    // Nothing is done for no request, the blank page, or a page on a service host.
    if (!shown || shown->url == "about:blank" || isServicePage(shown->url)) return;
    // A redirect took the page off the service's hosts: it is not shown.
    platform::logMessage(platform::LogLevel::Info, "The web page screen dropped a page that a redirect took elsewhere");
    loadingOwnText_ = true;
    webView.loadHTMLString("");
    loadingOwnText_ = false;
}

// Puts the style block before every head end; text without one comes back unchanged. For example,
// "<head>x</head>y" with "p{}" gives "<head>x<style>p{}</style></head>y".
std::string WEVWebViewController::pageWithStylesheet(const std::string& html, const std::string& stylesheet) {
    const std::string style = "<style>" + stylesheet + "</style>" + kHeadEnd;
    const std::string headEnd = kHeadEnd;
    std::string page;
    std::size_t from = 0;
    // The search runs over the input, not over page, so an inserted head end is never matched
    // again.
    for (auto found = html.find(headEnd); found != std::string::npos; found = html.find(headEnd, from)) {
        page.append(html, from, found - from);
        page += style;
        from = found + headEnd.size();
    }
    page.append(html, from, std::string::npos);
    return page;
}

std::string WEVWebViewController::webStylesheet() {
    // A missing resource gives an empty stylesheet, leaving an empty style block in the page.
    return platform::Bundle::main().contentsOfResource("uiwebview-stylesheet", "css").value_or("");
}

// A page is a service page only when it is http or https with a host, and that host equals the
// host of a configured address that parses as http or https; unset or unparsable names are
// skipped.
bool WEVWebViewController::isServicePage(const std::string& text) {
    auto url = platform::URL::parse(text);
    if (!url || !isWebScheme(url->scheme()) || url->host().empty()) return false;
    for (const char* name : kServiceAddressNames) {
        auto value = QXUrlRegistry::domainValue(name);
        auto configured = value ? platform::URL::parse(*value) : std::nullopt;
        if (!configured || !isWebScheme(configured->scheme()) || configured->host() != url->host()) continue;
        // A configured address with a port of its own (the local stand-in) names that port only.
        if (configured->port() && effectivePort(*configured) != effectivePort(*url)) continue;
        return true;
    }
    return false;
}

bool WEVWebViewController::shouldStartLoadWithRequest(web::WebView&, const platform::net::URLRequest& request,
                                                     web::WebViewNavigationType) {
    if (loadingOwnText_) return true;
    if (isServicePage(request.url)) return true;
    // Pages elsewhere leave the application; the opener refuses what is not http or https.
    auto url = platform::URL::parse(request.url);
    if (url && isWebScheme(url->scheme())) {
        ui::Application::shared().openURL(request.url);
    } else {
        platform::logMessage(platform::LogLevel::Info, "The web page screen refused a navigation that is not http or https");
    }
    return false;
}

}  // namespace nqv
