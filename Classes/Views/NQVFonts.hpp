#pragma once
// The application's font faces, by name. The names are registered on font files by the platform
// font registry (the "Fonts" resource); a label asks for a face by one of these names.

namespace nqv {

inline constexpr const char* kNQVFontName_ExtraLight = "GothamHTF-XLight";
inline constexpr const char* kNQVFontName_Thin = "GothamHTF-Thin";
inline constexpr const char* kNQVFontName_Light = "GothamHTF-Light";
inline constexpr const char* kNQVFontName_Medium = "GothamHTF-Medium";
inline constexpr const char* kNQVFontName_Book = "GothamHTF-Book";
inline constexpr const char* kNQVFontName_Bold = "GothamHTF-Bold";
inline constexpr const char* kNQVFontName_Black = "GothamHTF-Black";
inline constexpr const char* kNQVFontName_MonospaceBold = "Menlo-Bold";

}  // namespace nqv
