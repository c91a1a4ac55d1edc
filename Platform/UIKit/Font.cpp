/*
 * Builds fonts from faces held by the shared FontRegistry and turns each face's metrics, kept in
 * font units, into points by multiplying by size / unitsPerEm. For example, 2048 units per em and
 * an ascender of 1901 at 17 points gives 1901 × 17 / 2048 ≈ 15.78 points. Characters the face
 * lacks fall back to the system face, and text widths decode UTF-8 and add each code point's
 * advance through that same fallback.
 */
#include "Platform/UIKit/Font.hpp"

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/FontRegistry.hpp"

namespace platform::ui {

std::optional<Font> Font::named(const std::string& name, double size) {
    auto face = FontRegistry::shared().face(name);
    // The test is written as !(size > 0), so zero, negative and NaN sizes all give no font.
    if (!face || !(size > 0)) return std::nullopt;
    return Font(name, size, std::move(face));
}

Font Font::systemFont(double size) {
    // A size of zero or less becomes 17 points. The system face must be registered, so its absence
    // stops the process instead of returning no font.
    auto font = named(kSystemFontName, size > 0 ? size : kDefaultLabelFontSize);
    if (!font) preconditionFailure("the system font is not installed (fonts-dejavu-core)");
    return *font;
}

Font Font::boldSystemFont(double size) {
    auto font = named(kBoldSystemFontName, size > 0 ? size : kDefaultLabelFontSize);
    return font ? *font : systemFont(size);
}

Font Font::withSize(double size) const { return Font(name_, size > 0 ? size : size_, face_); }

double Font::ascender() const { return face_->ascender() * scale(); }
double Font::descender() const { return face_->descender() * scale(); }
double Font::leading() const { return face_->lineGap() * scale(); }
double Font::lineHeight() const { return ascender() - descender() + leading(); }
double Font::capHeight() const { return face_->capHeight() * scale(); }
double Font::xHeight() const { return face_->xHeight() * scale(); }

Font Font::forCharacter(char32_t character) const {
    // Index 0 is the missing glyph, so a nonzero index means this face draws the character;
    // control characters below U+0020 also stay with this font.
    if (character < 0x20 || face_->glyphIndex(character) != 0) return *this;
    bool bold = face_->styleName().find("Bold") != std::string::npos;
    Font fallback = bold ? boldSystemFont(size_) : systemFont(size_);
    // When the fallback is this same face, or it lacks the glyph too, this font is kept, so its
    // own missing glyph is drawn.
    if (fallback.face_ == face_ || fallback.face_->glyphIndex(character) == 0) return *this;
    return fallback;
}

double Font::advance(char32_t character) const {
    // The common case, a glyph of this face, without making a font.
    if (auto glyph = face_->glyphIndex(character); glyph != 0 || character < 0x20) return face_->advance(glyph) * scale();
    const Font drawing = forCharacter(character);
    return drawing.face_->advance(drawing.face_->glyphIndex(character)) * drawing.scale();
}

double Font::widthOfText(std::string_view text) const {
    double width = 0;
    for (char32_t character : decodeUTF8(text)) width += advance(character);
    return width;
}

std::u32string decodeUTF8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        auto byte = static_cast<unsigned char>(text[index]);
        // The length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives
        // 3 and 11110xxx gives 4. Continuation bytes and 0xF8 upward give 0. For example, 0xE2 >>
        // 4 is 0xE, so the length is 3.
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        // A bad lead byte, or a sequence that runs past the end, costs one U+FFFD and one byte,
        // and the next byte is read as a new lead.
        if (length == 0 || index + length > text.size()) {
            result.push_back(0xFFFD);
            ++index;
            continue;
        }
        // Keeps the payload bits of the lead byte. For length 3, 0xFF >> 4 is 0x0F, so 0xE2 gives
        // 0x2.
        char32_t value = length == 1 ? byte : byte & (0xFF >> (length + 1));
        bool valid = true;
        for (int offset = 1; offset < length; ++offset) {
            auto next = static_cast<unsigned char>(text[index + offset]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            value = (value << 6) | (next & 0x3F);
        }
        // A bad continuation byte, a value past U+10FFFF or a UTF-16 surrogate also yields one
        // U+FFFD and skips only the lead byte.
        if (!valid || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            result.push_back(0xFFFD);
            ++index;
            continue;
        }
        result.push_back(value);
        index += length;
    }
    return result;
}

std::string encodeUTF8(std::u32string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char32_t value : text) {
        if (value < 0x80) {
            result.push_back(static_cast<char>(value));
        } else if (value < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (value >> 6)));
            result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (value >> 12)));
            result.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (value >> 18)));
            result.push_back(static_cast<char>(0x80 | ((value >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (value & 0x3F)));
        }
    }
    return result;
}

}  // namespace platform::ui
