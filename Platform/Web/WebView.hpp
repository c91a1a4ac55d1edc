#pragma once
// A web view of our own, headless like the rest of the UI kit: it fetches pages through the
// project's HTTP client (by default a session on the shared cookie jar, without a reply cache, so
// that pages always come from their server; TLS is verified and an untrusted certificate fails the
// load), parses them into an HTMLDocument, and draws the page's text with its form controls:
// entry boxes the viewer can tap and type into (what is typed becomes the control's value) and
// buttons that submit their form. Redirects are followed by
// the HTTP client. Pages that are not HTML but text (plain text, JSON, XML) show as text.
//
// Scripts run only when a caller asks (`evaluateScript`), in a ScriptContext bound to the current
// page that lives as long as the page; the page's own scripts are never run. A form submitted or
// a link clicked by such a script navigates like any other load.
//
// Navigation: the delegate (held weakly) is asked before every load; a load started while another
// is in flight cancels the older one, which fails with −999 (net::kURLErrorCancelled). Delegate
// calls and script completions are posted to the main queue, in the order things happened; a page
// replaces the current one only when it has arrived and parsed. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Net/URLSession.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/View.hpp"
#include "Platform/Web/HTMLDocument.hpp"
#include "Platform/Web/PageBlocks.hpp"
#include "Platform/Web/ScriptContext.hpp"
#include "Platform/Web/WebViewDelegate.hpp"

namespace platform::web {

class WebView : public ui::View {
public:
    using ScriptCompletion = std::function<void(std::string result, ErrorPtr error)>;

    WebView();
    explicit WebView(const ui::Rect& frame);
    ~WebView() override;

    std::string className() const override { return "WebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<WebViewDelegate>& delegate) { delegate_ = delegate; }
    // The HTTP client the pages come through.
    const net::URLSessionPtr& session() const { return session_; }
    void setSession(net::URLSessionPtr session) { session_ = std::move(session); }
    const ScriptLimits& scriptLimits() const { return scriptLimits_; }
    void setScriptLimits(const ScriptLimits& limits) { scriptLimits_ = limits; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }

    void loadRequest(net::URLRequest request);
    // Shows a page from text; relative references resolve against `baseURL` when there is one.
    void loadHTMLString(std::string html, std::optional<std::string> baseURL = std::nullopt);
    // Ends the load in flight, if any (it fails with −999).
    void stopLoading();
    bool isLoading() const { return loadInFlight_; }
    // How many web views of the process are loading a page now (any thread reads it).
    static std::size_t loadsInFlight();

    // Runs a script against the current page (an empty one before any) and posts its value or
    // error to the main queue.
    void evaluateScript(std::string script, ScriptCompletion completion);

    // The request of the page shown, with the URL that answered it; absent before any page.
    const std::optional<net::URLRequest>& request() const { return request_; }
    const HTMLDocumentPtr& document() const { return document_; }
    // The text the view draws.
    std::string pageText() const;

    void drawContent(ui::GraphicsContext& context) const override;
    void layoutSubviews() override;
    // The views standing for the page's form controls, in document order.
    const std::vector<std::shared_ptr<ui::View>>& controlViews() const { return controlViews_; }
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void navigate(net::URLRequest request, WebViewNavigationType type);
    void cancelLoadInFlight();
    void startLoad();
    void finishFetch(std::uint64_t load, const net::URLRequest& request, net::HTTPResponsePtr response,
                     std::optional<std::string> data, ErrorPtr error);
    void showPage(std::uint64_t load, net::URLRequest request, const std::string& body,
                  const std::optional<std::string>& mimeType);
    void failLoad(ErrorPtr error);
    ScriptContext& scriptContext();
    // Posts a delegate call, made only if the view and its delegate are still there.
    void notifyDelegate(std::function<void(WebViewDelegate&, WebView&)> call);

    std::weak_ptr<WebViewDelegate> delegate_;
    net::URLSessionPtr session_;
    ScriptLimits scriptLimits_;
    bool scalesPageToFit_ = false;

    // Every load gets a number; replies and parses of an older one are dropped.
    std::uint64_t currentLoad_ = 0;
    bool loadInFlight_ = false;
    net::URLSessionDataTaskPtr task_;

    // The page's blocks and, for each, its top edge at the current width.
    std::vector<double> blockTops(double width) const;
    void removeControls();
    void setLoadInFlight(bool loading);
    void makeControls();

    std::optional<net::URLRequest> request_;
    HTMLDocumentPtr document_;
    std::vector<PageBlock> blocks_;
    std::vector<std::shared_ptr<ui::View>> controlViews_;
    std::vector<Subscription> controlBindings_;
    std::unique_ptr<ScriptContext> scriptContext_;
};

}  // namespace platform::web
