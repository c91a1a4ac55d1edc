#pragma once
// The help pages' page paths begin with the menu the help is reached from, then "FAQ": the
// section pages and the answers alike.

namespace nqv {

inline constexpr const char* kFAQMenuPage = "Settings";

}  // namespace nqv
