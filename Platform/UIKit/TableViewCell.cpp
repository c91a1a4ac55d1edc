/*
 * Builds a table row's view and lays it out. The constructor fills the cell with a transparent
 * content view, and the labels and image view are made inside that content view on first use, each
 * marking the cell for layout. Selected and highlighted changes both go through updateBackgrounds.
 * Entering editing adds a delete button whose tap calls deleteHandler_. layoutSubviews reserves
 * the trailing width for the delete button or accessory, then frames the labels in the content
 * view by the cell style.
 */
#include "Platform/UIKit/TableViewCell.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/TableView.hpp"

namespace platform::ui {

TableViewCell::TableViewCell() : TableViewCell(TableViewCellStyle::Default) {}

// The cell starts 320 wide at the default height. The content view starts at the cell's bounds and
// is framed again in layoutSubviews; it has no background, so the cell's own background shows
// through.
TableViewCell::TableViewCell(TableViewCellStyle style)
    : View(Rect(0, 0, 320, kDefaultHeight)), style_(style), contentView_(std::make_shared<View>(bounds())) {
    setBackgroundColor(Color::whiteColor());
    contentView_->setBackgroundColor(std::nullopt);
    contentView_->setOpaque(false);
    addSubview(contentView_);
}

TableViewCell::~TableViewCell() = default;

// The style decides the look: a Value1 detail is gray at 17 points, a Subtitle detail is black at
// 12 points, and a Value2 title is 12 points, right-aligned, in the tint color.
std::shared_ptr<Label> TableViewCell::makeLabel(bool detail) {
    auto label = std::make_shared<Label>();
    label->setBackgroundColor(std::nullopt);
    if (detail) {
        label->setTextColor(style_ == TableViewCellStyle::Value1 ? Color::gray() : Color::black());
        label->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
    } else {
        label->setFont(Font::systemFont(style_ == TableViewCellStyle::Value2 ? 12 : 17));
        if (style_ == TableViewCellStyle::Value2) {
            label->setTextAlignment(TextAlignment::Right);
            label->setTextColor(tintColor());
        }
    }
    contentView_->addSubview(label);
    setNeedsLayout();
    return label;
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) textLabel_ = makeLabel(false);
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    // The Default style never makes a detail label, so callers must handle a null result.
    if (style_ == TableViewCellStyle::Default) return nullptr;
    if (!detailTextLabel_) detailTextLabel_ = makeLabel(true);
    return detailTextLabel_;
}

// The image view is made once and kept, so the reference stays valid for the cell's life.
ImageView& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return *imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    // The old accessory view leaves the view tree before the new one is added, so replacing one
    // never leaves two on screen.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, Animated) {
    selected_ = selected;
    updateBackgrounds();
}

void TableViewCell::setHighlighted(bool highlighted, Animated) {
    highlighted_ = highlighted;
    updateBackgrounds();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) { background_.setBackgroundView(*this, std::move(view)); }

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    background_.setSelectedBackgroundView(*this, *contentView_, std::move(view));
    updateBackgrounds();
}

void TableViewCell::updateBackgrounds() {
    // Highlight and selection show the same selected background, and the None selection style
    // shows it for neither.
    background_.showSelection((selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None);
}

void TableViewCell::setEditing(bool editing, Animated) {
    // Returning on an unchanged state keeps a second setEditing(true) from adding a second delete
    // button.
    if (editing_ == editing) return;
    editing_ = editing;
    if (editing_) {
        deleteButton_ = std::make_shared<Button>();
        deleteButton_->setTitle("Delete");
        deleteButton_->setBackgroundColor(Color::rgba(1, 59.0 / 255, 48.0 / 255));
        deleteButton_->setAccessibilityIdentifier("Delete");
        // The action holds the cell's link rather than the cell, and it checks the resolved cell
        // and the handler at tap time before calling.
        ViewLink self = link();
        addControlAction(*deleteButton_, ControlEvent::kTouchUpInside, [self](Control&) {
            auto* cell = static_cast<TableViewCell*>(self.get());
            if (cell && cell->deleteHandler_) cell->deleteHandler_(*cell);
        });
        addSubview(deleteButton_);
    } else if (deleteButton_) {
        deleteButton_->removeFromSuperview();
        deleteButton_.reset();
    }
    setNeedsLayout();
}

// The result is null when the superview is not a TableView, including when the cell has no
// superview.
TableView* TableViewCell::tableView() const { return dynamic_cast<TableView*>(superview()); }

void TableViewCell::prepareForReuse() {
    // Clears the three states; setEditing(false) also removes the delete button. Label text, the
    // image and the accessory are left as they are.
    setSelected(false);
    setHighlighted(false);
    setEditing(false);
}

double TableViewCell::accessoryWidth() const {
    // An accessory view 24 wide reserves 24 + 15 = 39; a system accessory type reserves 33; no
    // accessory reserves 0.
    if (accessoryView_) return accessoryView_->frame().width() + kTextMargin;
    return accessoryType_ == TableViewCellAccessoryType::None ? 0 : kAccessoryWidth;
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    Rect area = bounds();
    double trailing = accessoryWidth();
    if (deleteButton_) {
        // While editing, the delete button's 82 points replace the accessory's width rather than
        // add to it.
        trailing = kDeleteButtonWidth;
        deleteButton_->setFrame(Rect(area.maxX() - kDeleteButtonWidth, area.minY(), kDeleteButtonWidth, area.height()));
    }
    if (accessoryView_) {
        Rect frame = accessoryView_->frame();
        accessoryView_->setFrame(Rect(area.maxX() - kTextMargin - frame.width(), area.midY() - frame.height() / 2,
                                      frame.width(), frame.height()));
        accessoryView_->setHidden(deleteButton_ != nullptr);
    }
    background_.layout(area);
    // The content view stops where the trailing item begins, and its width is clamped at zero.
    contentView_->setFrame(Rect(area.minX(), area.minY(), std::max(0.0, area.width() - trailing), area.height()));

    Rect content = contentView_->bounds();
    double left = kTextMargin;
    if (imageView_ && imageView_->image()) {
        Size imageSize = imageView_->image()->size();
        imageView_->setFrame(Rect(kTextMargin, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height));
        // With a 30-wide image, the text starts at 15 * 2 + 30 = 60.
        left = kTextMargin * 2 + imageSize.width;
    }
    // With a trailing item, the text runs to the content view's edge; without one it keeps a
    // 15-point margin. In a 320-wide cell with no image: left 15, right 305, width 290.
    double right = content.maxX() - (trailing > 0 ? 0 : kTextMargin);
    double width = std::max(0.0, right - left);
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) textLabel_->setFrame(Rect(left, content.minY(), width, content.height()));
            break;
        case TableViewCellStyle::Value1: {
            // The title keeps its own width; a detail too long for the rest is shortened, never
            // drawn over the title.
            double titleWidth = textLabel_ && !textLabel_->text().empty() ? std::min(width, textLabel_->intrinsicContentSize().width) : 0;
            // With width 290 and a 100-wide title, detailRoom is 290 - 115 = 175, so a 200-wide
            // detail is cut to 175 and the title gets the remaining 115.
            double detailRoom = std::max(0.0, width - (titleWidth > 0 ? titleWidth + kTextMargin : 0));
            double detailWidth = detailTextLabel_ ? std::min(detailRoom, detailTextLabel_->intrinsicContentSize().width) : 0;
            if (detailTextLabel_) {
                detailTextLabel_->setTextAlignment(TextAlignment::Right);
                detailTextLabel_->setFrame(Rect(right - detailWidth, content.minY(), detailWidth, content.height()));
            }
            if (textLabel_) textLabel_->setFrame(Rect(left, content.minY(), std::max(0.0, width - detailWidth), content.height()));
            break;
        }
        case TableViewCellStyle::Value2: {
            // The Value2 title column is capped at 91 points, and the detail starts 6 points after
            // it.
            double titleWidth = std::min(width, 91.0);
            if (textLabel_) textLabel_->setFrame(Rect(left, content.minY(), titleWidth, content.height()));
            if (detailTextLabel_) {
                detailTextLabel_->setFrame(Rect(left + titleWidth + 6, content.minY(), std::max(0.0, width - titleWidth - 6),
                                                content.height()));
            }
            break;
        }
        case TableViewCellStyle::Subtitle: {
            // The height is split in half only when a detail label exists; otherwise the title
            // takes the full height.
            double half = content.height() / 2;
            if (textLabel_) textLabel_->setFrame(Rect(left, content.minY(), width, detailTextLabel_ ? half : content.height()));
            if (detailTextLabel_) detailTextLabel_->setFrame(Rect(left, content.minY() + half, width, half));
            break;
        }
    }
}

void TableViewCell::describeFields(std::vector<std::string>& fields) const {
    View::describeFields(fields);
    if (!reuseIdentifier_.empty()) fields.push_back(fmt::format("reuseIdentifier=\"{}\"", reuseIdentifier_));
    if (selected_) fields.push_back("selected");
    if (accessoryType_ != TableViewCellAccessoryType::None) {
        // The accessory type is logged as its enum number.
        fields.push_back(fmt::format("accessory={}", static_cast<int>(accessoryType_)));
    }
}

}  // namespace platform::ui
