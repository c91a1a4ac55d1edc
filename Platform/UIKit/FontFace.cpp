/*
 * Opens font files with FreeType, copies their design metrics into a FontFace, and caches glyph
 * indices and advances per face. Creating and destroying faces takes one process-wide lock because
 * those calls touch the shared FreeType library. Lookups on one face take only that face's own
 * lock.
 */
#include "Platform/UIKit/FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>

namespace platform::ui {

namespace {
// One FreeType library for the process; faces are opened and used under their own locks.
FT_Library library() {
    // The library is created once, on first use, in a thread-safe static. If FreeType fails to
    // start it stays null and every load returns null.
    static FT_Library instance = [] {
        FT_Library created = nullptr;
        FT_Init_FreeType(&created);
        return created;
    }();
    return instance;
}

std::mutex& libraryMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

std::shared_ptr<FontFace> FontFace::load(const std::filesystem::path& file) {
    FT_Library ft = library();
    if (!ft) return nullptr;
    FT_Face face = nullptr;
    {
        std::lock_guard guard(libraryMutex());
        if (FT_New_Face(ft, file.c_str(), 0, &face) != 0 || !face) return nullptr;
    }
    // Only scalable outline faces are kept, since every metric is later scaled by size / units per
    // em.
    if (!FT_IS_SCALABLE(face)) {
        std::lock_guard guard(libraryMutex());
        FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<FontFace> result(new FontFace());
    result->file_ = file;
    result->face_ = face;
    result->familyName_ = face->family_name ? face->family_name : "";
    result->styleName_ = face->style_name ? face->style_name : "";
    // Zero units per em would make Font's scale divide by zero, so 1000 stands in.
    result->unitsPerEm_ = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    result->ascender_ = face->ascender;
    result->descender_ = face->descender;
    // The line gap is the height beyond ascender minus descender, never negative. For example,
    // height 2384 with ascender 1901 and descender −483 gives 0.
    result->lineGap_ = std::max(0, face->height - (face->ascender - face->descender));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0) {
        result->capHeight_ = os2->sCapHeight;
        result->xHeight_ = os2->sxHeight;
    } else {
        // Without an OS/2 table of version 2 or later that gives a cap height, both heights are
        // estimated from the ascender.
        result->capHeight_ = result->ascender_ * 0.7;
        result->xHeight_ = result->ascender_ * 0.5;
    }
    return result;
}

FontFace::~FontFace() {
    if (face_) {
        std::lock_guard guard(libraryMutex());
        FT_Done_Face(face_);
    }
}

std::uint32_t FontFace::glyphIndex(char32_t character) const {
    std::lock_guard guard(mutex_);
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) return found->second;
    std::uint32_t glyph = FT_Get_Char_Index(face_, character);
    // Misses are cached too, including index 0, so a character absent from the face reaches
    // FreeType only once.
    glyphs_.emplace(character, glyph);
    return glyph;
}

double FontFace::advance(std::uint32_t glyph) const {
    std::lock_guard guard(mutex_);
    auto found = advances_.find(glyph);
    if (found != advances_.end()) return found->second;
    FT_Fixed value = 0;
    double units = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units. A failed lookup is cached as 0.
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &value) == 0) units = static_cast<double>(value);
    advances_.emplace(glyph, units);
    return units;
}

}  // namespace platform::ui
