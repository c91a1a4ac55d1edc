#pragma once
// The web page screen of a navigation-menu entry of view type "web". An entry of data type
// "response" addresses a service document whose "body" holds an HTML page: the screen fetches it
// through the catalogue's HTTP client and shows the page with the application's web stylesheet
// put before every "</head>". Any other entry's URL is loaded by the web view itself. The page is
// loaded again every time the screen has appeared, and a page view is reported every time it is
// about to appear. Nothing is shown for a failed load.
//
// The screen is its web view's delegate: only http(s) pages of the service's configured hosts
// (the domains file in force, so the stand-in in the development environment) load inside it,
// besides the HTML text it sets itself; another http(s) link goes to the platform's URL opener,
// anything else is refused. Page scripts never run. Main thread only.

#include <memory>
#include <string>

#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Web/WebView.hpp"
#include "Platform/Web/WebViewDelegate.hpp"

namespace nqv {

class WEVWebViewController : public WEVViewController, public platform::web::WebViewDelegate {
public:
    WEVWebViewController() = default;
    std::string className() const override { return "WEVWebViewController"; }

    const std::shared_ptr<platform::web::WebView>& webView() const { return webView_; }

    void setItem(ItemPtr item) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    std::optional<PagePathParts> metricsPathItems() const override;

    // The page with the stylesheet text in a style element before every "</head>".
    static std::string pageWithStylesheet(const std::string& html, const std::string& stylesheet);
    // The web stylesheet resource, read whole; empty when it cannot be read.
    static std::string webStylesheet();
    // Whether a URL is an http(s) page of one of the service's configured hosts.
    static bool isServicePage(const std::string& url);

    // ---- web view delegate ----------------------------------------------------------------
    bool shouldStartLoadWithRequest(platform::web::WebView& webView, const platform::net::URLRequest& request,
                                    platform::web::WebViewNavigationType type) override;
    void webViewDidFinishLoad(platform::web::WebView& webView) override;

private:
    void loadPage();
    std::string titleOfItem() const;

    std::shared_ptr<platform::web::WebView> webView_;
    // Set while the screen hands the web view its own HTML text.
    bool loadingOwnText_ = false;
};

}  // namespace nqv
