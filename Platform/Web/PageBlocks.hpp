#pragma once
// A page as the web view lays it out: lines of text in document order, with each form control on
// a line of its own (text and password inputs and text areas as entry boxes, submit buttons as
// buttons; hidden inputs are left out). Whitespace runs become one space; empty lines are dropped.
// Pure function of the document; main thread only like the document.

#include <string>
#include <vector>

#include "Platform/Web/HTMLDocument.hpp"

namespace platform::web {

struct PageBlock {
    enum class Kind { Text, Field, Button };
    Kind kind = Kind::Text;
    // The line's text, or the button's title.
    std::string text;
    // The control's element (fields and buttons).
    HTMLNode* node = nullptr;
};

std::vector<PageBlock> pageBlocks(const HTMLDocument& document);

}  // namespace platform::web
