#pragma once
// A font: a registered face at a point size, with its metrics in points. Plain value; any
// thread. Fonts are equal when their face names and sizes are.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/UIKit/FontFace.hpp"

namespace platform::ui {

class Font {
public:
    // The platform's default label font size.
    static constexpr double kDefaultLabelFontSize = 17;

    // The face registered under `name` at `size` points, or none for an unknown face.
    static std::optional<Font> named(const std::string& name, double size);
    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    static Font defaultLabelFont() { return systemFont(kDefaultLabelFontSize); }

    const std::string& fontName() const { return name_; }
    double pointSize() const { return size_; }
    Font withSize(double size) const;

    // Metrics in points (descender negative); line height = ascender - descender + leading.
    double ascender() const;
    double descender() const;
    double leading() const;
    double lineHeight() const;
    double capHeight() const;
    double xHeight() const;

    // The font that draws `character`: this one, or the system face of the same size and weight
    // when this face has no glyph for it (as the platform's font cascade does).
    Font forCharacter(char32_t character) const;

    // Advance of one character, and the width of a line of UTF-8 text, in points.
    double advance(char32_t character) const;
    double widthOfText(std::string_view text) const;

    const std::shared_ptr<const FontFace>& face() const { return face_; }

    bool operator==(const Font& other) const { return name_ == other.name_ && size_ == other.size_; }

private:
    Font(std::string name, double size, std::shared_ptr<const FontFace> face)
        : name_(std::move(name)), size_(size), face_(std::move(face)) {}
    double scale() const { return size_ / face_->unitsPerEm(); }

    std::string name_;
    double size_;
    std::shared_ptr<const FontFace> face_;
};

// Decodes UTF-8 (invalid bytes become U+FFFD) and encodes code points back.
std::u32string decodeUTF8(std::string_view text);
std::string encodeUTF8(std::u32string_view text);

}  // namespace platform::ui
