/*
 * Forwards a press on the button row to the form field's action handler, passing this cell.
 */
#include "Classes/Views/CustomButtonCell.hpp"

namespace nqv {

void CustomButtonCell::buttonAction() {
    if (field().actionHandler) field().actionHandler(*this);
}

}  // namespace nqv
