#pragma once
// One help answer: the question, two empty lines and the answer in one wrapping label that
// scrolls when it is taller than the screen. Each time it is about to appear it reports the
// question to the analytics facade. Set the entry and the context before it is shown; whoever
// pushes it sets its title. Main thread only.

#include <memory>

#include "Classes/DataModels/HelpItem.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class ApplicationContext;
class NQVLabel;

class HelpItemViewController : public platform::ui::ViewController {
public:
    static constexpr double kMargin = 20;

    HelpItemViewController() = default;
    std::string className() const override { return "HelpItemViewController"; }

    const HelpItemPtr& dataModel() const { return dataModel_; }
    void setDataModel(HelpItemPtr dataModel) { dataModel_ = std::move(dataModel); }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    void setContext(std::shared_ptr<ApplicationContext> context) { context_ = std::move(context); }
    const std::shared_ptr<NQVLabel>& label() const { return label_; }
    const std::shared_ptr<platform::ui::ScrollView>& scrollView() const { return scrollView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    HelpItemPtr dataModel_;
    std::shared_ptr<ApplicationContext> context_;
    std::shared_ptr<NQVLabel> label_;
    std::shared_ptr<platform::ui::ScrollView> scrollView_;
};

}  // namespace nqv
