#pragma once
// A page as the web view holds it: the tree an HTML5 parser (gumbo) makes of the page's bytes,
// reduced to elements, attributes and text (comments dropped), with the page's URL for resolving
// its links and form actions. Queries by id, tag name, name and simple CSS selectors (tag, "*",
// #id, .class, [attribute], [attribute=value], combined, with descendant and child combinators,
// in comma lists).
//
// The parser's work grows with how deep elements nest, so a page that would nest them deeper
// than kMaximumElementDepth (estimated from its tags before parsing) is refused, as is a page
// larger than kMaximumPageBytes. Main thread only; the document owns its nodes.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Error.hpp"
#include "Platform/Web/HTMLNode.hpp"

namespace platform::web {

inline constexpr const char* kWebErrorDomain = "com.nqv.platform.web";
enum WebErrorCode : std::int64_t {
    kWebErrorPageTooLarge = 1,
    kWebErrorPageNestedTooDeeply = 2,
    kWebErrorUnsupportedContent = 3,
    kWebErrorScriptFailed = 10,
    kWebErrorScriptStopped = 11,
};

class HTMLDocument {
public:
    static constexpr std::size_t kMaximumPageBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kMaximumElementDepth = 1024;

    struct ParseResult {
        std::shared_ptr<HTMLDocument> document;
        ErrorPtr error;
    };
    // The document of an HTML page; the URL may be empty (a page loaded without one).
    static ParseResult parse(std::string_view html, std::string url);
    // A page that shows a text as it is (plain text, JSON): html, body and one pre element.
    static std::shared_ptr<HTMLDocument> makePlainText(std::string_view text, std::string url);

    const std::string& url() const { return url_; }
    // The base for relative references: the first <base href>, resolved, else the page's URL.
    std::string baseURL() const;
    // An absolute URL for a reference on this page; absent when it cannot be made one.
    std::optional<std::string> resolve(std::string_view reference) const;

    HTMLNode* documentNode() const { return nodes_.front().get(); }
    // The root element (html).
    HTMLNode* documentElement() const;
    HTMLNode* body() const;
    std::string title() const;
    // What the page shows as text: the body's text without scripts and styles, with blocks on
    // lines of their own and runs of white space made one space.
    std::string displayText() const;

    HTMLNode* elementById(std::string_view identifier) const;
    std::vector<HTMLNode*> elementsByTagName(std::string_view tagName, const HTMLNode* root = nullptr) const;
    std::vector<HTMLNode*> elementsByName(std::string_view name) const;
    std::vector<HTMLNode*> forms() const { return elementsByTagName("form"); }
    // Elements beneath `root` (the whole document when null) that match the selector, in document
    // order; absent when the selector is not one this document understands.
    std::optional<std::vector<HTMLNode*>> querySelectorAll(std::string_view selector, const HTMLNode* root = nullptr) const;

    std::size_t nodeCount() const { return nodes_.size(); }
    HTMLNode* nodeAt(std::size_t index) const { return index < nodes_.size() ? nodes_[index].get() : nullptr; }

    // For the parser: a new node of the document (the first one made is the document node).
    HTMLNode* makeNode(HTMLNode::Kind kind);

private:
    explicit HTMLDocument(std::string url);
    std::vector<HTMLNode*> elementsBeneath(const HTMLNode* root) const;

    std::string url_;
    std::vector<std::unique_ptr<HTMLNode>> nodes_;
};

using HTMLDocumentPtr = std::shared_ptr<HTMLDocument>;

// An absolute URL for `reference` read against `base`; absent when that makes no URL.
std::optional<std::string> resolveURL(const std::string& base, std::string_view reference);

}  // namespace platform::web
