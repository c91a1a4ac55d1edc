#pragma once
// What a list that shows item cells hears of their taps: a tap on the image area or on the text
// below it (and, for cells with one, their delete control). The list gives the two areas their
// meaning. Main thread only.

#include "Platform/UIKit/View.hpp"

namespace nqv {

class WEVItemCellTapDelegate {
public:
    virtual ~WEVItemCellTapDelegate() = default;
    virtual void tappedImageForCell(platform::ui::View& cell) = 0;
    virtual void tappedMetadataForCell(platform::ui::View& cell) = 0;
    // Sent only by cells with a delete control.
    virtual void tappedDeleteForCell(platform::ui::View&) {}
};

}  // namespace nqv
