/*
 * Flattens the page into display lines and control blocks by walking the body, or the whole
 * document when there is none, in document order with an explicit stack. Text nodes add to a
 * pending line. Controls and line-breaking elements flush that line first; endLine collapses its
 * whitespace and drops it when empty. Each stack entry is either a node to enter or a marker that
 * a line-breaking element is being left, so its line also ends after its content.
 */
#include "Platform/Web/PageBlocks.hpp"

#include <string_view>
#include <utility>

namespace platform::web {
namespace {

bool pageBlocksIsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto candidate : names) {
        if (name == candidate) return true;
    }
    return false;
}

// These tags break the line both before and after their content. For br, which has no content, the
// second flush is empty and is dropped.
bool pageBlocksStartsLine(std::string_view name) {
    return pageBlocksIsOneOf(name, {"address", "article", "aside", "blockquote", "br", "dd", "div", "dl", "dt", "fieldset",
                                    "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6",
                                    "header", "hr", "li", "main", "nav", "ol", "p", "pre", "section", "table", "tr", "ul",
                                    "option"});
}

// Each whitespace run becomes one space, and leading and trailing whitespace is dropped, because a
// space is emitted only before a later character and only once output exists. For example, "\n a\t
// b " becomes "a b".
std::string pageBlocksCollapsed(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

std::vector<PageBlock> pageBlocks(const HTMLDocument& document) {
    std::vector<PageBlock> blocks;
    std::string line;
    auto endLine = [&] {
        auto text = pageBlocksCollapsed(line);
        if (!text.empty()) blocks.push_back({PageBlock::Kind::Text, std::move(text), nullptr});
        line.clear();
    };
    const HTMLNode* root = document.body() ? document.body() : document.documentNode();
    // Entering a node, or leaving a block (which ends its line).
    std::vector<std::pair<const HTMLNode*, bool>> pending{{root, false}};
    while (!pending.empty()) {
        auto [node, leaving] = pending.back();
        pending.pop_back();
        if (leaving) {
            endLine();
            continue;
        }
        if (node->kind() == HTMLNode::Kind::Text) {
            line += node->text();
            continue;
        }
        const auto& name = node->tagName();
        if (node->isElement()) {
            // Nothing inside these elements is shown. A select is skipped whole, so the text of
            // its options never reaches a line.
            if (pageBlocksIsOneOf(name, {"script", "style", "template", "head", "title", "select"})) continue;
            // PageBlock holds a non-const pointer, so the node is cast for storage; nothing in
            // this function changes it.
            auto* control = const_cast<HTMLNode*>(node);
            if (name == "input") {
                const auto type = node->inputType();
                // These input types produce no block and do not break the current line.
                if (type == "hidden" || type == "checkbox" || type == "radio") continue;
                endLine();
                // Reset and plain button inputs become buttons too. Every other input type, text
                // and password among them, becomes an entry field.
                if (type == "submit" || type == "button" || type == "image" || type == "reset") {
                    blocks.push_back({PageBlock::Kind::Button, node->value().value_or("Submit"), control});
                } else {
                    blocks.push_back({PageBlock::Kind::Field, {}, control});
                }
                continue;
            }
            if (name == "textarea") {
                endLine();
                blocks.push_back({PageBlock::Kind::Field, {}, control});
                continue;
            }
            if (name == "button") {
                endLine();
                // A button element is titled by its collapsed text, or "Submit" when it has none.
                auto title = pageBlocksCollapsed(node->textContent());
                blocks.push_back({PageBlock::Kind::Button, title.empty() ? std::string("Submit") : title, control});
                continue;
            }
            // The line before the element is flushed, and a leaving marker is queued beneath its
            // children, so the marker pops only after all of them.
            if (pageBlocksStartsLine(name)) {
                endLine();
                pending.emplace_back(node, true);
            }
        }
        // Children go on in reverse so they pop in document order. The document node and elements
        // that do not break lines reach here directly and only add their children.
        for (auto child = node->children().rbegin(); child != node->children().rend(); ++child) pending.emplace_back(*child, false);
    }
    // Text left after the last block boundary becomes the final line.
    endLine();
    return blocks;
}

}  // namespace platform::web
