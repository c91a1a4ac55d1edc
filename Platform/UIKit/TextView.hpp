#pragma once
// A text view for reading: text or attributed text laid out at the view's width inside the text
// container inset (and the line fragment padding of 5 points on each side), wrapping by words.
// It reports the rectangle of a character range. Editing is not supported (isEditable only
// records the flag). With scrolling off it sizes itself to its text. Main thread only.

#include <optional>
#include <string>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/TextContent.hpp"
#include "Platform/UIKit/TextLayout.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class TextView : public View {
public:
    static constexpr double kLineFragmentPadding = 5;

    TextView();
    explicit TextView(const Rect& frame);

    std::string className() const override { return "TextView"; }

    std::string text() const { return content_.text(); }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return content_.attributedText(); }
    void setAttributedText(std::optional<AttributedString> text);
    const Font& font() const { return content_.font(); }
    // The font of characters without one of their own; none gives the default.
    void setFont(std::optional<Font> font);
    Color textColor() const { return content_.textColor(); }
    void setTextColor(const Color& color) { content_.setTextColor(color); }
    TextAlignment textAlignment() const { return content_.textAlignment(); }
    void setTextAlignment(TextAlignment alignment) { content_.setTextAlignment(alignment); }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);

    // The box of a character range, in the view's coordinates; null when the range shows nothing.
    Rect rectForCharacterRange(TextRange range) const;
    // The text laid out at a view width.
    TextLayout layoutForWidth(double width) const;

    Size intrinsicContentSize() const override;
    bool hasWidthDependentIntrinsicHeight() const override { return !scrollEnabled_; }
    Size intrinsicContentSizeForWidth(double width) const override;
    Size sizeThatFits(Size size) const override;
    void drawContent(GraphicsContext& context) const override;
    void applyStyle(const StyleDeclarations& style) override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void textDidChange();

    TextContent content_{Font::systemFont(12), LineBreakMode::WordWrap, 0};
    EdgeInsets inset_{8, 0, 8, 0};
    bool editable_ = false;
    bool selectable_ = true;
    bool scrollEnabled_ = true;
};

}  // namespace platform::ui
