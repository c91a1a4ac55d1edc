#pragma once
// The background views of a list cell (table or collection view cell): a background view at the
// back of the cell, and a selected-background view just below the content view that shows only
// while the cell shows its selection. Both fill the cell. Owned by its cell; main thread only.

#include <memory>

#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class CellBackground {
public:
    const std::shared_ptr<View>& backgroundView() const { return background_; }
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackground_; }

    // Each takes the previous view out of the cell and puts the new one (if any) in.
    void setBackgroundView(View& cell, std::shared_ptr<View> view);
    void setSelectedBackgroundView(View& cell, View& contentView, std::shared_ptr<View> view);

    void showSelection(bool shows);
    void layout(const Rect& area);

private:
    std::shared_ptr<View> background_;
    std::shared_ptr<View> selectedBackground_;
    bool showsSelection_ = false;
};

}  // namespace platform::ui
