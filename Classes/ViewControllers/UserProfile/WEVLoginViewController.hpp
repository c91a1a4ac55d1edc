#pragma once
// The base of every sign-in screen: the flow's manager (weak) and a Cancel button on the screen's
// own navigation item that cancels the whole flow. Subclasses replace `cancelPressed` where their
// Cancel means something else. Main thread only.
//
// Unlike other screens, a sign-in screen holds the application context weakly: the flow that owns
// the screen belongs to the context, so a strong link back would keep the context, the flow and
// its screens alive for good when the application ends with a flow open.

#include <memory>

#include "Classes/Login/LoginTask.hpp"
#include "Classes/ViewControllers/WEVViewController.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/Reactive/Subscription.hpp"

namespace nqv {

class WEVLoginViewController : public WEVViewController {
public:
    std::string className() const override { return "WEVLoginViewController"; }
    // Puts the Cancel button on the screen's navigation item.
    void viewDidLoad() override;

    // Hides the base's strong context (held weakly here, see above).
    std::shared_ptr<ApplicationContext> context() const { return weakContext_.lock(); }
    void setContext(std::shared_ptr<ApplicationContext> context) override { weakContext_ = std::move(context); }

    std::shared_ptr<TaskManager> taskManager() const { return taskManager_.lock(); }
    void setTaskManager(std::weak_ptr<TaskManager> manager) { taskManager_ = std::move(manager); }

    virtual void cancelPressed();

protected:
    // The page view of a one-part path with a registration point (no context, no page view).
    void recordPage(const std::string& page, std::int64_t registrationPoint) const;
    void recordPage(const std::string& page, std::int64_t registrationPoint, const std::string& affiliateName) const;

    // Covers the screen with the "Loading" overlay while `busy` holds (for as long as the screen
    // lives; a later call replaces the earlier one).
    void showLoadingWhile(const platform::Property<bool>& busy);

private:
    std::weak_ptr<TaskManager> taskManager_;
    platform::Subscription loading_;
    std::weak_ptr<ApplicationContext> weakContext_;
};

}  // namespace nqv
