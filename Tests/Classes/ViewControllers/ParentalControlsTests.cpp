// The parental-controls screen through the router, against the stand-in: the form filled from the
// refreshed profile, each row saved once it stayed unchanged for a second (the first change too),
// saves applied in order, only "OK" counting as saved, and "Change PIN".

#include <gtest/gtest.h>

#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/ViewControllers/ParentalControlsViewController.hpp"
#include "Classes/ViewControllers/PasscodeViewController.hpp"
#include "Platform/UIKit/Form/FormBaseCell.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
namespace ui = platform::ui;

// Each test gets a fresh ShellHarness with a signed-in viewer whose remembered PIN is 1234.
// Because of that, saves can carry masterPin and the pad opens in its update state.
class ParentalControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The PIN is set on the session's current user, so the sign-in has to come first.
        testing::signInWithStoredToken(*shell.context);
        // Proved on the PIN pad earlier in the run.
        shell.context->session()->currentUser()->setParentalControlsPIN(1234);
    }

    // Opens the screen the way a menu choice does: an item with viewType "parentalControls" goes
    // to itemSelected, and settle lets the screen and its refreshed profile come in. The result is
    // null if another screen is on top, and the failure then prints that screen's class.
    // layoutVisibleRows creates the form's cells so tests can reach them by key.
    std::shared_ptr<ParentalControlsViewController> open() {
        auto item = std::make_shared<WEVNavigationMenuItem>();
        item->setTitle(std::string("Parental Controls"));
        item->setViewType(std::string("parentalControls"));
        shell.root->itemSelected(item, nullptr);
        shell.settle();
        auto screen = std::dynamic_pointer_cast<ParentalControlsViewController>(shell.root->topViewController());
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        if (screen) screen->tableView()->layoutVisibleRows();
        return screen;
    }
    // Runs what is due now and waits for the replies, without moving the clock.
    static void waitForReplies() {
        auto& loop = platform::RunLoop::main();
        loop.runUntilIdle();
        // The assertion fails if requests are still out when the limit of 20 passes. The second
        // runUntilIdle runs whatever the replies queued.
        ASSERT_TRUE(loop.runUntil([] { return NQVNetworking::requestsInFlight() == 0; }, 20));
        loop.runUntilIdle();
    }
    // Moves the run loop's clock, which fires any one-second save wait that has run out, then
    // waits for the requests sent. Example: a change at 0, then advance(0.999), sends nothing; a
    // further advance(0.002) crosses 1.0 and sends.
    static void advance(double seconds) {
        platform::RunLoop::main().advance(seconds);
        waitForReplies();
    }
    // Bodies come in the order the requests were recorded, so the count tells how many saves went
    // out and the index tells which came first.
    static std::vector<std::string> saves() {
        std::vector<std::string> bodies;
        for (const auto& request : testing::StandInFixture::requestsEndingWith("/profile/parentalcontrols")) bodies.push_back(request.body);
        return bodies;
    }
    // Looks for the exact element, e.g. carries(b, "masterPin", "1234") searches b for
    // "<masterPin>1234</masterPin>".
    static bool carries(const std::string& body, const std::string& key, const std::string& code) {
        return body.find("<" + key + ">" + code + "</" + key + ">") != std::string::npos;
    }
    standin::SessionServices& standIn() { return testing::StandInFixture::server().sessionServices(); }
    // One string holds both title and message, so a single comparison checks both; "(no alert)"
    // keeps failure output readable.
    static std::string alertText() {
        auto alert = ui::AlertCenter::shared().visibleAlert();
        return alert ? alert->title() + " / " + alert->message() : std::string("(no alert)");
    }
    // The option's position in the configured list, as the form keeps it.
    static long positionOf(const ParentalControlList& list, const std::string& code) {
        // A linear search by code, with the index cast to long to match what the rating rows are
        // set with. An unknown code fails the test and returns -1.
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (list[index]->code() == code) return static_cast<long>(index);
        }
        ADD_FAILURE() << code;
        return -1;
    }

    ShellHarness shell;
};

// Checks the three headers, the four rating rows turning the profile's codes into full labels, and
// the Change PIN row. Five seconds after opening no save has gone out, so filling the form is not
// taken as a change.
TEST_F(ParentalControlsTest, TheFormShowsTheProfilesLimitsInThreeSectionsAndOpeningSavesNothing) {
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), "Parental Controls");
    // No bar buttons: rows save themselves, so there is no save button.
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
    const auto& sections = screen->formController()->sections();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].header, std::optional<std::string>("For All Sub-Accounts"));
    EXPECT_EQ(sections[1].header, std::optional<std::string>("For Your Primary Account"));
    // The third header is present but empty, and comparing optionals tells that apart from no
    // header.
    EXPECT_EQ(sections[2].header, std::optional<std::string>(""));
    // The stand-in's profile: sub-accounts TVPG and PG, primary TV14 and PG13.
    struct Row {
        const char* key;
        const char* title;
        const char* shown;
    };
    for (const auto& row : {Row{"subAccountTVRating", "TV", "TV-PG - Parental Guidance Suggested"},
                            Row{"subAccountTheatricalRating", "Movies", "PG - Parental Guidance Suggested"},
                            Row{"mainAccountTVRating", "TV", "TV-14 - Parents Strongly Cautioned"},
                            Row{"mainAccountTheatricalRating", "Movies", "PG-13 - Parents Strongly Cautioned"}}) {
        SCOPED_TRACE(row.key);
        // Finds the row by key; displayValue turns the stored value, a list position, into the
        // option's full label.
        auto field = screen->formController()->fieldForIndexPath(*screen->formController()->indexPathForKey(row.key));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->displayTitle(), row.title);
        EXPECT_EQ(field->displayValue(screen->formController()->valueForField(*field)), row.shown);
    }
    EXPECT_EQ(sections[2].fields.at(0).displayTitle(), "Change PIN");
    // Five seconds is well past any one-second wait, so a save caused by opening would already be
    // recorded.
    advance(5);
    EXPECT_TRUE(saves().empty());
}

TEST_F(ParentalControlsTest, ARowIsSavedOnceItStayedUnchangedForASecondAndTheFirstChangeCounts) {
    auto screen = open();
    ASSERT_TRUE(screen);
    auto& form = *screen->viewModel()->form();
    // Within the first second after opening: saved all the same.
    form.mainAccountTVRating.set(positionOf(form.tvOptions(), "TVY7"));
    // The second change at 0.5 restarts this row's wait, so its save falls due at 1.5.
    advance(0.5);
    form.mainAccountTVRating.set(positionOf(form.tvOptions(), "TVG"));
    // The clock is at 1.499, still within a second of the last change.
    advance(0.999);
    EXPECT_TRUE(saves().empty());
    // The clock is at 1.501, so the wait has run out and one save goes out with the latest value,
    // TVG.
    advance(0.002);
    ASSERT_EQ(saves().size(), 1u) << "two changes of one row within a second: one save";
    using Entry = std::pair<const char*, const char*>;
    // The save carries the whole profile. The main-account TV row goes out as masterTVRating, the
    // other three limits keep their loaded values, and masterPin carries the remembered 1234.
    for (auto [key, code] : {Entry{"masterTVRating", "TVG"}, Entry{"masterTHEARating", "PG13"},
                             Entry{"defaultSubAccountTVRating", "TVPG"}, Entry{"defaultSubAccountTHEARating", "PG"},
                             Entry{"masterPin", "1234"}}) {
        EXPECT_TRUE(carries(saves()[0], key, code)) << key << " in " << saves()[0];
    }
    // The service now holds TVG for U1, so the save was applied and not only sent.
    EXPECT_EQ(standIn().parentalLevelsFor("U1").value_or(nlohmann::json())["masterTVRating"], "TVG");

    // Choosing what is already chosen sends nothing.
    form.mainAccountTVRating.set(positionOf(form.tvOptions(), "TVG"));
    // Two seconds covers the one-second wait; the count staying at 1 shows that re-choosing the
    // current value starts no save.
    advance(2);
    EXPECT_EQ(saves().size(), 1u);
}

TEST_F(ParentalControlsTest, SavesOfTwoRowsGoOutOneAfterTheOtherAndTheLastCarriesBoth) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Lets any wait from opening run out first, so only the two changes below are in play.
    advance(2);
    auto& form = *screen->viewModel()->form();
    // Holds every save on this route unanswered, so the test can see whether the second save
    // waits.
    testing::StandInFixture::server().stallRoute("POST", "/qx/NQV/profile/parentalcontrols");
    form.mainAccountTVRating.set(positionOf(form.tvOptions(), "TVY"));
    // Both rows change at the same moment, so both waits fall due within the 1.5 seconds.
    form.mainAccountTheatricalRating.set(positionOf(form.movieOptions(), "G"));
    platform::RunLoop::main().advance(1.5);
    platform::RunLoop::main().runUntilIdle();
    // Exactly one request is held: the second save has not been sent while the first awaits its
    // reply.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([] { return testing::StandInFixture::server().stalledRequestCount() == 1; }, 20));
    // The screen shows busy while a save is out; it is off again once both replies are in (checked
    // below).
    EXPECT_TRUE(screen->viewModel()->showBusy().value());
    EXPECT_EQ(saves().size(), 1u) << "the second save waits for the first reply";
    testing::StandInFixture::server().clearRoute("POST", "/qx/NQV/profile/parentalcontrols");
    // The stall is cleared before the release, so the held save finishes and the queued one goes
    // out without being held.
    testing::StandInFixture::server().releaseStalledRequests();
    waitForReplies();
    // A second wait covers the save that the first reply lets go out.
    waitForReplies();
    ASSERT_EQ(saves().size(), 2u);
    // The second body holds both new values, because each save carries the whole form.
    EXPECT_TRUE(carries(saves()[1], "masterTVRating", "TVY"));
    EXPECT_TRUE(carries(saves()[1], "masterTHEARating", "G"));
    EXPECT_FALSE(screen->viewModel()->showBusy().value());
    auto levels = standIn().parentalLevelsFor("U1").value_or(nlohmann::json());
    EXPECT_EQ(levels["masterTVRating"], "TVY");
    EXPECT_EQ(levels["masterTHEARating"], "G");
}

TEST_F(ParentalControlsTest, OnlyAnOKReplyIsASaveAndAFailureKeepsTheViewersChoice) {
    struct Case {
        const char* name;
        std::optional<std::string> answer;  // none: the connection fails
        bool errorAlert;
    };
    auto screen = open();
    ASSERT_TRUE(screen);
    auto& form = *screen->viewModel()->form();
    // Each case picks a different code, so each one is a real change and starts a save.
    const char* codes[] = {"TVY", "TVY7", "TVG", "TV14"};
    int step = 0;
    for (const auto& c : {Case{"OK", std::string("OK"), false}, Case{"SUCCESS", std::string("SUCCESS"), true},
                          Case{"ERROR", std::string("ERROR"), true}, Case{"transport", std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        ui::AlertCenter::shared().dismissAll();
        testing::StandInFixture::server().clearRoutes();
        // For the OK case the answer is cleared and the service replies as it does by default;
        // other cases force their answer text.
        standIn().setParentalControlsAnswer(c.answer == std::optional<std::string>("OK") ? std::optional<std::string>() : c.answer);
        // With no answer the route is made to fail, which gives a connection error instead of a
        // reply.
        if (!c.answer) testing::StandInFixture::server().failRoute("POST", "/qx/NQV/profile/parentalcontrols");
        const long chosen = positionOf(form.tvOptions(), codes[step++]);
        form.subAccountTVRating.set(chosen);
        // 1.1 seconds passes the one-second wait, so the save goes out and its reply is handled.
        advance(1.1);
        if (c.errorAlert) {
            // Every failure shows an alert titled ERROR. Only the reply-based ones pin the
            // message; the connection failure's message is left open.
            EXPECT_EQ(alertText().rfind("ERROR / ", 0), 0u) << alertText();
            if (c.answer) {
                EXPECT_EQ(alertText(), "ERROR / An unexpected error occurred");
            }
        } else {
            EXPECT_EQ(ui::AlertCenter::shared().count(), 0u) << alertText();
        }
        // The row keeps the viewer's choice even when its save failed.
        EXPECT_EQ(form.subAccountTVRating.value(), chosen);
        EXPECT_FALSE(screen->viewModel()->showBusy().value());
    }
    // Only the first case saved TVY with an OK reply; the later TVY7, TVG and TV14 saves all
    // failed and left TVY in place.
    EXPECT_EQ(standIn().parentalLevelsFor("U1").value_or(nlohmann::json())["defaultSubAccountTVRating"], "TVY")
        << "only the answered save changed the service";
}

// Tapping the Change PIN row presents the pad inside a navigation controller. The pad starts in
// update because a PIN was remembered in SetUp.
TEST_F(ParentalControlsTest, ChangePINOpensThePadInItsUpdateState) {
    auto screen = open();
    ASSERT_TRUE(screen);
    auto cell = screen->formController()->cellForKey("changePin");
    ASSERT_TRUE(cell);
    ui::TouchInput::tap(*cell);
    shell.settle();
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(shell.root->presentedViewController());
    ASSERT_TRUE(navigation);
    auto pad = std::dynamic_pointer_cast<PasscodeViewController>(navigation->topViewController());
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->viewModel()->isUpdate());
    EXPECT_EQ(pad->title(), "Update PIN") << "the refreshed profile kept the PIN proved earlier";
}

// Signed out, the screen still opens but builds no form and shows no alert.
TEST_F(ParentalControlsTest, WithoutASignedInViewerTheScreenStaysEmpty) {
    shell.context->signOut();
    shell.settle();
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->formController(), nullptr);
    EXPECT_EQ(ui::AlertCenter::shared().count(), 0u);
}

}  // namespace
}  // namespace nqv
