/*
 * Stores button titles in order, returning each new index, and forwards a reported click to the
 * delegate only while the delegate still exists.
 */
#include "Platform/UIKit/ActionSheet.hpp"

namespace platform::ui {

long ActionSheet::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    return static_cast<long>(buttonTitles_.size()) - 1;
}

void ActionSheet::clickButtonAtIndex(long buttonIndex) {
    if (auto delegate = delegate_.lock()) delegate->clickedButtonAtIndex(*this, buttonIndex);
}

}  // namespace platform::ui
