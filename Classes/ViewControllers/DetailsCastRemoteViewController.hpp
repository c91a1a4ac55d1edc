#pragma once
// The small remote that a details page shows in its hero while its own item plays on the cast
// receiver: the programme's titles from the cast state and a play/pause button that pauses or
// resumes the receiver through the cast manager. The page embeds it as a child screen whose view
// fills the hero area, and removes it when the receiver stops or moves to another item.
//
// Main thread only. Reaches the cast manager through the context it is given; its observation of
// the cast state holds it weakly and ends with it.

#include <memory>

#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Reactive/Subscription.hpp"
#include "Platform/UIKit/Button.hpp"

namespace nqv {

struct ChromecastStateDataModel;

class DetailsCastRemoteViewController : public WEVViewController {
public:
    std::string className() const override { return "DetailsCastRemoteViewController"; }

    void viewDidLoad() override;

    // Pauses a playing receiver, resumes a paused one.
    void pausePressed();

    const std::shared_ptr<NQVLabel>& primaryTitle() const { return primaryTitle_; }
    const std::shared_ptr<NQVLabel>& secondaryTitle() const { return secondaryTitle_; }
    const std::shared_ptr<platform::ui::Button>& pauseButton() const { return pauseButton_; }

private:
    void showState(const ChromecastStateDataModel& state);

    std::shared_ptr<NQVLabel> primaryTitle_;
    std::shared_ptr<NQVLabel> secondaryTitle_;
    std::shared_ptr<platform::ui::Button> pauseButton_;
    platform::Subscription stateObservation_;
};

}  // namespace nqv
