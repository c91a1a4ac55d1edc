/*
 * Renders a view tree as text, one line per view, indented two spaces per depth: class name and
 * frame, then any style class, non-clear background, the view's own fields, "hidden" and alpha
 * below 1.
 */
#include "Platform/UIKit/ViewTreeDump.hpp"

#include <cmath>

#include <fmt/format.h>

namespace platform::ui {

namespace {

void dump(const View& view, int depth, std::string& out) {
    // Returning before the recursion skips a layout helper's whole subtree, not just its line.
    if (view.isLayoutHelper()) return;
    std::vector<std::string> fields;
    fields.push_back(view.className());
    fields.push_back(describe(view.frame()));
    if (!view.styleClass().empty()) fields.push_back(fmt::format("class=\"{}\"", view.styleClass()));
    if (auto color = view.backgroundColor(); color && !color->isClear()) {
        fields.push_back("background=" + color->hexString());
    }
    view.describeFields(fields);
    if (view.isHidden()) fields.push_back("hidden");
    // Rounds to three decimals, e.g. 0.12345 gives 123.45, then 123, then 0.123; {:g} prints 0.5
    // without trailing zeros.
    if (view.alpha() < 1) fields.push_back(fmt::format("alpha={:g}", std::round(view.alpha() * 1000) / 1000));
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index > 0) out.push_back(' ');
        out += fields[index];
    }
    out.push_back('\n');
    for (const auto& child : view.subviews()) dump(*child, depth + 1, out);
}

}  // namespace

std::string dumpViewTree(const View& root) {
    std::string out;
    dump(root, 0, out);
    return out;
}

}  // namespace platform::ui
