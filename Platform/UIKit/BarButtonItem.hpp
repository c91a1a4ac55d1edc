#pragma once
// A button of a navigation bar or toolbar: a title, an image, a system item (Done, Cancel, Edit,
// ...) or a custom view of the screen's. The bar shows it through `view()`: the custom view, or a
// button made on first use whose tap runs the item's action (while the item is enabled). Changes
// reach the bar that shows the item. The action is a callback that should hold its receiver weakly.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };
enum class BarButtonSystemItem { Done = 0, Cancel = 1, Edit = 2, Save = 3, Add = 4, FlexibleSpace = 5, FixedSpace = 6,
                                 Compose = 7, Reply = 8, Action = 9, Organize = 10, Bookmarks = 11, Search = 12,
                                 Refresh = 13, Stop = 14, Camera = 15, Trash = 16, Play = 17, Pause = 18, Rewind = 19,
                                 FastForward = 20, Undo = 21, Redo = 22 };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style, Action action);
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<const Image> image, BarButtonItemStyle style, Action action);
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

    BarButtonItem() = default;
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    double width() const { return width_; }
    void setWidth(double width);
    void setAction(Action action) { action_ = std::move(action); }
    bool hasAction() const { return static_cast<bool>(action_); }

    // Runs the action, if the item is enabled.
    void perform();
    // What a bar shows for the item.
    std::shared_ptr<View> view();
    // The title the item shows: its own, or the system item's.
    std::string displayedTitle() const;

    // The bar showing the item hears of changes through this (the bar sets it).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void invalidateView();

    std::optional<std::string> title_;
    std::shared_ptr<const Image> image_;
    std::shared_ptr<View> customView_;
    std::optional<BarButtonSystemItem> systemItem_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    bool enabled_ = true;
    long tag_ = 0;
    double width_ = 0;
    Action action_;
    std::shared_ptr<View> madeView_;
    std::function<void()> changed_;
};

// The title of a system item ("Done", "Cancel", "Edit", ...); empty for icons and spaces.
std::string titleOfSystemItem(BarButtonSystemItem item);

}  // namespace platform::ui
