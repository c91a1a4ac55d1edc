#pragma once
// A search bar: a rounded text field with a magnifier icon on a plain background, made to sit in
// a navigation bar as its title view. Typing into its field (the same synthesised keyboard input
// as any text field) tells the delegate of every change of the text; the return key is the
// search key; an optional Cancel button beside the field tells the delegate too. Becoming first
// responder hands that role to the field, so typed text goes there.
//
// Layout: background (its last subview) > field (TextField) > magnifier (ImageView), so the
// icon's superview is a text field. The delegate is held weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Reactive/Signal.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ImageView.hpp"
#include "Platform/UIKit/TextField.hpp"

namespace platform::ui {

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // Every change of the text, typed or set in code, with the new text.
    virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}
};

class SearchBar : public View {
public:
    static constexpr double kHeight = 44;

    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    std::string className() const override { return "SearchBar"; }

    const std::string& text() const { return field_->text(); }
    void setText(std::string text) { field_->setText(std::move(text)); }
    const std::string& placeholder() const { return field_->placeholder(); }
    void setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }
    ReturnKeyType returnKeyType() const { return field_->returnKeyType(); }
    void setReturnKeyType(ReturnKeyType type) { field_->setReturnKeyType(type); }
    // The return key is offered only while there is text.
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool enables) { enablesReturnKeyAutomatically_ = enables; }
    bool showsCancelButton() const { return cancelButton_ != nullptr; }
    void setShowsCancelButton(bool shows);

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SearchBarDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<TextField>& textField() const { return field_; }
    const std::shared_ptr<ImageView>& magnifier() const { return magnifier_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

    // The search key; nothing when the key is off for an empty text.
    bool pressSearch();

    bool canBecomeFirstResponder() const override { return field_->canBecomeFirstResponder(); }
    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    bool isEditing() const { return field_->isEditing(); }

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    class FieldListener;

    std::shared_ptr<View> background_;
    std::shared_ptr<TextField> field_;
    std::shared_ptr<ImageView> magnifier_;
    std::shared_ptr<Button> cancelButton_;
    // The field holds its delegate weakly; the bar keeps it.
    std::shared_ptr<FieldListener> fieldListener_;
    Subscription textSubscription_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    bool enablesReturnKeyAutomatically_ = false;
};

}  // namespace platform::ui
