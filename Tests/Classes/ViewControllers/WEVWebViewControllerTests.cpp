// The web page screen against the stand-in: the service page of a "response" entry shown with the
// web stylesheet before every "</head>", any other entry's page loaded by the web view itself, a
// new load and page view at every return, a bare bar with the entry's title, page scripts that
// never run, and navigation kept to the service's own hosts.

#include <gtest/gtest.h>

#include "Classes/ViewControllers/WEVWebViewController.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::RecordingOpener;
using testing::ShellHarness;
using testing::StandInFixture;
namespace web = platform::web;

// An entry with the web view type; its data type decides whether the screen fetches the page
// itself ("response") or lets the web view load the URL.
std::shared_ptr<WEVNavigationMenuItem> webEntry(const char* title, const char* dataType, const std::string& url) {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string(title));
    entry->setViewType(std::string("web"));
    entry->setDataType(std::string(dataType));
    entry->setUrl(platform::URL::fromString(url));
    return entry;
}

// The stylesheet, wrapped in a style element, goes just before each "</head>": the second case has
// two and gets two, while a page without one and an empty page come back unchanged.
TEST(WEVWebViewControllerPage, TheStylesheetGoesBeforeEveryHeadEnd) {
    struct Case {
        const char* html;
        const char* page;
    } cases[] = {
        {"<html><head><title>T</title></head><body>B</body></html>",
         "<html><head><title>T</title><style>S</style></head><body>B</body></html>"},
        {"<head></head><p>x</p></head>", "<head><style>S</style></head><p>x</p><style>S</style></head>"},
        {"<html><body>no head end</body></html>", "<html><body>no head end</body></html>"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WEVWebViewController::pageWithStylesheet(c.html, "S"), c.page) << c.html;
    // The stylesheet comes from a resource; finding "body" in it shows the resource was read.
    EXPECT_NE(WEVWebViewController::webStylesheet().find("body"), std::string::npos) << "the resource is read";
}

class WEVWebViewControllerTest : public ::testing::Test {
protected:
    // Selecting the entry through the root pushes the screen; if the top screen has another type,
    // the failure message names its class.
    std::shared_ptr<WEVWebViewController> open(const ItemPtr& entry) {
        shell.root->itemSelected(entry, nullptr);
        shell.settle();
        screen = std::dynamic_pointer_cast<WEVWebViewController>(shell.root->topViewController());
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        settle();
        return screen;
    }
    // Settles the shell and waits for the web view's page, which comes through a client of its own.
    void settle() {
        shell.settle();
        // Nothing to wait for when no web screen or web view appeared.
        if (!screen || !screen->webView()) return;
        // The web view loads through its own client, so shell settling alone does not finish it;
        // this waits up to 20, then settles again for whatever the finished load started.
        ASSERT_TRUE(platform::RunLoop::main().runUntil([this] { return !screen->webView()->isLoading(); }, 20));
        shell.settle();
    }
    // Pushes a plain screen over the web screen and pops it without animation, so the web screen
    // appears a second time.
    void leaveAndComeBack() {
        shell.root->pushViewController(std::make_shared<WEVViewController>());
        settle();
        shell.root->popViewController(platform::ui::Animated::No);
        settle();
    }
    // Counts tracked analytics states whose name ends with the page's name, one per page view.
    std::size_t pageViewsOf(const std::string& page) {
        std::size_t count = 0;
        for (const auto& state : platform::analytics::AnalyticsTracker::shared().trackedStates()) {
            if (state.state.ends_with(page)) ++count;
        }
        return count;
    }

    ShellHarness shell;
    std::shared_ptr<WEVWebViewController> screen;
};

TEST_F(WEVWebViewControllerTest, AServicePageIsShownWithTheStylesheetAndWithoutItsScripts) {
    open(webEntry("Terms of Use", "response", StandInFixture::urlFor("/web/terms")));
    ASSERT_NE(screen, nullptr);
    const auto& document = screen->webView()->document();
    ASSERT_NE(document, nullptr);
    auto styles = document->elementsByTagName("style");
    // Exactly one style element: the inserted stylesheet.
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles.front()->textContent(), WEVWebViewController::webStylesheet());
    EXPECT_NE(screen->webView()->pageText().find("Programmes are for personal viewing only"), std::string::npos);
    // Text that a page script would write is missing, so the page's scripts did not run.
    EXPECT_EQ(screen->webView()->pageText().find("replaced by a page script"), std::string::npos);
    // The fetched HTML is shown with about:blank as its address.
    EXPECT_EQ(screen->webView()->request()->url, "about:blank") << "shown without a base URL";

    EXPECT_EQ(screen->title(), "Terms of Use");
    // The bar carries only the title, with no right buttons.
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
}

TEST_F(WEVWebViewControllerTest, AnyOtherEntryIsLoadedByTheWebViewAndAgainOnEveryReturn) {
    const std::string about = StandInFixture::urlFor("/web/about.html");
    open(webEntry("About", "page", about));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->webView()->request()->url, about);
    EXPECT_NE(screen->webView()->pageText().find("About NQV QX"), std::string::npos);
    // A single request to the page, from the web view's own load.
    EXPECT_EQ(StandInFixture::requestsFor("/web/about.html"), 1u);
    EXPECT_EQ(pageViewsOf("About"), 1u);

    // Away and back: a new load and a second page view.
    leaveAndComeBack();
    EXPECT_EQ(StandInFixture::requestsFor("/web/about.html"), 2u);
    EXPECT_EQ(pageViewsOf("About"), 2u);
}

TEST_F(WEVWebViewControllerTest, AServicePageIsFetchedAgainOnEveryReturn) {
    open(webEntry("Terms of Use", "response", StandInFixture::urlFor("/web/terms")));
    ASSERT_NE(screen, nullptr);
    leaveAndComeBack();
    EXPECT_EQ(StandInFixture::requestsFor("/web/terms"), 2u);
    EXPECT_EQ(pageViewsOf("Terms of Use"), 2u);
}

TEST_F(WEVWebViewControllerTest, OnlyTheServicesHostsLoadInsideOtherWebAddressesOpenOutside) {
    auto opener = std::make_shared<RecordingOpener>();
    platform::ui::Application::shared().setURLOpener(opener);
    open(webEntry("About", "page", StandInFixture::urlFor("/web/about.html")));
    ASSERT_NE(screen, nullptr);
    auto standIn = platform::URL::parse(StandInFixture::urlFor("/"));
    // The fixture's port is needed to build an address on the next port.
    ASSERT_TRUE(standIn && standIn->port());
    // The same loopback host on the next port counts as outside the service.
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(*standIn->port() + 1) + "/web/help.html";

    struct Case {
        std::string url;
        bool loadsInside;
        bool opensOutside;
    } cases[] = {
        {StandInFixture::urlFor("/web/help.html"), true, false},
        {"https://www.nqv.example/", false, true},
        {otherPort, false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case so only that case's opened addresses count.
        opener->opened.clear();
        platform::net::URLRequest request;
        request.url = c.url;
        // Service hosts load inside; other web addresses are refused inside and passed to the
        // opener; file and javascript addresses are refused and not opened.
        EXPECT_EQ(screen->shouldStartLoadWithRequest(*screen->webView(), request, web::WebViewNavigationType::LinkClicked),
                  c.loadsInside);
        EXPECT_EQ(opener->opened.size(), c.opensOutside ? 1u : 0u);
    }
}

TEST_F(WEVWebViewControllerTest, AClickedLinkOutsideTheServiceLeavesThePageInPlace) {
    auto opener = std::make_shared<RecordingOpener>();
    platform::ui::Application::shared().setURLOpener(opener);
    const std::string about = StandInFixture::urlFor("/web/about.html");
    open(webEntry("About", "page", about));
    ASSERT_NE(screen, nullptr);
    std::optional<std::string> result;
    // The script clicks the page's last link, the external one; its address goes to the opener
    // while the page keeps its address.
    screen->webView()->evaluateScript(
        "var links = document.getElementsByTagName('a'); links[links.length - 1].click(); 'clicked'",
        [&](std::string value, platform::ErrorPtr) { result = value; });
    settle();
    EXPECT_EQ(opener->opened, std::vector<std::string>{"https://www.nqv.example/"});
    EXPECT_EQ(screen->webView()->request()->url, about);

    // A link inside the service loads in place.
    screen->webView()->evaluateScript("document.getElementsByTagName('a')[0].click(); 'clicked'",
                                      [&](std::string value, platform::ErrorPtr) { result = value; });
    settle();
    EXPECT_EQ(screen->webView()->request()->url, StandInFixture::urlFor("/web/help.html"));
}

}  // namespace
}  // namespace nqv
