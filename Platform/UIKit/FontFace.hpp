#pragma once
// One loaded font file: its design metrics and glyph advances in font units, read with
// FreeType. Faces are made and kept by the FontRegistry and shared by every Font that uses
// them; a face lives as long as any Font refers to it. Any thread (an internal lock guards the
// FreeType face and the caches).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct FT_FaceRec_;

namespace platform::ui {

class FontFace {
public:
    // Absent when the file cannot be read as a font.
    static std::shared_ptr<FontFace> load(const std::filesystem::path& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& file() const { return file_; }
    std::string familyName() const { return familyName_; }
    std::string styleName() const { return styleName_; }

    // Design metrics in font units; the descender is negative.
    double unitsPerEm() const { return unitsPerEm_; }
    double ascender() const { return ascender_; }
    double descender() const { return descender_; }
    double lineGap() const { return lineGap_; }
    double capHeight() const { return capHeight_; }
    double xHeight() const { return xHeight_; }

    // The glyph of a character (0, the missing glyph, when the font has none) and its advance
    // in font units.
    std::uint32_t glyphIndex(char32_t character) const;
    double advance(std::uint32_t glyph) const;

    // The FreeType face, for the renderer; use it on one thread at a time.
    FT_FaceRec_* nativeFace() const { return face_; }
    std::mutex& lock() const { return mutex_; }

private:
    FontFace() = default;

    std::filesystem::path file_;
    std::string familyName_;
    std::string styleName_;
    FT_FaceRec_* face_ = nullptr;
    double unitsPerEm_ = 1000;
    double ascender_ = 0;
    double descender_ = 0;
    double lineGap_ = 0;
    double capHeight_ = 0;
    double xHeight_ = 0;
    mutable std::mutex mutex_;
    mutable std::unordered_map<char32_t, std::uint32_t> glyphs_;
    mutable std::unordered_map<std::uint32_t, double> advances_;
};

}  // namespace platform::ui
