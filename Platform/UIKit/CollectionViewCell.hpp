/*
 * The two state flags are kept apart but drive one background switch, so an item that is both
 * selected and highlighted keeps its selected look until both are cleared. The setters are
 * virtual; the stored flag and the background update happen only in the base implementation, so an
 * override that skips it leaves them stale.
 */
#pragma once
// A collection item's view: a content view for the screen's subviews, optional background and
// selected-background views, and selected and highlighted states. Main thread only.

#include <memory>

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/CellBackground.hpp"
#include "Platform/UIKit/CollectionReusableView.hpp"

namespace platform::ui {

class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const Rect& frame);

    std::string className() const override { return "CollectionViewCell"; }

    // The reference is always valid: the content view is created in the constructor and has no
    // setter.
    View& contentView() { return *contentView_; }
    const std::shared_ptr<View>& contentViewPointer() const { return contentView_; }
    // Both background getters return references into CellBackground, which change when the view is
    // replaced.
    const std::shared_ptr<View>& backgroundView() const { return background_.backgroundView(); }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return background_.selectedBackgroundView(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void updateBackgrounds();

    std::shared_ptr<View> contentView_;
    CellBackground background_;
    // Both flags are false for a new cell and again after prepareForReuse.
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace platform::ui
