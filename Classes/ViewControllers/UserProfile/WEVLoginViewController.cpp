/*
 * Gives every sign-in screen its Cancel button, its page-view records and its loading overlay. The
 * Cancel handler reaches the screen weakly and calls the virtual cancelPressed, so a subclass
 * override takes effect. The context and the task manager are reached through weak links, and the
 * work is skipped when they are gone.
 */
#include "Classes/ViewControllers/UserProfile/WEVLoginViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/NavigationItem.hpp"
#include "Platform/UIKit/ProgressOverlay.hpp"

namespace nqv {

void WEVLoginViewController::viewDidLoad() {
    WEVViewController::viewDidLoad();
    // The form sheet shows the screen's own view: without a colour the dimmed screen behind shows through.
    view()->setBackgroundColor(platform::ui::Color::whiteColor());
    // Weak: the bar may hold its items longer than the screen.
    std::weak_ptr<WEVLoginViewController> weak = sharedAs<WEVLoginViewController>();
    navigationItem().setRightBarButtonItem(platform::ui::BarButtonItem::withSystemItem(
        platform::ui::BarButtonSystemItem::Cancel, [weak](platform::ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->cancelPressed();
        }));
}

void WEVLoginViewController::cancelPressed() {
    // If the flow's manager is gone, the tap does nothing.
    if (auto manager = taskManager()) manager->cancel();
}

// The context is weak and locked on each call; with no context or no metrics nothing is recorded.
// The integer registration point is cast to NQVMetricsRegistrationPoint as it stands.
void WEVLoginViewController::recordPage(const std::string& page, std::int64_t registrationPoint) const {
    if (context() && context()->metrics()) {
        context()->metrics()->onPage({page}, static_cast<NQVMetricsRegistrationPoint>(registrationPoint));
    }
}

void WEVLoginViewController::recordPage(const std::string& page, std::int64_t registrationPoint,
                                        const std::string& affiliateName) const {
    if (context() && context()->metrics()) {
        context()->metrics()->onPage({page}, static_cast<NQVMetricsRegistrationPoint>(registrationPoint), affiliateName);
    }
}

void WEVLoginViewController::showLoadingWhile(const platform::Property<bool>& busy) {
    std::weak_ptr<WEVLoginViewController> weak = sharedAs<WEVLoginViewController>();
    // Assigning loading_ drops the earlier subscription, so only the latest flag drives the
    // overlay.
    loading_ = busy.observe([weak](const bool& isBusy) {
        auto self = weak.lock();
        if (!self) return;
        if (isBusy) {
            platform::ui::ProgressOverlay::show(*self->view(), platform::ui::Animated::Yes, platform::localizedString("Loading"));
        } else {
            platform::ui::ProgressOverlay::hideAll(*self->view(), platform::ui::Animated::Yes);
        }
    });
}

}  // namespace nqv
