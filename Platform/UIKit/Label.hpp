#pragma once
// A label: read-only text in one font, colour and alignment, or attributed text, on as many lines
// as `numberOfLines` allows (0: any), broken and truncated by `lineBreakMode`, and optionally
// shrunk to fit its width down to `minimumScaleFactor`. Its intrinsic size is its text's size
// (on one line, or wrapped at `preferredMaxLayoutWidth` or at the width layout gives it). Text is
// drawn vertically centred in the rectangle given to drawTextInRect. Main thread only.

#include <optional>
#include <string>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/TextContent.hpp"
#include "Platform/UIKit/TextLayout.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    std::string className() const override { return "Label"; }

    std::string text() const { return content_.text(); }
    void setText(std::string text);
    // The attributed text if set, else none.
    const std::optional<AttributedString>& attributedText() const { return content_.attributedText(); }
    void setAttributedText(std::optional<AttributedString> text);

    const Font& font() const { return content_.font(); }
    // Applies to the whole text (also to attributed text); none gives the default label font.
    void setFont(std::optional<Font> font);
    Color textColor() const { return content_.textColor(); }
    // Applies to the whole text (also to attributed text).
    void setTextColor(const Color& color) { content_.setTextColor(color); }
    TextAlignment textAlignment() const { return content_.textAlignment(); }
    void setTextAlignment(TextAlignment alignment) { content_.setTextAlignment(alignment); }
    int numberOfLines() const { return content_.numberOfLines(); }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return content_.lineBreakMode(); }
    void setLineBreakMode(LineBreakMode mode);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    Size intrinsicContentSize() const override;
    bool hasWidthDependentIntrinsicHeight() const override;
    Size intrinsicContentSizeForWidth(double width) const override;
    Size sizeThatFits(Size size) const override;
    double firstBaselineOffsetFromTop() const override;
    double lastBaselineOffsetFromBottom() const override;

    // The text's rectangle inside `bounds` (the plain label's measurement), at most that many lines.
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    // Draws the text inside `rect`, vertically centred.
    virtual void drawTextInRect(GraphicsContext& context, const Rect& rect) const;
    void drawContent(GraphicsContext& context) const override;

    // The fraction of the font size the text is drawn at in a box of that width (1 unless shrinking).
    double fontScaleForWidth(double width) const;
    // The text laid out as it is drawn in a box of that width.
    TextLayout layoutForWidth(double width) const;

    void applyStyle(const StyleDeclarations& style) override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void textDidChange();

    TextContent content_{Font::defaultLabelFont(), LineBreakMode::TruncateTail, 1,
                         TextContent::AttributedRestyling::Restyle};
    double minimumScaleFactor_ = 0;
    bool adjustsFontSizeToFitWidth_ = false;
    double preferredMaxLayoutWidth_ = 0;
};

}  // namespace platform::ui
