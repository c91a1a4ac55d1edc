/*
 * Shows one form field in a table cell and forwards edits and taps to the FormController passed to
 * setField. Both setField and setValue end in update, which reads the current value through the
 * controller and resolves the field's type from it. It then sets the title, detail text,
 * accessory, selection style and enabled state. Tapping an option row opens an option list on the
 * nearest screen; other tappable rows hand the field to the controller's performAction.
 */
#include "Platform/UIKit/Form/FormBaseCell.hpp"

#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/Form/FormOptionListViewController.hpp"
#include "Platform/UIKit/NavigationController.hpp"

namespace platform::ui {

namespace {
std::function<void(Label&)>& labelAppearance() {
    static std::function<void(Label&)> appearance;
    return appearance;
}

// The screen whose view holds the table, for pushing the option list.
std::shared_ptr<ViewController> screenShowing(View& view) {
    // Walks up the superview chain and takes the first view that a view controller owns as its
    // view.
    for (View* current = &view; current; current = current->superview()) {
        if (auto screen = ViewController::viewControllerForView(*current)) return screen;
    }
    return nullptr;
}
}  // namespace

FormBaseCell::FormBaseCell() : FormBaseCell(TableViewCellStyle::Value1) {}

FormBaseCell::FormBaseCell(TableViewCellStyle style) : TableViewCell(style) {}

void FormBaseCell::setLabelAppearance(std::function<void(Label&)> appearance) { labelAppearance() = std::move(appearance); }

std::shared_ptr<Label> FormBaseCell::textLabel() {
    auto label = TableViewCell::textLabel();
    // The appearance is applied on every read, so a style set elsewhere on the label is overridden
    // the next time the cell reads it.
    if (label && labelAppearance()) labelAppearance()(*label);
    return label;
}

std::shared_ptr<Label> FormBaseCell::detailTextLabel() {
    auto label = TableViewCell::detailTextLabel();
    if (label && labelAppearance()) labelAppearance()(*label);
    return label;
}

void FormBaseCell::setField(FormField field, const std::shared_ptr<FormController>& controller) {
    field_ = std::move(field);
    controller_ = controller;
    update();
}

FormValue FormBaseCell::value() const {
    auto controller = formController();
    return controller ? controller->valueForField(field_) : FormValue();
}

bool FormBaseCell::setValue(const FormValue& value) {
    auto controller = formController();
    // Without a live controller nothing is written. Update runs either way, so the cell shows what
    // the form now holds.
    bool written = controller && controller->setValueForField(field_, value);
    update();
    return written;
}

void FormBaseCell::update() {
    FormValue current = value();
    FormFieldType kind = field_.resolvedType(current);
    auto title = textLabel();
    title->setText(field_.displayTitle());
    if (field_.textLabelAlignment) title->setTextAlignment(*field_.textLabelAlignment);
    if (kind == FormFieldType::Label || kind == FormFieldType::Action) title->setNumberOfLines(0);

    if (auto detail = detailTextLabel()) {
        std::string shown;
        bool showsValue = kind == FormFieldType::ReadOnly || kind == FormFieldType::Option || kind == FormFieldType::OptionPicker;
        if (showsValue) {
            // A null value or an empty string shows the placeholder in light gray; any other value
            // goes through displayValue in gray.
            bool empty = current.is_null() || (current.is_string() && current.get<std::string>().empty());
            shown = empty ? field_.placeholder.value_or("") : field_.displayValue(current);
            detail->setTextColor(empty ? Color::lightGray() : Color::gray());
        }
        detail->setText(shown);
    }
    setAccessoryType(kind == FormFieldType::Option ? TableViewCellAccessoryType::DisclosureIndicator
                                                   : TableViewCellAccessoryType::None);
    // Option, picker and action rows are always tappable. Label and read-only rows are tappable
    // only when they have an action name or handler.
    bool tappable = kind == FormFieldType::Option || kind == FormFieldType::OptionPicker || kind == FormFieldType::Action ||
                    ((kind == FormFieldType::Label || kind == FormFieldType::ReadOnly) &&
                     (!field_.action.empty() || field_.actionHandler));
    setSelectionStyle(tappable ? TableViewCellSelectionStyle::Default : TableViewCellSelectionStyle::None);
    bool enabled = field_.enabled.value_or(true);
    contentView().setUserInteractionEnabled(enabled);
    setUserInteractionEnabled(enabled);
    if (field_.cellBackgroundColor) setBackgroundColor(field_.cellBackgroundColor);
    setNeedsLayout();
}

void FormBaseCell::didSelect(TableView&, FormController& controller) {
    FormValue current = value();
    FormFieldType kind = field_.resolvedType(current);
    if (!field_.enabled.value_or(true)) return;
    if (kind == FormFieldType::Option) {
        auto screen = screenShowing(*this);
        // Pushes onto the screen itself when it is a navigation controller, otherwise onto its
        // navigation controller. Failing both, it presents the list wrapped in a new navigation
        // controller, and with no screen at all the tap does nothing.
        NavigationController* navigation = screen ? dynamic_cast<NavigationController*>(screen.get()) : nullptr;
        if (!navigation && screen) navigation = screen->navigationController();
        auto list = std::make_shared<FormOptionListViewController>(field_, controller.shared_from_this());
        if (navigation) {
            navigation->pushViewController(list, Animated::Yes);
        } else if (screen) {
            screen->presentViewController(std::make_shared<NavigationController>(list), Animated::Yes);
        }
        return;
    }
    if (!field_.action.empty() || field_.actionHandler) controller.performAction(field_, *this);
}

void FormBaseCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Clears the field and controller, so a reused cell cannot reach the previous row's form
    // before setField runs again.
    field_ = FormField();
    controller_.reset();
}

}  // namespace platform::ui
