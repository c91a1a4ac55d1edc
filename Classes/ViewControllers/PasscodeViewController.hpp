#pragma once
// The PIN pad: the state's title and instruction line, four marks over an invisible text field
// that owns the number pad, a feedback line, "Forgot PIN", and "Cancel" in the navigation bar. It
// holds no logic: every keystroke goes to its PasscodeViewModel, and the texts, the busy overlay
// and the closing follow the model's outputs once the model has chosen its start state. It closes
// by dismissing the presentation it is in (nothing happens when it is shown without one).
//
// Whoever makes it sets the model before the view loads (the root on a phone, the settings screen
// on a tablet). Main thread only. Holds its model strongly; the model holds nothing of it.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/ViewControllers/PasscodeViewModel.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/TextField.hpp"

namespace nqv {

class NQVLabel;

class PasscodeViewController : public WEVViewController, public platform::ui::TextFieldDelegate {
public:
    // The space after each mark but the last.
    static constexpr double kPasscodeKerning = 15;

    std::string className() const override { return "PasscodeViewController"; }

    const std::shared_ptr<PasscodeViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<PasscodeViewModel> model) { viewModel_ = std::move(model); }

    const std::shared_ptr<NQVLabel>& instructionsLabel() const { return instructionsLabel_; }
    const std::shared_ptr<platform::ui::TextField>& passcodeEntryTextView() const { return passcodeEntryTextView_; }
    const std::shared_ptr<NQVLabel>& passcodeDisplayTextView() const { return passcodeDisplayTextView_; }
    const std::shared_ptr<NQVLabel>& feedbackLabel() const { return feedbackLabel_; }
    const std::shared_ptr<platform::ui::Button>& forgotPinButton() const { return forgotPinButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    std::optional<PagePathParts> metricsPathItems() const override { return metricsPathItemsFromParentAndItem(); }

    // "Cancel": the entry promise is rejected with the cancellation error, then the pad closes.
    void cancel();
    void dismiss();

    // The marks as shown: each character but the last followed by the kerning.
    static platform::ui::AttributedString kernedPasscodeDisplay(const std::string& marks, const platform::ui::Font& font);

    // Text field.
    bool textFieldShouldBeginEditing(platform::ui::TextField&) override { return true; }
    bool shouldChangeCharacters(platform::ui::TextField&, platform::ui::TextRange, const std::string& replacement) override;

private:
    void initializeBindings();

    std::shared_ptr<PasscodeViewModel> viewModel_;
    std::shared_ptr<NQVLabel> instructionsLabel_;
    std::shared_ptr<platform::ui::TextField> passcodeEntryTextView_;
    std::shared_ptr<NQVLabel> passcodeDisplayTextView_;
    std::shared_ptr<NQVLabel> feedbackLabel_;
    std::shared_ptr<platform::ui::Button> forgotPinButton_;
    std::vector<platform::Subscription> bindings_;
    bool bound_ = false;
};

}  // namespace nqv
