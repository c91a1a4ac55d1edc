#pragma once
// A table row's view. Screens put their own views in the content view; the platform's cell styles
// give a text label (and a detail label for the Value1, Value2 and Subtitle styles) and an image
// view, made on first use. The cell carries an accessory (a system indicator or a view of the
// screen's), a selection style, selected and highlighted states, and while its table is editing
// a delete button that commits the row's deletion.
//
// Cells registered with a table are made with their plain constructor (a subclass picks its style
// by passing it to this constructor) and get the reuse identifier from the table. A recycled cell
// gets prepareForReuse before the table hands it out again. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/CellBackground.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class TableView;

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2, Default = 3 };
enum class TableViewCellAccessoryType { None = 0, DisclosureIndicator = 1, DetailDisclosureButton = 2, Checkmark = 3, DetailButton = 4 };
enum class TableViewCellEditingStyle { None = 0, Delete = 1, Insert = 2 };

class TableViewCell : public View {
public:
    static constexpr double kDefaultHeight = 44;
    static constexpr double kTextMargin = 15;
    static constexpr double kAccessoryWidth = 33;
    static constexpr double kDeleteButtonWidth = 82;

    TableViewCell();
    explicit TableViewCell(TableViewCellStyle style);
    ~TableViewCell() override;

    std::string className() const override { return "TableViewCell"; }

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    View& contentView() { return *contentView_; }
    const std::shared_ptr<View>& contentViewPointer() const { return contentView_; }
    // The style's labels, made on first use; the detail label is none for the Default style.
    // Subclasses may restyle them on every read.
    virtual std::shared_ptr<Label> textLabel();
    virtual std::shared_ptr<Label> detailTextLabel();
    ImageView& imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, Animated animated = Animated::No);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, Animated animated = Animated::No);

    const std::shared_ptr<View>& backgroundView() const { return background_.backgroundView(); }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return background_.selectedBackgroundView(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset) { separatorInset_ = inset; }

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, Animated animated = Animated::No);
    // The delete button shown while editing, none otherwise.
    Button* deleteConfirmationButton() const { return deleteButton_.get(); }

    // The table showing the cell, if any.
    TableView* tableView() const;

    // Called before the table hands a recycled cell out again; overrides call the base.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    friend class TableView;

    std::shared_ptr<Label> makeLabel(bool detail);
    double accessoryWidth() const;
    void updateBackgrounds();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    CellBackground background_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    EdgeInsets separatorInset_{0, kTextMargin, 0, 0};
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    std::shared_ptr<Button> deleteButton_;
    // Set by the table while the cell shows one of its rows: commits the row's deletion.
    std::function<void(TableViewCell&)> deleteHandler_;
};

}  // namespace platform::ui
