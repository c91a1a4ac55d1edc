#pragma once
// What a web view asks and tells its delegate, on the main thread: whether a navigation may
// start (every one: a load asked for in code, a link clicked, a form submitted), and when a load
// starts, finishes or fails. A load replaced by a newer one, or stopped, fails with
// net::kURLErrorCancelled (−999) in net::kURLErrorDomain.

#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/URLRequest.hpp"

namespace platform::web {

class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before each navigation, while the page that starts it is still the current one.
    virtual bool shouldStartLoadWithRequest(WebView&, const net::URLRequest&, WebViewNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const ErrorPtr&) {}
};

}  // namespace platform::web
