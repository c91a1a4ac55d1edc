/*
 * Holds the delegate strongly, then passes it to the base sheet, so a delegate that no one else
 * owns stays alive.
 */
#include "Classes/Views/NQVActionSheet.hpp"

namespace nqv {

void NQVActionSheet::setDelegate(const std::shared_ptr<platform::ui::ActionSheetDelegate>& delegate) {
    strongDelegate_ = delegate;
    ActionSheet::setDelegate(delegate);
}

}  // namespace nqv
