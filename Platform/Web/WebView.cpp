/*
 * Loads, shows and scripts web pages for the view. A load starts in navigate (fetched) or
 * loadHTMLString (given text), and startLoad gives it a number from currentLoad_. Its reply
 * reaches finishFetch and then showPage through posts to the main queue, and a reply whose number
 * is no longer current is dropped. showPage parses the body, drops the script context and rebuilds
 * the form controls from the page's blocks. layoutSubviews and drawContent both place things
 * through blockTops, so the drawn text and the control views line up. setLoadInFlight keeps a
 * process-wide count of views that are loading.
 */
#include "Platform/Web/WebView.hpp"

#include <atomic>

#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/GraphicsContext.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/TextField.hpp"
#include "Platform/UIKit/TextLayout.hpp"
#include "Platform/Web/HTMLForm.hpp"

namespace platform::web {
namespace {

// These sizes feed blockTops, layoutSubviews and drawContent alike, so changing one moves text and
// controls together.
constexpr double kTextInset = 8;
constexpr double kFieldHeight = 32;
constexpr double kButtonHeight = 36;
constexpr double kButtonWidth = 160;
constexpr double kBlockGap = 6;
constexpr const char* kBlankPageURL = "about:blank";

// The URL cache is turned off, so every load asks its server again instead of reusing an earlier
// reply.
net::URLSessionPtr makeDefaultSession() {
    auto configuration = net::URLSessionConfiguration::defaultSessionConfiguration();
    configuration.URLCache = nullptr;
    return net::URLSession::sessionWithConfiguration(std::move(configuration));
}

// A missing or empty MIME type counts as HTML, so showPage only reaches the `*mimeType` in its
// isText branch when a type is present.
bool isHTML(const std::optional<std::string>& mimeType) {
    return !mimeType || mimeType->empty() || *mimeType == "text/html" || *mimeType == "application/xhtml+xml";
}

// Any text/ subtype counts as text, as do JSON, XML and structured suffixes such as
// application/ld+json.
bool isText(const std::string& mimeType) {
    return mimeType.starts_with("text/") || mimeType == "application/json" || mimeType == "application/xml" ||
           mimeType.ends_with("+json") || mimeType.ends_with("+xml");
}

// Callbacks capture this weak pointer so that work posted for a view already destroyed is skipped.
std::weak_ptr<WebView> weakWebView(WebView& view) {
    return std::static_pointer_cast<WebView>(view.shared_from_this());
}

}  // namespace

WebView::WebView() : WebView(ui::Rect()) {}

WebView::WebView(const ui::Rect& frame) : View(frame), session_(makeDefaultSession()) {
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::whiteColor());
}

namespace {
// Shared by every view in the process, and atomic so that loadsInFlight may read it from any
// thread.
std::atomic<std::size_t> webViewLoadsInFlight{0};
}

std::size_t WebView::loadsInFlight() { return webViewLoadsInFlight.load(); }

// The count changes only when the flag really changes, so repeated calls with the same value
// neither count a view twice nor take it below zero.
void WebView::setLoadInFlight(bool loading) {
    if (loading == loadInFlight_) return;
    loadInFlight_ = loading;
    if (loading) {
        ++webViewLoadsInFlight;
    } else {
        --webViewLoadsInFlight;
    }
}

// The task is cancelled and this view's share of the count is removed; unlike stopLoading, this
// posts no failure.
WebView::~WebView() {
    if (task_) task_->cancel();
    setLoadInFlight(false);
}

void WebView::loadRequest(net::URLRequest request) {
    requireMainThread();
    navigate(std::move(request), WebViewNavigationType::Other);
}

void WebView::loadHTMLString(std::string html, std::optional<std::string> baseURL) {
    requireMainThread();
    net::URLRequest request;
    // An empty base URL counts as none: the page becomes about:blank, which showPage turns into an
    // empty document URL.
    request.url = baseURL && !baseURL->empty() ? *baseURL : kBlankPageURL;
    if (auto delegate = this->delegate(); delegate && !delegate->shouldStartLoadWithRequest(*this, request, WebViewNavigationType::Other)) {
        return;
    }
    // startLoad cancels a fetch in flight first, so showing a string also fails that fetch with
    // −999.
    startLoad();
    // Parsed on a later turn of the main queue, as a fetched page would be: a caller never sees
    // the page change under it.
    auto load = currentLoad_;
    // The captured number lets showPage drop this page when another load starts before the post
    // runs.
    DispatchQueue::main()->async([weak = weakWebView(*this), load, request = std::move(request), html = std::move(html)] {
        if (auto self = weak.lock()) self->showPage(load, request, html, "text/html");
    });
}

void WebView::stopLoading() {
    requireMainThread();
    cancelLoadInFlight();
}

void WebView::navigate(net::URLRequest request, WebViewNavigationType type) {
    // The delegate is asked before the URL is checked, so it sees unsupported URLs too. Refusing
    // leaves the current load and page untouched.
    if (auto delegate = this->delegate(); delegate && !delegate->shouldStartLoadWithRequest(*this, request, type)) {
        return;
    }
    auto url = URL::parse(request.url);
    // This comes before the scheme check, so an unsupported URL still cancels the older load and
    // posts didStartLoad ahead of its own failure.
    startLoad();
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) {
        // Only web pages load here; other schemes (file:, javascript:, ...) fail as unsupported.
        setLoadInFlight(false);
        failLoad(net::makeURLError(net::kURLErrorUnsupportedURL, "unsupported URL", request.url));
        return;
    }
    auto load = currentLoad_;
    // Replies arrive on the main queue. The captured request is the one asked for; finishFetch
    // swaps in the URL that answered.
    task_ = session_->dataTaskWithRequest(
        request, DispatchQueue::main(),
        [weak = weakWebView(*this), load, request](net::HTTPResponsePtr response, std::optional<std::string> data,
                                                   ErrorPtr error) {
            if (auto self = weak.lock()) self->finishFetch(load, request, std::move(response), std::move(data), std::move(error));
        });
    task_->resume();
}

void WebView::startLoad() {
    // Cancelling first posts the older load's failure before this load's start, which keeps
    // delegate calls in the order things happened.
    cancelLoadInFlight();
    // Suppose load 3 is in flight: the cancel bumps the number to 4 and this line to 5, so a late
    // reply tagged 3 no longer matches.
    ++currentLoad_;
    setLoadInFlight(true);
    notifyDelegate([](WebViewDelegate& delegate, WebView& view) { delegate.webViewDidStartLoad(view); });
}

void WebView::cancelLoadInFlight() {
    if (!loadInFlight_) return;
    // The older load's own reply, if it still comes, is dropped by its number.
    ++currentLoad_;
    setLoadInFlight(false);
    if (auto task = std::move(task_)) task->cancel();
    // The error carries the URL of the page shown (request_), since the request in flight is not
    // stored; it is empty before any page.
    failLoad(net::makeURLError(net::kURLErrorCancelled, "cancelled", request_ ? request_->url : ""));
}

void WebView::finishFetch(std::uint64_t load, const net::URLRequest& request, net::HTTPResponsePtr response,
                          std::optional<std::string> data, ErrorPtr error) {
    // A stale reply returns before touching task_, which by then belongs to the newer load.
    if (load != currentLoad_) return;
    task_.reset();
    // A reply with no error but also no response is reported as a bad server response for the
    // requested URL.
    if (error || !response) {
        setLoadInFlight(false);
        failLoad(error ? error : net::makeURLError(net::kURLErrorBadServerResponse, "no reply", request.url));
        return;
    }
    auto shown = request;
    // The page keeps the URL that answered, which differs after a redirect, and falls back to the
    // requested URL when the response gives none.
    shown.url = response->url().empty() ? request.url : response->url();
    // A reply without a body shows as an empty page rather than failing.
    showPage(load, std::move(shown), data.value_or(""), response->mimeType());
}

void WebView::showPage(std::uint64_t load, net::URLRequest request, const std::string& body,
                       const std::optional<std::string>& mimeType) {
    // The number is checked again because loadHTMLString reaches this method through a post.
    if (load != currentLoad_) return;
    setLoadInFlight(false);
    // about:blank gives the document no URL, so its relative references have nothing to resolve
    // against.
    const auto& url = request.url == kBlankPageURL ? std::string() : request.url;
    HTMLDocumentPtr document;
    if (isHTML(mimeType)) {
        auto parsed = HTMLDocument::parse(body, url);
        // On a parse failure the old page and its controls stay, though the load is no longer in
        // flight.
        if (parsed.error) {
            failLoad(parsed.error);
            return;
        }
        document = std::move(parsed.document);
    } else if (isText(*mimeType)) {
        document = HTMLDocument::makePlainText(body, url);
    } else {
        failLoad(makeError(kWebErrorDomain, kWebErrorUnsupportedContent,
                           {{kLocalizedDescriptionKey, "The page's content cannot be shown: " + *mimeType}}));
        return;
    }
    // The script context goes with the old page, so functions its scripts defined do not carry
    // over; the next evaluateScript makes a fresh context on the new document.
    scriptContext_.reset();
    removeControls();
    document_ = std::move(document);
    // The controls are rebuilt from the new document's blocks, so blocks_ and controlViews_
    // describe document_ again.
    makeControls();
    request_ = std::move(request);
    invalidateIntrinsicContentSize();
    notifyDelegate([](WebViewDelegate& delegate, WebView& view) { delegate.webViewDidFinishLoad(view); });
}

// Failures are always posted rather than called at once, so they reach the delegate in order after
// any earlier posted call.
void WebView::failLoad(ErrorPtr error) {
    notifyDelegate([error = std::move(error)](WebViewDelegate& delegate, WebView& view) {
        delegate.didFailLoadWithError(view, error);
    });
}

// The delegate is looked up when the post runs, so a delegate set or released in the meantime is
// the one that counts.
void WebView::notifyDelegate(std::function<void(WebViewDelegate&, WebView&)> call) {
    DispatchQueue::main()->async([weak = weakWebView(*this), call = std::move(call)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) call(*delegate, *self);
    });
}

ScriptContext& WebView::scriptContext() {
    // Before any page, scripts run against an empty parsed document. That document becomes
    // document_, but no controls are made for it.
    if (!document_) document_ = HTMLDocument::parse("", "").document;
    if (!scriptContext_) {
        ScriptContext::Callbacks callbacks;
        // What a script submits or follows is a navigation of its own, started once the script
        // has ended, with the request made from the page as the script left it.
        callbacks.submitForm = [weak = weakWebView(*this)](HTMLNode& form, const HTMLNode* submitter) {
            auto self = weak.lock();
            if (!self || !self->document_) return;
            // The request is built at once from the form's values as the script left them; a null
            // result means there is nothing to navigate.
            auto request = formSubmissionRequest(*self->document_, form, submitter);
            if (!request) return;
            DispatchQueue::main()->async([weak, request = std::move(*request)] {
                if (auto self = weak.lock()) self->navigate(request, WebViewNavigationType::FormSubmitted);
            });
        };
        callbacks.followLink = [weak = weakWebView(*this)](const std::string& url) {
            DispatchQueue::main()->async([weak, url] {
                net::URLRequest request;
                request.url = url;
                if (auto self = weak.lock()) self->navigate(std::move(request), WebViewNavigationType::LinkClicked);
            });
        };
        // The limits are read only here, so setScriptLimits takes effect with the next context,
        // made after the next page or on first use.
        scriptContext_ = std::make_unique<ScriptContext>(document_, std::move(callbacks), scriptLimits_);
    }
    return *scriptContext_;
}

void WebView::evaluateScript(std::string script, ScriptCompletion completion) {
    requireMainThread();
    // The script runs synchronously and only the completion is posted, so the page already shows
    // the script's changes when evaluateScript returns.
    auto result = scriptContext().evaluate(script);
    if (!completion) return;
    DispatchQueue::main()->async([completion = std::move(completion), result = std::move(result)]() mutable {
        completion(std::move(result.value), std::move(result.error));
    });
}

std::string WebView::pageText() const { return document_ ? document_->displayText() : std::string(); }

namespace {

// Lines wrap within the width less both insets, clamped at zero for views narrower than 16.
ui::TextLayout webViewTextLine(const std::string& text, double width) {
    ui::TextLayoutOptions options;
    options.font = ui::Font::systemFont(14);
    options.width = std::max(0.0, width - 2 * kTextInset);
    return ui::TextLayout::make(ui::AttributedString(text), options);
}

}  // namespace

// Text blocks take their wrapped height, fields 32+6 and buttons 36+6, plus 2 after each block.
// For example, a field followed by a button get tops 8 and 48.
std::vector<double> WebView::blockTops(double width) const {
    std::vector<double> tops;
    double y = kTextInset;
    for (const auto& block : blocks_) {
        tops.push_back(y);
        switch (block.kind) {
            case PageBlock::Kind::Text: y += webViewTextLine(block.text, width).size().height; break;
            case PageBlock::Kind::Field: y += kFieldHeight + kBlockGap; break;
            case PageBlock::Kind::Button: y += kButtonHeight + kBlockGap; break;
        }
        y += 2;
    }
    return tops;
}

void WebView::removeControls() {
    // The subscriptions go first, so text changes from views being removed no longer reach their
    // nodes.
    controlBindings_.clear();
    for (const auto& control : controlViews_) control->removeFromSuperview();
    controlViews_.clear();
    blocks_.clear();
}

void WebView::makeControls() {
    if (!document_) return;
    blocks_ = pageBlocks(*document_);
    // Handlers hold the document weakly and nodes by raw pointer, and they check that the document
    // is still alive before touching a node.
    std::weak_ptr<HTMLDocument> weakDocument = document_;
    for (const auto& block : blocks_) {
        if (block.kind == PageBlock::Kind::Text) continue;
        HTMLNode* node = block.node;
        std::shared_ptr<ui::View> control;
        if (block.kind == PageBlock::Kind::Field) {
            auto field = std::make_shared<ui::TextField>();
            field->setSecureTextEntry(node->inputType() == "password");
            field->setText(node->value().value_or(""));
            if (auto placeholder = node->attribute("placeholder")) field->setPlaceholder(*placeholder);
            // A tap on the box starts typing there, as in a browser.
            std::weak_ptr<ui::TextField> weakField = field;
            ui::addGestureRecognizer(*field, std::make_shared<ui::TapGestureRecognizer>([weakField](ui::GestureRecognizer& tap) {
                auto strong = weakField.lock();
                if (strong && tap.state() == ui::GestureRecognizer::kRecognized) strong->beginEditing();
            }));
            // What is typed is the control's value, as a form submission reads it.
            controlBindings_.push_back(field->textSignal().subscribe([weakDocument, node](const std::string& text) {
                if (weakDocument.lock()) node->setValue(text);
            }));
            control = field;
        } else {
            auto button = std::make_shared<ui::Button>();
            button->setTitle(block.text);
            button->setTitleColor(ui::Color::black());
            button->setBackgroundColor(ui::Color::white(0.93));
            ui::addControlAction(*button, ui::ControlEvent::kTouchUpInside, [weak = weakWebView(*this), weakDocument, node](ui::Control&) {
                auto self = weak.lock();
                auto document = weakDocument.lock();
                // A tap does nothing once its page is no longer the one shown, even if that
                // document is still alive.
                if (!self || !document || document != self->document_) return;
                auto* form = node->enclosingForm();
                if (!form || node->isDisabled()) return;
                // The button is passed as the submitter only when it is a submit button; other
                // buttons submit their form without one.
                if (auto request = formSubmissionRequest(*document, *form, isSubmitButton(*node) ? node : nullptr)) {
                    self->navigate(*request, WebViewNavigationType::FormSubmitted);
                }
            });
            control = button;
        }
        control->layer().setBorderWidth(1);
        control->layer().setBorderColor(ui::Color::white(0.6));
        control->layer().setCornerRadius(4);
        addSubview(control);
        controlViews_.push_back(control);
    }
    setNeedsLayout();
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().size.width;
    auto tops = blockTops(width);
    std::size_t control = 0;
    // Controls were made in block order with text blocks skipped, so the running counter pairs
    // each non-text block with its view.
    for (std::size_t index = 0; index < blocks_.size() && control < controlViews_.size(); ++index) {
        const auto& block = blocks_[index];
        if (block.kind == PageBlock::Kind::Text) continue;
        auto& view = *controlViews_[control++];
        if (block.kind == PageBlock::Kind::Field) {
            view.setFrame({{kTextInset, tops[index]}, {std::max(0.0, width - 2 * kTextInset), kFieldHeight}});
            // A value a script set shows in its box, unless the viewer is typing there.
            if (auto* field = dynamic_cast<ui::TextField*>(&view); field && !field->isFirstResponder()) {
                auto value = block.node->value().value_or("");
                if (field->text() != value) field->setText(value);
            }
        } else {
            // Buttons are at most 160 wide, narrower only when the view leaves less than that
            // between the insets.
            view.setFrame({{kTextInset, tops[index]}, {std::min(kButtonWidth, std::max(0.0, width - 2 * kTextInset)), kButtonHeight}});
        }
    }
}

void WebView::drawContent(ui::GraphicsContext& context) const {
    const double width = bounds().size.width;
    auto tops = blockTops(width);
    for (std::size_t index = 0; index < blocks_.size(); ++index) {
        if (blocks_[index].kind != PageBlock::Kind::Text) continue;
        context.drawText(webViewTextLine(blocks_[index].text, width), {kTextInset, tops[index]});
    }
}

void WebView::describeFields(std::vector<std::string>& fields) const {
    if (request_) fields.push_back(fmt::format("url=\"{}\"", request_->url));
    auto text = pageText();
    // Text longer than 80 characters is cut to 77 and given "...", so the field never exceeds 80.
    if (text.size() > 80) {
        text.resize(77);
        text += "...";
    }
    fields.push_back(fmt::format("text=\"{}\"", text));
}

}  // namespace platform::web
