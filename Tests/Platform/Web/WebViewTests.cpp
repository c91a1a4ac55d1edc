// The web view against the stand-in on loopback: pages with forms load; scripts the caller asks
// for read the page, fill and submit its form (the stand-in records what was posted, cookies
// included) and follow links; the page's own scripts never run; a newer load cancels the older
// one with −999; an https page with an untrusted certificate fails; hostile pages and scripts
// end in errors. Network replies are real, so the tests run the main loop until events arrive.

#include "Platform/Web/WebView.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/URLError.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Renderer.hpp"
#include "Platform/UIKit/TextField.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/Web/PageBlocks.hpp"
#include "Tests/Platform/Web/UntrustedTLSServer.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace platform::web {
namespace {

using nqv::standin::CannedReply;
using nqv::standin::StandInServer;

// Maps the two navigation types the tests check to words; any other type reads 'other'.
const char* typeName(WebViewNavigationType type) {
    switch (type) {
    case WebViewNavigationType::LinkClicked: return "link";
    case WebViewNavigationType::FormSubmitted: return "form";
    default: return "other";
    }
}

// Records every delegate call as a line; may refuse paths and read the page before a form goes.
class RecordingDelegate : public WebViewDelegate {
public:
    // Logs method, path and type for every request. On a form submission it also reads the user
    // name field through a script, so it sees the page being submitted. Only the path in
    // refusedPath is refused, and it is empty unless a test sets it.
    bool shouldStartLoadWithRequest(WebView& view, const net::URLRequest& request, WebViewNavigationType type) override {
        // A URL that does not parse is logged whole.
        auto path = URL::parse(request.url) ? URL::parse(request.url)->path() : request.url;
        events.push_back(fmt::format("should {} {} {}", request.httpMethod, path, typeName(type)));
        if (type == WebViewNavigationType::FormSubmitted) {
            view.evaluateScript("document.f.j_username.value", [this](std::string value, ErrorPtr) {
                userNameAtSubmission = value;
            });
        }
        return path != refusedPath;
    }
    void webViewDidStartLoad(WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(WebView&) override { events.push_back("finish"); }
    void didFailLoadWithError(WebView&, const ErrorPtr& error) override {
        events.push_back(fmt::format("fail {}", error->code));
        errors.push_back(error);
    }

    std::vector<std::string> events;
    std::vector<ErrorPtr> errors;
    std::string refusedPath;
    std::optional<std::string> userNameAtSubmission;
};

class WebViewTest : public ::testing::Test {
protected:
    // One server serves the whole suite: created here, deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        server_ = new StandInServer();
        ASSERT_TRUE(server_->start());
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    // Replies set and requests recorded by earlier tests are cleared. Each test gets a fresh
    // in-memory jar that accepts every cookie, and a new web view whose session uses that jar.
    void SetUp() override {
        server_->clearRoutes();
        server_->clearRequests();
        jar = net::CookieJar::makeInMemory();
        jar->setCookieAcceptPolicy(net::CookieAcceptPolicy::Always);
        webView = std::make_shared<WebView>(ui::Rect(0, 0, 320, 480));
        webView->setSession(net::URLSession::sessionWithConfiguration({jar, nullptr, {}}));
        webView->setDelegate(delegate);
    }

    // Releases any request a test left stalled, so none stays held after the test.
    void TearDown() override { server_->releaseStalledRequests(); }

    void load(const std::string& path) {
        net::URLRequest request;
        request.url = server_->urlFor(path);
        webView->loadRequest(request);
    }

    // Runs the main loop until the delegate has seen `count` events in all.
    bool waitForEvents(std::size_t count) {
        // The second argument bounds the wait; false means the count was not reached in time.
        return RunLoop::main().runUntil([&] { return delegate->events.size() >= count; }, 20);
    }

    struct Evaluated {
        std::string value;
        ErrorPtr error;
    };
    Evaluated evaluate(const std::string& script) {
        // The completion writes through a shared_ptr copy, so a call arriving after this returns
        // still has live storage. With no completion in time, the value reads '<no completion>'.
        auto result = std::make_shared<std::optional<Evaluated>>();
        webView->evaluateScript(script, [result](std::string value, ErrorPtr error) {
            *result = Evaluated{std::move(value), std::move(error)};
        });
        RunLoop::main().runUntil([&] { return result->has_value(); }, 5);
        return result->value_or(Evaluated{"<no completion>", nullptr});
    }

    std::vector<nqv::standin::RecordedRequest> requestsFor(const std::string& path) const {
        auto all = server_->requests();
        std::erase_if(all, [&](const auto& request) { return request.path != path; });
        return all;
    }

    static std::string document(const std::string& path) {
        // Reads the file the server would send for a GET of path and rewrites it with the server's
        // own address, so a test can serve the same page under a canned reply with extra headers.
        std::ifstream file(*server_->documentForRequest("GET", path));
        std::stringstream contents;
        contents << file.rdbuf();
        return server_->withOwnAddress(contents.str());
    }

    static inline StandInServer* server_ = nullptr;
    net::CookieJarPtr jar;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<WebView> webView;
};

TEST_F(WebViewTest, APageWithAFormLoads) {
    load("/web/form.html");
    // The three events are the request check, start and finish.
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should GET /web/form.html other", "start", "finish"}));
    EXPECT_FALSE(webView->isLoading());
    ASSERT_NE(webView->document(), nullptr);
    EXPECT_EQ(webView->document()->title(), "Sign in");
    auto forms = webView->document()->forms();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->attribute("name"), "f");
    EXPECT_EQ(webView->request()->url, server_->urlFor("/web/form.html"));
    EXPECT_NE(webView->pageText().find("Sign in to your provider"), std::string::npos);
    EXPECT_EQ(webView->pageText().find("Sign in\n"), std::string::npos) << "the head's title is not page text";
}

TEST_F(WebViewTest, ScriptsReadTheTextFillAndSubmitTheFormWithTheJarsCookies) {
    // The page is served again with a Set-Cookie header, and the jar is seeded with a second
    // cookie for the server's origin; the POST must carry both.
    server_->setReply("GET", "/web/form.html",
                      CannedReply{200, "text/html", document("/web/form.html"), {"webSession=abc123; Path=/"}, {}});
    jar->setCookie(net::HTTPCookie::cookieWithProperties(
        {{"Name", "qxst"}, {"Value", "ProviderOne"}, {"Path", "/"}, {"OriginURL", server_->urlFor("/")}}));
    load("/web/form.html");
    ASSERT_TRUE(waitForEvents(3));

    auto text = evaluate("document.documentElement.textContent");
    EXPECT_EQ(text.error, nullptr);
    EXPECT_NE(text.value.find("Enter the account name and password"), std::string::npos);

    // Functions a script defines stay for the next script on the same page.
    EXPECT_EQ(evaluate("function setNQVName(theValue) {document.f.j_username.value = theValue;}"
                       "function setNQVPass(theValue) {document.f.j_password.value = theValue;}").error,
              nullptr);
    EXPECT_EQ(evaluate("setNQVName('viewer@example.com')").error, nullptr);
    EXPECT_EQ(evaluate("setNQVPass('s3cret &x=1')").error, nullptr);
    // An assignment evaluates to the assigned value, so changing the type returns 'email'.
    EXPECT_EQ(evaluate("document.f.j_username.type=\"email\";").value, "email");
    EXPECT_EQ(evaluate("document.getElementsByName('remember')[0].click(); document.f.remember.checked").value, "true");
    EXPECT_EQ(evaluate("document.f.j_username.value").value, "viewer@example.com");
    EXPECT_EQ(evaluate("document.f.submit()").value, "");
    // Submitting adds three events: the form check, then start and finish of the welcome page.
    ASSERT_TRUE(waitForEvents(6));

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should GET /web/form.html other", "start", "finish",
                                                          "should POST /web/welcome.html form", "start", "finish"}));
    EXPECT_EQ(delegate->userNameAtSubmission, "viewer@example.com") << "the delegate reads the page being submitted";
    auto posted = requestsFor("/web/welcome.html");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].method, "POST");
    EXPECT_EQ(posted[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // The body keeps form order and encodes @ as %40, a space as +, & as %26 and = as %3D, so the
    // password's own '&x=1' cannot split off as a separate field.
    EXPECT_EQ(posted[0].body, "csrf=token-1&j_username=viewer%40example.com&j_password=s3cret+%26x%3D1&remember=yes");
    auto cookies = posted[0].header("Cookie");
    EXPECT_NE(cookies.find("webSession=abc123"), std::string::npos) << cookies;
    EXPECT_NE(cookies.find("qxst=ProviderOne"), std::string::npos) << cookies;
    EXPECT_NE(webView->pageText().find("You are signed in."), std::string::npos);
    EXPECT_EQ(evaluate("document.title").value, "Welcome");
    EXPECT_EQ(evaluate("typeof setNQVName").value, "undefined") << "a new page starts with a fresh script context";
}

TEST_F(WebViewTest, LinksClickedByAScriptAskTheDelegateWhichMayRefuse) {
    load("/web/form.html");
    ASSERT_TRUE(waitForEvents(3));
    // Refusing the help path stops the load at the check. There are four events, the idle run
    // shows nothing follows, and the server never sees the request.
    delegate->refusedPath = "/web/help.html";
    evaluate("document.getElementById('help').click()");
    ASSERT_TRUE(waitForEvents(4));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(delegate->events.back(), "should GET /web/help.html link");
    EXPECT_TRUE(requestsFor("/web/help.html").empty());

    delegate->refusedPath.clear();
    // With the refusal cleared, the same link loads: a check, start and finish after the first
    // four events.
    evaluate("document.querySelector('p > a#help').click()");
    ASSERT_TRUE(waitForEvents(7));
    EXPECT_EQ(std::vector<std::string>(delegate->events.begin() + 4, delegate->events.end()),
              (std::vector<std::string>{"should GET /web/help.html link", "start", "finish"}));
    EXPECT_EQ(webView->document()->title(), "Help");
}

TEST_F(WebViewTest, ThePagesOwnScriptsNeverRun) {
    load("/web/script.html");
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(delegate->events.back(), "finish");
    EXPECT_EQ(evaluate("typeof pageScriptRan").value, "undefined");
    EXPECT_EQ(evaluate("document.title").value, "Scripted page");
    EXPECT_EQ(evaluate("document.getElementById('status').getAttribute('data-ran')").value, "");
    EXPECT_EQ(webView->pageText(), "The page's script did not run.");
    RunLoop::main().runUntilIdle();
    // Three events and a single request to the server show that the page's scripts neither ran,
    // navigated nor fetched anything.
    EXPECT_EQ(delegate->events.size(), 3u) << "no navigation of the page's own";
    EXPECT_EQ(server_->requestCount(), 1u) << "nothing else was fetched, images included";
}

TEST_F(WebViewTest, ANewerLoadCancelsTheOlderOneWhichFailsWithCancelled) {
    // The stalled route keeps the first load open, and waiting until the server holds it makes the
    // second load overlap it. The older load then fails with -999, between the newer load's check
    // and its start.
    server_->stallRoute("GET", "/web/help.html");
    load("/web/help.html");
    ASSERT_TRUE(RunLoop::main().runUntil([] { return server_->stalledRequestCount() == 1; }, 20));
    EXPECT_TRUE(webView->isLoading());
    load("/web/form.html");
    ASSERT_TRUE(waitForEvents(6));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should GET /web/help.html other", "start",
                                                          "should GET /web/form.html other", "fail -999", "start",
                                                          "finish"}));
    EXPECT_EQ(delegate->errors[0]->domain, net::kURLErrorDomain);
    EXPECT_EQ(webView->document()->title(), "Sign in");

    // Stopping a load fails it the same way; the page shown stays.
    server_->releaseStalledRequests();
    server_->stallRoute("GET", "/web/help.html");
    load("/web/help.html");
    // Stopping at once adds a check, a start and a fail -999, and the Sign in page stays shown.
    webView->stopLoading();
    ASSERT_TRUE(waitForEvents(9));
    EXPECT_EQ(delegate->events.back(), "fail -999");
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->document()->title(), "Sign in");
}

TEST_F(WebViewTest, AnHTTPSPageWithAnUntrustedCertificateFails) {
    // The certificate is self-signed, so the handshake fails before any request reaches the
    // server: zero requests and no document.
    testing::UntrustedTLSServer tls;
    ASSERT_TRUE(tls.isRunning());
    net::URLRequest request;
    request.url = fmt::format("https://127.0.0.1:{}/login", tls.port());
    webView->loadRequest(request);
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(delegate->events.back(), fmt::format("fail {}", static_cast<long>(net::kURLErrorServerCertificateUntrusted)));
    EXPECT_EQ(delegate->errors.back()->domain, net::kURLErrorDomain);
    EXPECT_EQ(tls.requestCount(), 0);
    EXPECT_EQ(webView->document(), nullptr);
}

TEST_F(WebViewTest, OnlyWebPagesLoad) {
    // Every error recorded must be unsupported-URL, so none of them is a cancellation by the
    // following load, and nothing is shown.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "not a url"}) {
        net::URLRequest request;
        request.url = url;
        webView->loadRequest(request);
    }
    ASSERT_TRUE(waitForEvents(9));
    for (const auto& error : delegate->errors) EXPECT_EQ(error->code, net::kURLErrorUnsupportedURL);
    EXPECT_EQ(webView->document(), nullptr);
}

TEST_F(WebViewTest, TextRepliesShowAsText) {
    // A JSON reply shows as its raw text. An image reply then ends in kWebErrorUnsupportedContent
    // after three more events.
    server_->setReply("GET", "/web/result", CannedReply{200, "application/json", R"({"clientLoginRequest":{"loginStatus":"success"}})", {}, {}});
    load("/web/result");
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_EQ(evaluate("document.documentElement.textContent").value, R"({"clientLoginRequest":{"loginStatus":"success"}})");

    server_->setReply("GET", "/web/image", CannedReply{200, "image/png", "\x89PNG", {}, {}});
    load("/web/image");
    ASSERT_TRUE(waitForEvents(6));
    EXPECT_EQ(delegate->errors.back()->code, kWebErrorUnsupportedContent);
}

TEST_F(WebViewTest, TheRendererDrawsThePagesText) {
    // Counts pixels whose first byte is under 100, stepping four bytes per pixel. A blank view has
    // none; the drawn text must give more than 50.
    auto darkPixels = [&] {
        auto image = ui::renderImage(*webView, 1);
        int dark = 0;
        for (std::size_t i = 0; i + 3 < image->pixels().size(); i += 4) dark += image->pixels()[i] < 100;
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);
    webView->loadHTMLString("<p>Some words of the page</p>", "http://127.0.0.1/");
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_GT(darkPixels(), 50);
}

TEST_F(WebViewTest, AFormShowsItsControlsWhichTheViewerFillsAndSubmits) {
    load("/web/form.html");
    ASSERT_TRUE(waitForEvents(3));
    std::vector<std::string> lines;
    for (const auto& block : pageBlocks(*webView->document())) {
        // Indexed by the block kind's value, in the order text, field, button.
        const char* kinds[] = {"text", "field", "button"};
        lines.push_back(std::string(kinds[static_cast<int>(block.kind)]) + ":" + block.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"text:Sign in to your provider",
                                               "text:Enter the account name and password of your television provider.",
                                               "text:User name", "field:", "text:Password", "field:", "text:Remember me",
                                               "button:Sign In", "text:Trouble signing in?"}));
    webView->layoutIfNeeded();
    // The form becomes three native controls, stacked top to bottom: a name field, a secure
    // password field and the button.
    const auto& controls = webView->controlViews();
    ASSERT_EQ(controls.size(), 3u);
    auto name = std::dynamic_pointer_cast<ui::TextField>(controls[0]);
    auto password = std::dynamic_pointer_cast<ui::TextField>(controls[1]);
    auto button = std::dynamic_pointer_cast<ui::Button>(controls[2]);
    ASSERT_TRUE(name && password && button);
    EXPECT_FALSE(name->isSecureTextEntry());
    EXPECT_TRUE(password->isSecureTextEntry());
    EXPECT_LT(name->frame().origin.y, password->frame().origin.y);
    EXPECT_LT(password->frame().origin.y, button->frame().origin.y);

    // Text typed into the fields and a tap on the button post the form, with the button's name and
    // value as the submitter. The welcome page has no form, so the controls are dropped.
    name->setText("typed viewer");
    password->setText("typed pw");
    ui::TouchInput::tap(*button);
    ASSERT_TRUE(waitForEvents(6));
    auto posted = requestsFor("/web/welcome.html");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, "csrf=token-1&j_username=typed+viewer&j_password=typed+pw&action=Sign+In");
    EXPECT_TRUE(webView->controlViews().empty()) << "the next page has no form";
}

}  // namespace
}  // namespace platform::web
