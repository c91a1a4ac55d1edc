// The PIN pad and its model, opened by the root as a viewer opens it, against the stand-in: the
// start states, the marks, the confirmation, the check, the first PIN, the change, the reminder,
// and only an "OK" counting as success.

#include <gtest/gtest.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/ViewControllers/PasscodeViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
namespace ui = platform::ui;

// The mark shown for each typed digit; places not yet typed show "-".
const std::string kMark = "\xE2\x97\x8F";

// Builds the expected display from the model's own function for a given count of typed digits.
std::string passcodeMarks(int typed) { return PasscodeViewModel::passcodeDisplayFor(static_cast<std::size_t>(typed)); }

// Each test gets a fresh shell with a signed-in viewer.
class PasscodeTest : public ::testing::Test {
protected:
    void SetUp() override { testing::signInWithStoredToken(*shell.context); }

    UserDataModelPtr user() const { return shell.context->session()->currentUser(); }
    standin::SessionServices& standIn() { return testing::StandInFixture::server().sessionServices(); }

    // Opens the pad for "passcode" or "changePasscode" and waits for its start state.
    std::shared_ptr<PasscodeViewController> open(const char* viewType = "passcode") {
        auto item = std::make_shared<WEVNavigationMenuItem>();
        item->setViewType(std::string(viewType));
        // The viewType picks the pad's mode, and settle lets it be presented and reach its start
        // state.
        shell.root->itemSelected(item, nullptr);
        shell.settle();
        return presentedPad();
    }
    // The pad is presented inside a navigation controller. The result is null when nothing is
    // presented or something else is.
    std::shared_ptr<PasscodeViewController> presentedPad() const {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(shell.root->presentedViewController());
        return navigation ? std::dynamic_pointer_cast<PasscodeViewController>(navigation->topViewController()) : nullptr;
    }
    // Types as the keyboard does, into the pad's hidden field, and lets the replies come in.
    void type(PasscodeViewController& pad, const std::string& text) {
        pad.passcodeEntryTextView()->insertText(text);
        // Settle lets any check or save request sent by the fourth digit, and its reply, finish
        // before the test looks.
        shell.settle();
    }
    // Both PIN checks and PIN creations go to this path.
    std::vector<standin::RecordedRequest> parentalRequests() const {
        return testing::StandInFixture::requestsEndingWith("/profile/parentalcontrols");
    }
    static std::string alertText() {
        auto alert = ui::AlertCenter::shared().visibleAlert();
        return alert ? alert->title() + " / " + alert->message() : std::string("(no alert)");
    }

    ShellHarness shell;
};

TEST_F(PasscodeTest, TheStartStateFollowsTheAccountAndWhetherThePINIsBeingChanged) {
    struct Case {
        bool hasPIN;
        std::optional<std::int64_t> remembered;
        const char* viewType;
        const char* title;
        const char* instructions;
    };
    const Case cases[] = {
        {false, std::nullopt, "passcode", "Create a PIN", "Enter a Parental Control PIN"},
        {true, std::nullopt, "passcode", "Enter PIN", "Enter your current Parental Control PIN"},
        // Opening the parental controls always asks again.
        {true, 1234, "passcode", "Enter PIN", "Enter your current Parental Control PIN"},
        {true, 1234, "changePasscode", "Update PIN", "Enter your new Parental Control PIN"},
        {true, std::nullopt, "changePasscode", "Enter PIN", "Enter your current Parental Control PIN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.viewType) + " " + c.title);
        // Both flags are set on the live user before opening, so the pad starts from them.
        user()->setMasterPinIsSet(c.hasPIN);
        user()->setParentalControlsPIN(c.remembered);
        auto pad = open(c.viewType);
        ASSERT_TRUE(pad);
        EXPECT_EQ(pad->title(), c.title);
        EXPECT_EQ(pad->instructionsLabel()->text(), c.instructions);
        EXPECT_EQ(pad->feedbackLabel()->text(), "");
        EXPECT_EQ(pad->viewModel()->passcodeDisplayString().value(), "----");
        EXPECT_TRUE(pad->passcodeEntryTextView()->isEditing()) << "the number pad is up";
        // Opening with "passcode" clears the remembered PIN, so the viewer must prove it again.
        // With "changePasscode" and a remembered PIN the pad goes straight to update.
        if (std::string(c.viewType) == "passcode") {
            EXPECT_EQ(user()->parentalControlsPIN(), std::nullopt);
        }
        // Closing the pad lets the next case open a fresh one.
        pad->cancel();
        shell.settle();
    }
}

TEST_F(PasscodeTest, TypedDigitsShowAsKernedMarksAndOnlyDigitsAreTaken) {
    auto pad = open();
    ASSERT_TRUE(pad);
    auto& model = *pad->viewModel();
    // Accepted: one mark followed by three dashes.
    EXPECT_TRUE(model.onPasscodeTextInput("0"));
    EXPECT_EQ(model.passcodeDisplayString().value(), kMark + "---");
    // Letters, symbols, mixed text and a space are each refused; the display checked next is
    // unchanged by them.
    for (const char* refused : {"a", "#", "1a", " "}) EXPECT_FALSE(model.onPasscodeTextInput(refused)) << refused;
    EXPECT_TRUE(model.onPasscodeTextInput("1"));
    EXPECT_EQ(model.passcodeDisplayString().value(), kMark + kMark + "--");
    // Empty input removes the last digit, taking "01" back to "0".
    EXPECT_TRUE(model.onPasscodeTextInput(""));
    EXPECT_EQ(model.passcodeString(), "0");
    EXPECT_EQ(model.passcodeDisplayString().value(), passcodeMarks(1));

    // Four marks, 15 points after each but the last.
    const auto shown = PasscodeViewController::kernedPasscodeDisplay(passcodeMarks(4), ui::Font::systemFont(36));
    ASSERT_EQ(shown.length(), 4u);
    for (std::size_t index = 0; index < 3; ++index) EXPECT_EQ(shown.attributesAt(index).kern, std::optional<double>(15));
    EXPECT_EQ(shown.attributesAt(3).kern, std::nullopt);
    // The live display gets the same kerning; here it still shows one mark and three dashes.
    auto onScreen = pad->passcodeDisplayTextView()->attributedText();
    ASSERT_TRUE(onScreen);
    EXPECT_EQ(onScreen->string(), kMark + "---");
    EXPECT_EQ(onScreen->attributesAt(0).kern, std::optional<double>(15));
}

TEST_F(PasscodeTest, AWrongPINIsRefusedAndTheRightOneOpensTheParentalControls) {
    auto pad = open();
    ASSERT_TRUE(pad);
    // The fourth digit starts the check at once. With no settle, the reply is still pending so the
    // waiting state can be seen.
    pad->passcodeEntryTextView()->insertText("1111");
    // While the check is out the four digits stay, and a fifth is refused.
    EXPECT_FALSE(pad->viewModel()->onPasscodeTextInput("9"));
    EXPECT_TRUE(pad->viewModel()->showBusy().value());
    EXPECT_EQ(pad->feedbackLabel()->text(), "Verifying your passcode...");
    // The reply comes in; 1111 is refused, so the pad clears its marks and stays in the enter
    // state.
    shell.settle();
    EXPECT_EQ(pad->feedbackLabel()->text(), "Incorrect passcode. Try again.");
    EXPECT_EQ(pad->viewModel()->passcodeDisplayString().value(), "----");
    EXPECT_EQ(pad->viewModel()->state(), kPasscodeStateEnter);

    type(*pad, "1234");
    // Two checks went out: the wrong one and this one.
    ASSERT_EQ(parentalRequests().size(), 2u);
    const std::string check = parentalRequests().back().body;
    EXPECT_NE(check.find("<masterPin>1234</masterPin>"), std::string::npos) << check;
    // A check sends only the PIN: no element name containing "Rating" appears, unlike a save.
    EXPECT_EQ(check.find("Rating"), std::string::npos) << "a check carries no limits";
    // Success fulfils the entry, remembers the PIN, closes the pad and shows the parental
    // controls.
    EXPECT_EQ(pad->viewModel()->passcodeEntryPromise().promiseState(), NQVPromise::Fulfilled);
    EXPECT_EQ(user()->parentalControlsPIN(), std::optional<std::int64_t>(1234));
    EXPECT_EQ(shell.root->presentedViewController(), nullptr) << "the pad closed";
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "ParentalControlsViewController");
}

TEST_F(PasscodeTest, AFirstPINIsConfirmedThenCreatedWithTheHighestLimitsAndOutlivesTheProfileReload) {
    // The service's PIN for U1 and the user's flag are both cleared, so the pad starts in create
    // mode.
    standIn().setParentalPIN("U1", "");
    user()->setMasterPinIsSet(false);
    // Captures the log for the whole flow, so the end can check that no PIN text was written.
    platform::ScopedLogCapture log;
    auto pad = open();
    ASSERT_TRUE(pad);
    ASSERT_EQ(pad->title(), "Create a PIN");
    // The first entry moves to confirm and empties both the display and the hidden field.
    type(*pad, "0427");
    EXPECT_EQ(pad->title(), "Confirm PIN");
    EXPECT_EQ(pad->instructionsLabel()->text(), "Confirm your new Parental Control PIN");
    EXPECT_EQ(pad->viewModel()->passcodeDisplayString().value(), "----");
    EXPECT_EQ(pad->passcodeEntryTextView()->text(), "") << "the confirmation starts from an empty field";

    // A mismatch stays in confirm and sends nothing; the first entry is still kept, as the next
    // step shows.
    type(*pad, "0428");
    EXPECT_EQ(pad->feedbackLabel()->text(), "Passcodes did not match. Try again.");
    EXPECT_EQ(pad->viewModel()->state(), kPasscodeStateConfirm);
    EXPECT_EQ(pad->viewModel()->passcodeDisplayString().value(), "----");
    EXPECT_TRUE(parentalRequests().empty());

    // A matching confirmation sends exactly one creation request.
    type(*pad, "0427");
    ASSERT_EQ(parentalRequests().size(), 1u);
    const std::string creation = parentalRequests().front().body;
    // The PIN goes as a number, so "0427" is sent as 427. All four limits go out as TVMA and NC17.
    for (const char* part : {"<masterPin>427</masterPin>", "<masterTVRating>TVMA</masterTVRating>",
                             "<masterTHEARating>NC17</masterTHEARating>", "<defaultSubAccountTVRating>TVMA</defaultSubAccountTVRating>",
                             "<defaultSubAccountTHEARating>NC17</defaultSubAccountTHEARating>"}) {
        EXPECT_NE(creation.find(part), std::string::npos) << part << " in " << creation;
    }
    EXPECT_EQ(standIn().parentalPINFor("U1"), "427");
    EXPECT_EQ(alertText(), "SUCCESS / You have successfully activated parental controls.");
    EXPECT_EQ(pad->viewModel()->passcodeEntryPromise().promiseState(), NQVPromise::Fulfilled);
    // The profile was loaded again; the new model still knows the PIN the save will need.
    EXPECT_TRUE(user()->masterPinIsSet());
    EXPECT_EQ(user()->parentalControlsPIN(), std::optional<std::int64_t>(427));
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "ParentalControlsViewController");
    // No logged line may hold the typed digits, the PIN element's name or any text ending in
    // "PIN>".
    for (const auto& line : log.lines()) {
        for (const char* secret : {"0427", "masterPin", "PIN>"}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(PasscodeTest, OnlyAnOKReplyCountsAndAFailureLeavesThePadOpenWithAnError) {
    struct Case {
        const char* name;
        bool creation;
        std::optional<std::string> answer;  // none: the connection fails
        const char* alert;                  // "" for none
        const char* feedback;
        std::uint64_t state;
        int marksLeft;
    };
    // A check refused by its reply just says the PIN is wrong, with no alert. A connection failure
    // alerts and leaves the verifying text in place. A failed creation alerts, stays in confirm
    // and keeps its four marks.
    const Case cases[] = {
        {"check SUCCESS", false, "SUCCESS", "", "Incorrect passcode. Try again.", kPasscodeStateEnter, 0},
        {"check ERROR", false, "ERROR", "", "Incorrect passcode. Try again.", kPasscodeStateEnter, 0},
        {"check transport", false, std::nullopt, "ERROR", "Verifying your passcode...", kPasscodeStateEnter, 0},
        {"creation SUCCESS", true, "SUCCESS", "ERROR / An unexpected error occurred", "", kPasscodeStateConfirm, 4},
        {"creation transport", true, std::nullopt, "ERROR", "", kPasscodeStateConfirm, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::AlertCenter::shared().dismissAll();
        testing::StandInFixture::server().clearRoutes();
        // A set answer makes each parentalcontrols reply carry it; without one, the route fails at
        // the connection.
        if (c.answer) standIn().setParentalControlsAnswer(*c.answer);
        else testing::StandInFixture::server().failRoute("POST", "/qx/NQV/profile/parentalcontrols");
        // Creation cases start with no PIN set, so two entries are needed: create, then confirm.
        user()->setMasterPinIsSet(!c.creation);
        auto pad = open();
        ASSERT_TRUE(pad);
        type(*pad, "1234");
        if (c.creation) type(*pad, "1234");
        // An empty expected alert is found in any text, so the count check below is what proves
        // there was no alert.
        EXPECT_NE(alertText().find(c.alert), std::string::npos) << alertText();
        if (!*c.alert) {
            EXPECT_EQ(ui::AlertCenter::shared().count(), 0u);
        }
        EXPECT_EQ(pad->feedbackLabel()->text(), c.feedback);
        EXPECT_EQ(pad->viewModel()->state(), c.state);
        EXPECT_EQ(pad->viewModel()->passcodeDisplayString().value(), passcodeMarks(c.marksLeft));
        EXPECT_FALSE(pad->viewModel()->showBusy().value());
        // The entry stays pending in every case, since nothing succeeded.
        EXPECT_EQ(pad->viewModel()->passcodeEntryPromise().promiseState(), NQVPromise::Pending);
        EXPECT_EQ(presentedPad(), pad) << "the pad stays";
        pad->cancel();
        shell.settle();
        // Clears the forced answer so the next case starts from the default reply.
        standIn().setParentalControlsAnswer(std::nullopt);
    }
}

TEST_F(PasscodeTest, AChangeSavesTheNewPINOrReturnsToUpdateWithTheServicesMessage) {
    // The remembered PIN is not the stand-in's: the change is refused.
    user()->setParentalControlsPIN(9999);
    auto pad = open("changePasscode");
    ASSERT_TRUE(pad);
    ASSERT_EQ(pad->title(), "Update PIN");
    // In update the first entry is the new PIN and the second confirms it. The change is sent with
    // the remembered 9999 as the old PIN, and the service refuses it.
    type(*pad, "5678");
    type(*pad, "5678");
    // The service's message follows "Error saving passcode:" with two spaces before it.
    EXPECT_EQ(alertText(), "ERROR / Error saving passcode:  The PIN you entered is not correct.");
    // A refused change returns to update, with the marks cleared.
    EXPECT_EQ(pad->viewModel()->state(), kPasscodeStateUpdate);
    EXPECT_EQ(pad->title(), "Update PIN");
    EXPECT_EQ(pad->viewModel()->passcodeDisplayString().value(), "----");
    pad->cancel();
    shell.settle();
    ui::AlertCenter::shared().dismissAll();

    // The remembered PIN now matches the service's, so the change goes through.
    user()->setParentalControlsPIN(1234);
    pad = open("changePasscode");
    ASSERT_TRUE(pad);
    type(*pad, "0042");
    type(*pad, "0042");
    // "0042" reaches the service as 42, because the PIN is kept as an integer.
    EXPECT_EQ(standIn().parentalPINFor("U1"), "42");
    // The change goes to its own path and carries the old and new PIN.
    auto change = testing::StandInFixture::requestsEndingWith("/profile/pin/change/IPHONE").back().body;
    EXPECT_NE(change.find("<OLD_PIN>1234</OLD_PIN>"), std::string::npos) << change;
    EXPECT_NE(change.find("<NEW_PIN>42</NEW_PIN>"), std::string::npos) << change;
    EXPECT_EQ(alertText(), "SUCCESS / Your new PIN has been saved.");
    EXPECT_EQ(user()->parentalControlsPIN(), std::optional<std::int64_t>(42));
    // The change leaves the entry pending. The dismissal and the parental controls come from the
    // pad's delegate instead.
    EXPECT_EQ(pad->viewModel()->passcodeEntryPromise().promiseState(), NQVPromise::Pending) << "a change settles nothing";
    EXPECT_EQ(shell.root->presentedViewController(), nullptr);
    EXPECT_EQ(ShellHarness::topClass(*shell.root), "ParentalControlsViewController") << "the delegate opened them";
}

TEST_F(PasscodeTest, TheReminderAsksFirstAndReportsAFailureAsOne) {
    struct Case {
        const char* name;
        const char* standInPIN;
        bool connectionFails;
        const char* shown;
    };
    const Case cases[] = {
        {"mailed", "1234", false, "Success / Your PIN has been sent to your account email address."},
        {"refused", "", false, "ERROR / The account has no PIN to send."},
        {"transport", "1234", true, "ERROR / "},
    };
    auto pad = open();
    ASSERT_TRUE(pad);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StandInFixture::server().clearRoutes();
        // Only the reminder route is failed, and only for the connection case.
        if (c.connectionFails) testing::StandInFixture::server().failRoute("POST", "/qx/NQV/profile/pin/forgot/U1");
        standIn().setParentalPIN("U1", c.standInPIN);
        // The tap first asks for confirmation; nothing is sent until Send.
        ui::TouchInput::tap(*pad->forgotPinButton());
        EXPECT_EQ(alertText(), "Retrieve Parental Controls PIN / Your PIN will be sent to your account email address.");
        ui::AlertCenter::shared().tapButton("Send");
        shell.settle();
        // rfind at 0 checks for a prefix. The connection case only pins "ERROR / ", because its
        // message comes from the connection error.
        EXPECT_EQ(alertText().rfind(c.shown, 0), 0u) << alertText();
        ui::AlertCenter::shared().dismissAll();
    }
    EXPECT_EQ(standIn().forgotPINRequests(), 1);
    // "Cancel" sends nothing.
    ui::TouchInput::tap(*pad->forgotPinButton());
    ui::AlertCenter::shared().tapButton("Cancel");
    shell.settle();
    // Each of the three Send taps was recorded, the failed one included; Cancel added none.
    EXPECT_EQ(testing::StandInFixture::requestsEndingWith("/profile/pin/forgot/U1").size(), 3u);
}

TEST_F(PasscodeTest, CancelClosesThePadAndRejectsTheEntryWithTheCancellation) {
    auto pad = open();
    ASSERT_TRUE(pad);
    auto entry = pad->viewModel()->passcodeEntryPromise();
    platform::ErrorPtr rejection;
    // The failure handler is attached before cancelling, so the rejection is captured on the main
    // queue.
    entry.fail([&rejection](const platform::ErrorPtr& error) { rejection = error; }, platform::DispatchQueue::main());
    // The pad's first right bar button cancels it.
    pad->navigationItem().rightBarButtonItems().at(0)->perform();
    shell.settle();
    EXPECT_EQ(shell.root->presentedViewController(), nullptr);
    ASSERT_TRUE(rejection);
    // Cancelling rejects with a cancellation error and does not go on to the parental controls.
    EXPECT_TRUE(nqv_wasCanceled(rejection));
    EXPECT_NE(ShellHarness::topClass(*shell.root), "ParentalControlsViewController");
}

}  // namespace
}  // namespace nqv
