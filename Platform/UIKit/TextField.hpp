#pragma once
// A one-line text field. Tests type into it as the keyboard would: every change asks the
// delegate's shouldChangeCharacters first and is dropped when it says no. It becomes first
// responder (editing begins) only inside a window. Its text is observable. The delegate is held
// weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/TextContent.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class TextField;

enum class KeyboardType { Default = 0, ASCIICapable = 1, NumbersAndPunctuation = 2, URL = 3, NumberPad = 4,
                          PhonePad = 5, NamePhonePad = 6, EmailAddress = 7, DecimalPad = 8 };
enum class ReturnKeyType { Default = 0, Go = 1, Next = 4, Search = 6, Done = 9 };

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    // `range` counts code points of the current text.
    virtual bool shouldChangeCharacters(TextField&, TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
};

class TextField : public View {
public:
    TextField();
    explicit TextField(const Rect& frame);

    std::string className() const override { return "TextField"; }

    const std::string& text() const { return text_.value(); }
    // Sets the text directly (no delegate question), as code does.
    void setText(std::string text);
    // The text: its current value on subscription, then every change.
    Signal<std::string> textSignal() const { return text_.signal(); }
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    // None draws the placeholder in the default light grey.
    void setPlaceholderColor(std::optional<Color> color) { placeholderColor_ = color; }
    // Room kept free left of the text, for an icon the field carries as a subview.
    double leftTextInset() const { return leftTextInset_; }
    void setLeftTextInset(double inset) { leftTextInset_ = inset; }
    const Font& font() const { return content_.font(); }
    // None gives the default.
    void setFont(std::optional<Font> font);
    Color textColor() const { return content_.textColor(); }
    void setTextColor(const Color& color) { content_.setTextColor(color); }
    TextAlignment textAlignment() const { return content_.textAlignment(); }
    void setTextAlignment(TextAlignment alignment) { content_.setTextAlignment(alignment); }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEditing() const { return editing_; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }

    // Keyboard input: replaces `range` (clipped to the text) with `replacement` if the delegate
    // allows it; true when the text changed.
    bool replaceCharacters(TextRange range, const std::string& replacement);
    // Types at the end of the text.
    bool insertText(const std::string& text);
    // Deletes the last character.
    bool deleteBackward();
    // The return key: asks the delegate; true when it agreed.
    bool pressReturn();

    bool canBecomeFirstResponder() const override { return enabled_; }
    // Becoming first responder begins editing; resigning ends it.
    bool becomeFirstResponder() override { return beginEditing(); }
    bool resignFirstResponder() override { return endEditing(); }
    bool beginEditing();
    bool endEditing();

    Size intrinsicContentSize() const override;
    void drawContent(GraphicsContext& context) const override;
    void applyStyle(const StyleDeclarations& style) override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    Property<std::string> text_;
    std::string placeholder_;
    // The look of the text and placeholder: one line, cut at the tail. The text itself lives in
    // text_, which is observable.
    TextContent content_{Font::systemFont(17), LineBreakMode::TruncateTail, 1};
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool secure_ = false;
    std::optional<Color> placeholderColor_;
    double leftTextInset_ = 0;
    bool enabled_ = true;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace platform::ui
