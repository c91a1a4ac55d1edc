/*
 * Builds the PIN pad. An invisible number-pad text field takes the keystrokes, while a label over
 * it shows the model's marks. Instructions sit above, with a feedback line and a Forgot PIN button
 * below. Each keystroke goes to the view model through shouldChangeCharacters, whose answer
 * decides whether the field applies it. Once the model's promise is fulfilled, the screen binds to
 * the model's properties for the busy overlay, title, texts, marks and hiding. A rejection, a hide
 * signal or Cancel dismisses it. viewModel_ must be set before the view loads.
 */
#include "Classes/ViewControllers/PasscodeViewController.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

namespace ui = platform::ui;
using platform::localizedString;

namespace {

ui::Font passcodeFont() {
    // Falls back to the bold system font of the same size when the monospaced font cannot be
    // loaded, so the entry field and the display use the same font.
    return ui::Font::named(kNQVFontName_MonospaceBold, 36).value_or(ui::Font::boldSystemFont(36));
}

}  // namespace

// Centres the marks and adds kPasscodeKerning to every character except the last. For example,
// four marks get kern on positions 0 to 2.
ui::AttributedString PasscodeViewController::kernedPasscodeDisplay(const std::string& marks, const ui::Font& font) {
    ui::ParagraphStyle centred;
    centred.alignment = ui::TextAlignment::Center;
    ui::TextAttributes look;
    look.font = font;
    look.paragraphStyle = centred;
    ui::AttributedString text(marks, look);
    ui::TextAttributes spaced;
    spaced.kern = kPasscodeKerning;
    // A single mark or an empty string gets no kern at all.
    if (text.length() > 1) text.addAttributes(spaced, ui::TextRange{0, text.length() - 1});
    return text;
}

void PasscodeViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    // Every callback below captures this weak pointer, so the screen is not kept alive by its own
    // button and bindings.
    std::weak_ptr<PasscodeViewController> weak = sharedAs<PasscodeViewController>();

    navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle(
        localizedString("Cancel"), ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->cancel();
        }));

    instructionsLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    instructionsLabel_->setLabelType(13);
    instructionsLabel_->setTextAlignment(ui::TextAlignment::Center);
    instructionsLabel_->setText(localizedString("Enter your Parental Control PIN"));

    passcodeEntryTextView_ = ui::makeAutoLayoutView<ui::TextField>();
    passcodeEntryTextView_->setDelegate(std::shared_ptr<ui::TextFieldDelegate>(sharedAs<PasscodeViewController>()));
    passcodeEntryTextView_->setFont(passcodeFont());
    passcodeEntryTextView_->setTextAlignment(ui::TextAlignment::Center);
    passcodeEntryTextView_->setBackgroundColor(ui::Color::clear());
    // Alpha 0 hides the field, while it can still become first responder and bring up the number
    // pad; only the display label is seen.
    passcodeEntryTextView_->setAlpha(0);
    passcodeEntryTextView_->setKeyboardType(ui::KeyboardType::NumberPad);

    passcodeDisplayTextView_ = ui::makeAutoLayoutView<NQVLabel>();
    passcodeDisplayTextView_->setFont(passcodeFont());
    passcodeDisplayTextView_->setTextAlignment(ui::TextAlignment::Center);
    passcodeDisplayTextView_->setBackgroundColor(ui::Color::clear());

    feedbackLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    feedbackLabel_->setLabelType(13);
    feedbackLabel_->setTextAlignment(ui::TextAlignment::Center);
    // Starts with the mismatch text; once bound, the model's feedback property replaces it.
    feedbackLabel_->setText(localizedString("Passcodes did not match. Try again."));

    forgotPinButton_ = ui::makeAutoLayoutView<ui::Button>();
    forgotPinButton_->setTitle(localizedString("Forgot PIN"), ui::ControlState::kNormal);
    // Borrows the feedback label's font, so the button's title matches the feedback text.
    forgotPinButton_->titleLabel().setFont(feedbackLabel_->font());
    forgotPinButton_->setTitleColor(ui::Color::rgba(0, 0.48, 1), ui::ControlState::kNormal);

    // The marks lie over the invisible field.
    auto& root = *view();
    root.addSubview(instructionsLabel_);
    root.addSubview(passcodeEntryTextView_);
    root.addSubview(passcodeDisplayTextView_);
    root.addSubview(feedbackLabel_);
    root.addSubview(forgotPinButton_);

    ui::pinEdgeToSuperviewEdge(*instructionsLabel_, ui::Edge::Top, 100);
    ui::pinEdgeToSuperviewEdge(*instructionsLabel_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*instructionsLabel_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*passcodeEntryTextView_, ui::Edge::Left, 40);
    ui::pinEdgeToSuperviewEdge(*passcodeEntryTextView_, ui::Edge::Right, 40);
    ui::pinEdge(*passcodeEntryTextView_, ui::Edge::Top, ui::Edge::Bottom, *instructionsLabel_, 20);
    ui::pinEdgeToSuperviewEdge(*passcodeDisplayTextView_, ui::Edge::Left, 40);
    ui::pinEdgeToSuperviewEdge(*passcodeDisplayTextView_, ui::Edge::Right, 40);
    // The display shares the entry field's top and its 40-point side insets, so the marks sit
    // where the invisible field is. The feedback line is placed below the field and the button
    // below the display.
    ui::pinEdge(*passcodeDisplayTextView_, ui::Edge::Top, ui::Edge::Top, *passcodeEntryTextView_);
    ui::pinEdgeToSuperviewEdge(*feedbackLabel_, ui::Edge::Left, 40);
    ui::pinEdgeToSuperviewEdge(*feedbackLabel_, ui::Edge::Right, 40);
    ui::pinEdge(*feedbackLabel_, ui::Edge::Top, ui::Edge::Bottom, *passcodeEntryTextView_, 20);
    // The button sits 70 below the display, is 150 wide and is centred horizontally.
    ui::pinEdge(*forgotPinButton_, ui::Edge::Top, ui::Edge::Bottom, *passcodeDisplayTextView_, 70);
    ui::setDimension(*forgotPinButton_, ui::Dimension::Width, 150);
    ui::alignAxisToSuperviewAxis(*forgotPinButton_, ui::Axis::Vertical);

    // The model is set from outside before the view loads; without it the screen fails a
    // precondition instead of showing a dead pad.
    platform::requireParameter(viewModel_ != nullptr, "_viewModel");
    passcodeEntryTextView_->becomeFirstResponder();
    // Bindings wait for the model's promise, so the views are connected only once the model
    // reports it is ready.
    viewModel_->promise().done(
        [weak](const None&) {
            if (auto self = weak.lock()) self->initializeBindings();
        },
        [weak](const platform::ErrorPtr&) {
            // No viewer to ask a PIN of: the model has already given up on the entry.
            if (auto self = weak.lock()) self->dismiss();
        },
        platform::DispatchQueue::main());
    view()->setNeedsUpdateConstraints();
}

void PasscodeViewController::initializeBindings() {
    // bound_ keeps a second call from adding a second set of observers and a second button action.
    if (bound_ || !viewModel_) return;
    bound_ = true;
    std::weak_ptr<PasscodeViewController> weak = sharedAs<PasscodeViewController>();
    auto& model = *viewModel_;
    bindings_.push_back(model.showBusy().observe([weak](const bool& busy) {
        auto self = weak.lock();
        if (!self) return;
        if (busy) {
            ui::ProgressOverlay::show(*self->view(), ui::Animated::Yes, localizedString("One moment..."));
        } else {
            ui::ProgressOverlay::hideAll(*self->view(), ui::Animated::Yes);
        }
    }));
    // Only true dismisses; false is ignored.
    bindings_.push_back(model.hide().observe([weak](const bool& hide) {
        if (auto self = weak.lock(); self && hide) self->dismiss();
    }));
    bindings_.push_back(model.instructions().observe([weak](const std::string& text) {
        if (auto self = weak.lock()) self->instructionsLabel_->setText(text);
    }));
    bindings_.push_back(model.feedback().observe([weak](const std::string& text) {
        if (auto self = weak.lock()) self->feedbackLabel_->setText(text);
    }));
    bindings_.push_back(model.title().observe([weak](const std::string& title) {
        if (auto self = weak.lock()) self->setTitle(title);
    }));
    bindings_.push_back(model.stateProperty().observe([weak](const std::uint64_t& state) {
        // Only the confirm state clears the field; other states leave its text alone.
        if (state != kPasscodeStateConfirm) return;
        // The confirmation is entered while the field still applies the fourth digit: empty it
        // once that keystroke is in.
        platform::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock()) self->passcodeEntryTextView_->setText(std::string());
        });
    }));
    bindings_.push_back(model.passcodeDisplayString().observe([weak](const std::string& marks) {
        auto self = weak.lock();
        // An empty marks string leaves the previous display in place rather than clearing it.
        if (!self || marks.empty()) return;
        self->passcodeDisplayTextView_->setAttributedText(kernedPasscodeDisplay(marks, passcodeFont()));
    }));
    // The Forgot PIN action is added only here, so a tap before the model is ready does nothing.
    ui::addControlAction(*forgotPinButton_, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock(); self && self->viewModel_) self->viewModel_->forgotPasscode();
    });
}

void PasscodeViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    auto path = collectMetricsPathItems();
    // Made without an item, the pad has no page name of its own to record.
    if (!path.empty() && context() && context()->metrics()) context()->metrics()->onPage(path);
}

void PasscodeViewController::viewDidAppear(bool animated) {
    WEVViewController::viewDidAppear(animated);
    // The number pad stays up while the pad shows; the field can only begin editing in a window.
    if (!passcodeEntryTextView_->isEditing()) passcodeEntryTextView_->becomeFirstResponder();
}

bool PasscodeViewController::shouldChangeCharacters(ui::TextField&, ui::TextRange, const std::string& replacement) {
    // With no model every keystroke is refused; otherwise the model's answer decides whether the
    // field applies the replacement.
    return viewModel_ && viewModel_->onPasscodeTextInput(replacement);
}

void PasscodeViewController::cancel() {
    // The model is told first, then the screen is dismissed whether or not a model exists.
    if (viewModel_) viewModel_->cancel();
    dismiss();
}

// Shared by Cancel, the model's hide signal and a rejected model promise.
void PasscodeViewController::dismiss() { dismissViewController(ui::Animated::Yes); }

}  // namespace nqv
