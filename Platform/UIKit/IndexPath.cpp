/*
 * Formats an index path as its section, then its item, in brackets.
 */
#include "Platform/UIKit/IndexPath.hpp"

#include <fmt/format.h>

namespace platform::ui {

std::string describe(const IndexPath& indexPath) { return fmt::format("[{}, {}]", indexPath.section, indexPath.item); }

}  // namespace platform::ui
