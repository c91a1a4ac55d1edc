#pragma once
// One node of a parsed page: the document itself, an element (lower-case tag name, attributes in
// source order) or a run of text. Nodes belong to their HTMLDocument, which keeps them in one flat
// list, so that no teardown recurses however deep a page nests; the parent and child links are
// plain pointers into that list and live exactly as long as the document.
//
// Form controls carry the state a script may give them (the current value, whether checked)
// apart from their attributes, as a browser's controls do. Main thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

class HTMLNode {
public:
    enum class Kind { Document, Element, Text };

    HTMLNode(Kind kind, std::size_t index) : kind_(kind), index_(index) {}
    HTMLNode(const HTMLNode&) = delete;
    HTMLNode& operator=(const HTMLNode&) = delete;

    Kind kind() const { return kind_; }
    bool isElement() const { return kind_ == Kind::Element; }
    bool isElement(std::string_view tagName) const { return kind_ == Kind::Element && tagName_ == tagName; }
    // The node's place in its document's list (document order).
    std::size_t index() const { return index_; }

    HTMLNode* parent() const { return parent_; }
    const std::vector<HTMLNode*>& children() const { return children_; }
    void appendChild(HTMLNode* child);

    // Elements: the tag name, lower case.
    const std::string& tagName() const { return tagName_; }
    void setTagName(std::string name) { tagName_ = std::move(name); }
    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }
    std::optional<std::string> attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const { return attribute(name).has_value(); }
    // Replaces the value of an attribute of that name, or adds one at the end.
    void setAttribute(std::string_view name, std::string value);
    void removeAttribute(std::string_view name);
    // Whether the class attribute lists the name.
    bool hasClass(std::string_view name) const;

    // Text nodes: the text.
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // The text of every text node beneath, in document order (the node's own, for text).
    std::string textContent() const;

    // Form controls. The value: what a script set, else input's "value" attribute ("on" for a
    // check box or radio button without one), a text area's text, a select's chosen option, an
    // option's "value" or text. Absent for elements that have no value.
    std::optional<std::string> value() const;
    void setValue(std::string value);
    // Check boxes and radio buttons: what a script set, else the "checked" attribute.
    bool isChecked() const;
    void setChecked(bool checked) { checked_ = checked; }
    // The "type" attribute of an input, lower case, "text" when absent or empty.
    std::string inputType() const;
    bool isDisabled() const { return hasAttribute("disabled"); }

    // The nearest enclosing form, if any.
    HTMLNode* enclosingForm() const;
    // The descendants in document order (not the node itself). Walks without recursion.
    std::vector<HTMLNode*> descendants() const;

private:
    Kind kind_;
    std::size_t index_;
    HTMLNode* parent_ = nullptr;
    std::vector<HTMLNode*> children_;
    std::string tagName_;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::string text_;
    std::optional<std::string> value_;
    std::optional<bool> checked_;
};

}  // namespace platform::web
