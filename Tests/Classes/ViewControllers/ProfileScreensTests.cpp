// The profile screens against the stand-in: the form filled from the signed-in viewer, the rules
// that enable Done, the postal-code filter, a save that sends every typed field (the postal code
// without "-", the device's time-zone text) and that the stand-in keeps, a failed save, signing
// out from the profile, the tablet's rows, and the signed-out profile with its sign-in row. Every
// form cell's labels keep the light face at 18 points.

#include <gtest/gtest.h>

#include "Classes/Session/UserDataModel.hpp"
#include "Classes/Session/ViewerProfileRequest.hpp"
#include "Classes/ViewControllers/Settings/ProfileSignedOutViewController.hpp"
#include "Classes/ViewControllers/Settings/ProfileViewController.hpp"
#include "Platform/Analytics/AnalyticsTracker.hpp"
#include "Platform/UIKit/Form/FormTextFieldCell.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using platform::UserInterfaceIdiom;
using testing::ShellHarness;
using testing::StandInFixture;
namespace ui = platform::ui;

// Builds a menu entry as the navigation menu would deliver it: the view type picks the screen in
// the router, and the title is what the entry shows.
std::shared_ptr<WEVNavigationMenuItem> profileMenuEntry(const char* viewType, const char* title) {
    auto entry = std::make_shared<WEVNavigationMenuItem>();
    entry->setTitle(std::string(title));
    entry->setViewType(std::string(viewType));
    entry->setDataType(std::string("navigationMenuResponse"));
    return entry;
}

// Scans every tracked analytics state and matches the text anywhere in the serialised context
// data. A longer value that contains the text also matches. With nothing tracked, the result is
// false.
bool profileTrackedWith(const std::string& text) {
    for (const auto& state : platform::analytics::AnalyticsTracker::shared().trackedStates()) {
        if (state.contextData.dump().find(text) != std::string::npos) return true;
    }
    return false;
}

// The phone idiom is the default; TabletProfileTest passes Pad, and the shell is built for that
// device.
class ProfileScreensTest : public ::testing::Test {
protected:
    explicit ProfileScreensTest(UserInterfaceIdiom idiom = UserInterfaceIdiom::Phone) : shell(idiom) {}

    // Signs in first, because the profile form is filled from the signed-in viewer. It then routes
    // through the root's menu selection, as a user tap would. Visible rows are laid out so that
    // cellForKey finds cells. The result is null when another screen ends up on top, and callers
    // assert on it.
    std::shared_ptr<ProfileViewController> openProfile() {
        testing::signInWithStoredToken(*shell.context);
        shell.root->itemSelected(profileMenuEntry("profile", "Profile"), nullptr);
        shell.settle();
        auto screen = std::dynamic_pointer_cast<ProfileViewController>(shell.root->topViewController());
        EXPECT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
        if (screen) screen->tableView()->layoutVisibleRows();
        return screen;
    }
    // Replaces the whole text of a row as typing would (the row's filter applies).
    static bool type(ProfileViewController& screen, const std::string& key, const std::string& text) {
        // Non-text cells and unknown keys fail the cast, so type returns false for them.
        auto cell = std::dynamic_pointer_cast<ui::FormTextFieldCell>(screen.formController()->cellForKey(key));
        if (!cell) return false;
        auto& field = cell->textField();
        // The range covers the whole current text by byte length. The result is the field's
        // answer: false when the row's filter refuses the text, as with a letter in the postal
        // code.
        return field.replaceCharacters({0, field.text().size()}, text);
    }
    // Flattens all sections in order, so section boundaries are lost. Tests check the section
    // count separately.
    static std::vector<std::string> rowTitles(ProfileViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& section : screen.formController()->sections()) {
            for (const auto& field : section.fields) titles.push_back(field.displayTitle());
        }
        return titles;
    }

    ShellHarness shell;
};

// The form values come from the viewer that signInWithStoredToken sets up.
TEST_F(ProfileScreensTest, TheFormShowsTheViewerAndThePhoneBarButtons) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "QX Profile");
    auto& form = *screen->viewModel()->form();
    EXPECT_EQ(form.username.value(), "viewer1");
    EXPECT_EQ(form.email.value(), "viewer@mail.example");
    EXPECT_EQ(form.confirmEmail.value(), "viewer@mail.example");
    EXPECT_TRUE(form.newsletterOptIn.value());
    EXPECT_EQ(form.zipcode.value(), "12345");
    // The US collects the postal code only; three sections on a phone.
    EXPECT_EQ(rowTitles(*screen), (std::vector<std::string>{"NQV QX ID", "Email", "Confirm Email", "NQV QX Newsletter",
                                                           "Zip Code", "Sign Out"}));
    // The six rows fall into three sections on a phone.
    EXPECT_EQ(screen->formController()->sections().size(), 3u);
    ASSERT_NE(screen->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem()->title(), std::optional<std::string>("Cancel"));
    ASSERT_EQ(screen->navigationItem().rightBarButtonItems().size(), 1u);
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems()[0], screen->doneButton());
    EXPECT_TRUE(screen->doneButton()->isEnabled());
    auto cell = screen->formController()->cellForKey("username");
    ASSERT_NE(cell, nullptr);
    // A different font is set on purpose; the cell must still report the light face at 18 points
    // afterwards.
    cell->textLabel()->setFont(ui::Font::named("DejaVu Sans", 11));
    EXPECT_EQ(cell->textLabel()->font().fontName(), "GothamHTF-Light") << "the light face holds whatever sets the label";
    EXPECT_EQ(cell->textLabel()->font().pointSize(), 18);
}

// The rows run in order against one form. Each invalid row is followed by a valid value, so it is
// the only broken field at that moment. The username must be 3 to 14 characters: "ab" (2) and the
// 15-letter text fail, and "abc" and the 14-letter text pass. The confirmation must match the
// address exactly.
TEST_F(ProfileScreensTest, TheRulesDecideWhetherDoneIsEnabled) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* key;
        const char* text;
        bool canSave;
    };
    const Case cases[] = {
        {"username", "ab", false},
        {"username", "abc", true},
        {"username", "abcdefghijklmn", true},
        {"username", "abcdefghijklmno", false},
        {"username", "viewer1", true},
        {"confirmEmail", "Viewer@mail.example", false},  // letter case counts
        {"confirmEmail", "viewer@mail.example", true},
        {"email", "", false},  // the US requires an address
        {"email", "viewer@mail.example", true},
        {"zipcode", "", true},  // an empty postal code is valid
        {"zipcode", "1234", false},
        {"zipcode", "12345-6789", true},
    };
    for (const auto& c : cases) {
        // Names the key and text of the row that fails.
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        type(*screen, c.key, c.text);
        // Both the view model's rule and the Done button must agree.
        EXPECT_EQ(screen->viewModel()->canSave().value(), c.canSave);
        EXPECT_EQ(screen->doneButton()->isEnabled(), c.canSave);
    }
}

// The field starts from the viewer's "12345".
TEST_F(ProfileScreensTest, ThePostalCodeTakesOnlyDigitsAndDashes) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    auto cell = std::dynamic_pointer_cast<ui::FormTextFieldCell>(screen->formController()->cellForKey("zipcode"));
    ASSERT_NE(cell, nullptr);
    auto& field = cell->textField();
    EXPECT_FALSE(field.insertText("-67a9")) << "a pasted text holding a letter is refused whole";
    EXPECT_EQ(field.text(), "12345");
    // "-6789" is accepted whole, giving "12345-6789". Deleting one character leaves "12345-678",
    // which the form value follows.
    EXPECT_TRUE(field.insertText("-6789"));
    EXPECT_TRUE(field.deleteBackward());
    EXPECT_EQ(screen->viewModel()->form()->zipcode.value(), "12345-678");
}

// Every field is changed before Done, so the request and the stored profile can be checked field
// by field.
TEST_F(ProfileScreensTest, SavingSendsEveryTypedFieldAndTheStandInKeepsThem) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    auto before = shell.context->session()->currentUser();
    // The PIN is set on the old viewer model so the new model can be shown to start without it.
    before->setParentalControlsPIN(427);
    ASSERT_TRUE(type(*screen, "username", "harbour"));
    ASSERT_TRUE(type(*screen, "email", "h@mail.example"));
    ASSERT_TRUE(type(*screen, "confirmEmail", "h@mail.example"));
    ASSERT_TRUE(type(*screen, "zipcode", "12345-6789"));
    screen->viewModel()->form()->newsletterOptIn.set(false);
    screen->doneButton()->perform();
    shell.settle();

    // One save sends exactly one update request.
    auto sent = StandInFixture::requestsEndingWith("/profile/update");
    ASSERT_EQ(sent.size(), 1u);
    auto record = nlohmann::json::parse(sent[0].body)["userRequest"];
    EXPECT_EQ(record["tkey"], "U1");
    EXPECT_EQ(record["displayName"], "harbour");
    EXPECT_EQ(record["emailAddress"], "h@mail.example");
    // The typed "12345-6789" goes out with its dash removed.
    EXPECT_EQ(record["zipCode"], "123456789");
    // The opt-in is sent as the text "false", not a JSON boolean.
    EXPECT_EQ(record["marketingOptIn"], "false");
    EXPECT_EQ(record["timezone"], ViewerProfileRequest::timezone());
    EXPECT_EQ(record["deviceCode"], "IPHONE");
    EXPECT_FALSE(record.contains("city")) << "the US does not collect the city";

    // The profile kept by StandInFixture's server under the viewer's key "U1" holds the sent
    // values.
    auto kept = StandInFixture::server().sessionServices().profiles().savedProfile("U1");
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["displayName"], "harbour");
    EXPECT_EQ((*kept)["zipCode"], "123456789");

    // After the save, the session holds a different viewer object, built from the saved values.
    auto after = shell.context->session()->currentUser();
    ASSERT_NE(after, before);
    EXPECT_EQ(after->username(), std::optional<std::string>("harbour"));
    EXPECT_FALSE(after->newsletterOptIn());
    EXPECT_FALSE(after->parentalControlsPIN()) << "the new viewer model remembers no PIN";
    auto alert = ui::AlertCenter::shared().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "SUCCESS");
    EXPECT_EQ(alert->message(), "Your profile settings are now updated for NQV QX.");
    // On a phone, a successful save leaves the profile screen and clears the busy flag.
    EXPECT_NE(shell.root->topViewController(), screen) << "a phone closes the screen";
    EXPECT_FALSE(screen->viewModel()->showBusy().value());
}

// The failure's code and text are joined into the alert message after a fixed first line. The
// screen, the typed name, the session's viewer and the kept profiles all stay as they were.
TEST_F(ProfileScreensTest, AFailedSaveSaysWhyAndKeepsTheTypedValues) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    StandInFixture::server().sessionServices().profiles().setSaveFailure({{"SI-503", "Profiles are read-only today."}});
    ASSERT_TRUE(type(*screen, "username", "harbour"));
    // Calls the save action directly instead of going through the Done button.
    screen->saveAction();
    shell.settle();
    auto alert = ui::AlertCenter::shared().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "ERROR");
    EXPECT_EQ(alert->message(), "An unexpected error occurred.\nError code SI-503: Profiles are read-only today.");
    EXPECT_EQ(shell.root->topViewController(), screen);
    EXPECT_EQ(screen->viewModel()->form()->username.value(), "harbour");
    EXPECT_EQ(shell.context->session()->currentUser()->username(), std::optional<std::string>("viewer1"));
    EXPECT_FALSE(screen->viewModel()->showBusy().value());
    EXPECT_FALSE(StandInFixture::server().sessionServices().profiles().savedProfile("U1"));
}

// The analytics event is tracked when sign-out is requested, before any answer. CANCEL keeps the
// session. YES signs out and removes the stored register-device token.
TEST_F(ProfileScreensTest, SignOutAsksFirst) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    auto& alerts = ui::AlertCenter::shared();
    screen->signOutAction();
    EXPECT_TRUE(profileTrackedWith("Sign Out Button_Settings"));
    ASSERT_NE(alerts.visibleAlert(), nullptr);
    EXPECT_EQ(alerts.visibleAlert()->title(), "ATTENTION");
    alerts.tapButton("CANCEL");
    EXPECT_TRUE(shell.context->isSignedIn());
    screen->signOutAction();
    alerts.tapButton("YES");
    shell.settle();
    EXPECT_FALSE(shell.context->isSignedIn());
    EXPECT_FALSE(QXSessionUtils::loadRegisterDeviceToken());
}

// Same fixture on the tablet idiom; TEST_F builds it through this default constructor.
class TabletProfileTest : public ProfileScreensTest {
protected:
    TabletProfileTest() : ProfileScreensTest(UserInterfaceIdiom::Pad) {}
};

// The tablet adds a Save Changes row in a fourth section and drops the Cancel bar button. Saving
// keeps the screen on top and sends the tablet device code.
TEST_F(TabletProfileTest, ATabletSavesFromItsRowAndStays) {
    auto screen = openProfile();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(rowTitles(*screen), (std::vector<std::string>{"NQV QX ID", "Email", "Confirm Email", "NQV QX Newsletter",
                                                           "Zip Code", "Save Changes", "Sign Out"}));
    EXPECT_EQ(screen->formController()->sections().size(), 4u);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), nullptr);
    ASSERT_TRUE(type(*screen, "username", "harbour"));
    // Sends the action by name with the table view as sender, the way the Save Changes row does.
    // true means it was handled.
    ASSERT_TRUE(screen->handleAction("saveAction", screen->tableView().get()));
    shell.settle();
    EXPECT_EQ(StandInFixture::requestsEndingWith("/profile/update").size(), 1u);
    EXPECT_EQ(shell.root->topViewController(), screen);
    EXPECT_EQ(nlohmann::json::parse(StandInFixture::requestsEndingWith("/profile/update")[0].body)["userRequest"]["deviceCode"],
              "IPAD");
}

// Uses a plain TEST with its own harness and never signs in.
TEST(ProfileSignedOutScreen, SaysNobodyIsSignedInAndStartsTheSignInFlow) {
    ShellHarness shell;
    shell.root->itemSelected(profileMenuEntry("profileSignedOut", "Sign In"), nullptr);
    shell.settle();
    auto screen = std::dynamic_pointer_cast<ProfileSignedOutViewController>(shell.root->topViewController());
    ASSERT_NE(screen, nullptr) << ShellHarness::topClass(*shell.root);
    EXPECT_EQ(screen->title(), "QX Profile");
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
    const auto& sections = screen->formController()->sections();
    ASSERT_EQ(sections.size(), 1u);
    ASSERT_EQ(sections[0].fields.size(), 2u);
    EXPECT_EQ(sections[0].fields[0].displayTitle(), "You are not currently signed in to NQV QX.");
    EXPECT_EQ(sections[0].fields[1].displayTitle(), "Sign in");

    screen->tableView()->layoutVisibleRows();
    // Row 1 of section 0 is the "Sign in" row.
    auto signIn = screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0));
    ASSERT_NE(signIn, nullptr);
    ui::TouchInput::tap(*signIn);
    shell.settle();
    EXPECT_TRUE(profileTrackedWith("Sign In Button_Settings"));
    // A login task queue existing after the tap shows the sign-in flow began.
    EXPECT_NE(shell.context->loginTaskQueue(), nullptr) << "the sign-in flow started";
}

}  // namespace
}  // namespace nqv
