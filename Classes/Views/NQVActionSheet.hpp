#pragma once
// An action sheet that keeps its delegate alive for as long as the sheet lives, so that a caller
// may hand it a delegate object nobody else holds. Main thread only.

#include <memory>

#include "Platform/UIKit/ActionSheet.hpp"

namespace nqv {

class NQVActionSheet : public platform::ui::ActionSheet {
public:
    // Keeps the delegate strongly, then hands it to the sheet (which holds it weakly).
    void setDelegate(const std::shared_ptr<platform::ui::ActionSheetDelegate>& delegate) override;

    const std::shared_ptr<platform::ui::ActionSheetDelegate>& strongDelegate() const { return strongDelegate_; }
    void setStrongDelegate(std::shared_ptr<platform::ui::ActionSheetDelegate> delegate) {
        strongDelegate_ = std::move(delegate);
    }

private:
    std::shared_ptr<platform::ui::ActionSheetDelegate> strongDelegate_;
};

}  // namespace nqv
