/*
 * Implements a node's tree links, attribute list and form-control state. Attributes are a vector
 * of name/value pairs searched linearly and compared exactly, so they keep source order and
 * setAttribute changes a value in place. descendants() is the one tree walk; textContent, value()
 * for selects and setValue build on it, and it uses an explicit stack instead of recursion. A
 * control's value and checked state come first from what setValue and setChecked stored and
 * otherwise from attributes or content, so script changes override the markup without altering it.
 */
#include "Platform/Web/HTMLNode.hpp"

#include <algorithm>

#include "Platform/Foundation/Text.hpp"

namespace platform::web {

void HTMLNode::appendChild(HTMLNode* child) {
    // This only links this side: the child is not removed from the children list of any earlier
    // parent.
    child->parent_ = this;
    children_.push_back(child);
}

std::optional<std::string> HTMLNode::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_) {
        // The first pair with an exactly equal name wins. The comparison is case-sensitive, which
        // is why the script bindings lower-case names before calling.
        if (key == name) return value;
    }
    return std::nullopt;
}

void HTMLNode::setAttribute(std::string_view name, std::string value) {
    for (auto& [key, existing] : attributes_) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    attributes_.emplace_back(std::string(name), std::move(value));
}

void HTMLNode::removeAttribute(std::string_view name) {
    // This removes every pair with that name, not only the first.
    std::erase_if(attributes_, [&](const auto& entry) { return entry.first == name; });
}

bool HTMLNode::hasClass(std::string_view name) const {
    auto classes = attribute("class");
    // An empty name is rejected up front, since the split below never yields an empty token to
    // compare it with.
    if (!classes || name.empty()) return false;
    std::string_view rest = *classes;
    // This splits on ASCII whitespace: skip the separators, compare the token up to the next one,
    // then drop it. For class " a  b" and name "b", it skips 1, "a" fails, skips 2, and "b"
    // matches.
    while (!rest.empty()) {
        auto start = rest.find_first_not_of(" \t\n\r\f");
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        auto end = std::min(rest.find_first_of(" \t\n\r\f"), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(end);
    }
    return false;
}

std::vector<HTMLNode*> HTMLNode::descendants() const {
    std::vector<HTMLNode*> found;
    // Children are pushed in reverse so the first child pops first, and each popped node's
    // children go on top the same way. The result is pre-order (document order) without recursion.
    std::vector<HTMLNode*> pending(children_.rbegin(), children_.rend());
    while (!pending.empty()) {
        auto* node = pending.back();
        pending.pop_back();
        found.push_back(node);
        pending.insert(pending.end(), node->children_.rbegin(), node->children_.rend());
    }
    return found;
}

std::string HTMLNode::textContent() const {
    if (kind_ == Kind::Text) return text_;
    std::string text;
    for (const auto* node : descendants()) {
        if (node->kind_ == Kind::Text) text += node->text_;
    }
    return text;
}

std::string HTMLNode::inputType() const {
    auto type = ascii::lowercased(attribute("type").value_or(""));
    return type.empty() ? "text" : type;
}

std::optional<std::string> HTMLNode::value() const {
    if (kind_ != Kind::Element) return std::nullopt;
    // A value stored by setValue takes precedence over every attribute or content rule below.
    if (value_) return value_;
    if (tagName_ == "input") {
        auto type = inputType();
        // A check box or radio button without a value attribute gives "on"; every other input type
        // gives the empty string.
        return attribute("value").value_or(type == "checkbox" || type == "radio" ? "on" : "");
    }
    if (tagName_ == "textarea") return textContent();
    if (tagName_ == "button") return attribute("value").value_or("");
    if (tagName_ == "option") {
        if (auto value = attribute("value")) return value;
        return std::string(trimmed(textContent()));
    }
    if (tagName_ == "select") {
        HTMLNode* first = nullptr;
        // The first option with a selected attribute wins, otherwise the first option. A select
        // with no options gives the empty string. setValue never fills value_ for a select, so its
        // value always comes from here.
        for (auto* node : descendants()) {
            if (!node->isElement("option")) continue;
            if (node->hasAttribute("selected")) return node->value();
            if (!first) first = node;
        }
        return first ? first->value() : std::string();
    }
    return std::nullopt;
}

void HTMLNode::setValue(std::string value) {
    if (tagName_ == "select") {
        // A select takes a value by choosing the option that has it.
        for (auto* node : descendants()) {
            if (!node->isElement("option")) continue;
            // Every option whose value matches becomes selected and every other option loses the
            // flag. For example, with options "a" and "b", setting "b" moves the flag to b. If
            // nothing matches, value() falls back to the first option.
            if (node->value() == value) node->setAttribute("selected", "");
            else node->removeAttribute("selected");
        }
        return;
    }
    value_ = std::move(value);
}

// Once setChecked has run, the stored flag hides the attribute, even when the flag is false.
bool HTMLNode::isChecked() const { return checked_ ? *checked_ : hasAttribute("checked"); }

HTMLNode* HTMLNode::enclosingForm() const {
    // The walk starts at the parent, so a form element is never its own enclosing form.
    for (auto* node = parent_; node; node = node->parent_) {
        if (node->isElement("form")) return node;
    }
    return nullptr;
}

}  // namespace platform::web
