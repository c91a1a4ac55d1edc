/*
 * Maps each numbered label type to a face, a point size, and wrap and shrink flags, then applies
 * those settings to the label.
 */
#include "Classes/Views/NQVLabel.hpp"

#include "Classes/Views/NQVFonts.hpp"
#include "Platform/UIKit/Font.hpp"

namespace nqv {

// Types 12 and 15 give identical settings. Only types 10, 13 and 20 shrink, and only types 4, 5,
// 6, 16, 17, 18 and 19 wrap.
std::optional<NQVLabel::LabelTypeStyle> NQVLabel::styleForLabelType(std::int64_t labelType) {
    switch (labelType) {
    case 2: return LabelTypeStyle{kNQVFontName_Medium, 8, false, false};
    case 3: return LabelTypeStyle{kNQVFontName_Light, 12, false, false};
    case 4: return LabelTypeStyle{kNQVFontName_Medium, 12, true, false};
    case 5: return LabelTypeStyle{kNQVFontName_Light, 12, true, false};
    case 6: return LabelTypeStyle{kNQVFontName_Light, 16, true, false};
    case 7: return LabelTypeStyle{kNQVFontName_ExtraLight, 12, false, false};
    case 10: return LabelTypeStyle{kNQVFontName_Light, 48, false, true};
    case 11: return LabelTypeStyle{kNQVFontName_Light, 22, false, false};
    case 12: return LabelTypeStyle{kNQVFontName_Light, 18, false, false};
    case 13: return LabelTypeStyle{kNQVFontName_Light, 12, false, true};
    case 14: return LabelTypeStyle{kNQVFontName_Medium, 22, false, false};
    case 15: return LabelTypeStyle{kNQVFontName_Light, 18, false, false};
    case 16: return LabelTypeStyle{kNQVFontName_Light, 14, true, false};
    case 17: return LabelTypeStyle{kNQVFontName_Medium, 18, true, false};
    case 18: return LabelTypeStyle{kNQVFontName_Light, 18, true, false};
    case 19: return LabelTypeStyle{kNQVFontName_Light, 44, true, false};
    case 20: return LabelTypeStyle{kNQVFontName_Light, 26, false, true};
    default: return std::nullopt;  // 1, 8, 9 and anything outside 1-20
    }
}

void NQVLabel::setLabelType(std::int64_t labelType) {
    auto style = styleForLabelType(labelType);
    // An unknown type returns before any setter runs, so the label keeps its current look.
    if (!style) return;
    // An unregistered face gives no font, and the label falls back to the default label font.
    setFont(platform::ui::Font::named(style->faceName, style->size));
    // Wrapping sets word wrap with unlimited lines. A type without this flag does not reset these
    // settings, so a wrap set by an earlier type stays.
    if (style->wraps) {
        setLineBreakMode(platform::ui::LineBreakMode::WordWrap);
        setNumberOfLines(0);
    }
    // Shrinking lets the font scale down to half its size to fit the width. Nothing here ever
    // turns shrinking off again.
    if (style->shrinks) {
        setMinimumScaleFactor(0.5);
        setAdjustsFontSizeToFitWidth(true);
    }
}

}  // namespace nqv
