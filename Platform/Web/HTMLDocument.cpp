/*
 * Turns page bytes into an HTMLDocument. parse refuses pages that are too large or estimated too
 * deeply nested, replaces invalid UTF-8, lets gumbo build its tree, and copies that tree into the
 * document's own nodes using an explicit stack. The document owns every node in nodes_, with the
 * document node first, and resolves references through curl's URL API against the first usable
 * base element. Queries filter the elements beneath a root. querySelectorAll first parses the
 * selector text into comma-separated complex selectors, then matches each element from its last
 * step back up through its ancestors.
 */
#include "Platform/Web/HTMLDocument.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include <curl/curl.h>
#include <gumbo.h>

#include "Platform/Foundation/Text.hpp"

namespace platform::web {
namespace {

// The comparison is exact and case-sensitive, so callers pass lowercased names.
bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isVoidElement(std::string_view name) {
    return isOneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                          "source", "track", "wbr", "keygen"});
}

// Elements a later sibling closes without an end tag; they do not nest by themselves.
bool closesImplicitly(std::string_view name) {
    return isOneOf(name, {"p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "tbody", "thead", "tfoot",
                          "colgroup", "caption", "rb", "rp", "rt", "rtc", "html", "head", "body"});
}

bool holdsRawText(std::string_view name) {
    return isOneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

bool isBlockElement(std::string_view name) {
    return isOneOf(name, {"address", "article", "aside", "blockquote", "br", "dd", "div", "dl", "dt", "fieldset",
                          "figcaption", "figure", "footer", "form", "h1", "h2", "h3", "h4", "h5", "h6", "header",
                          "hr", "li", "main", "nav", "ol", "p", "pre", "section", "table", "tr", "ul", "option"});
}

// Tries every start position from `from` on, comparing ASCII case-insensitively. An empty needle
// is found at `from`, and npos means no match.
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from) {
    if (needle.empty()) return from;
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        if (ascii::equalsIgnoringCase(text.substr(at, needle.size()), needle)) return at;
    }
    return std::string_view::npos;
}

// How deep the tags of a page would nest elements, counting each start tag of an element that
// neither is void nor closes by itself, and each end tag back. A sloppy page only overestimates.
std::size_t estimatedElementDepth(std::string_view html) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    std::size_t at = 0;
    // Example: "<div><p>a<br></div>" counts div as depth 1, skips p (closes implicitly) and br
    // (void), and the end tag goes back to 0, so the result is 1.
    while ((at = html.find('<', at)) != std::string_view::npos) {
        // A comment's contents are skipped whole, and a comment left open ends the scan.
        if (html.substr(at, 4) == "<!--") {
            at = html.find("-->", at + 4);
            if (at == std::string_view::npos) break;
            at += 3;
            continue;
        }
        if (at + 1 >= html.size()) break;
        // Every end tag steps back one level whatever it names, never below zero.
        if (html[at + 1] == '/') {
            if (depth > 0) --depth;
            at += 2;
            continue;
        }
        // A "<" not followed by a letter, as in "<!DOCTYPE" or "a < b", is treated as text.
        if (!std::isalpha(static_cast<unsigned char>(html[at + 1]))) {
            ++at;
            continue;
        }
        auto nameEnd = at + 1;
        while (nameEnd < html.size() && (std::isalnum(static_cast<unsigned char>(html[nameEnd])) || html[nameEnd] == '-')) {
            ++nameEnd;
        }
        auto name = ascii::lowercased(html.substr(at + 1, nameEnd - at - 1));
        auto close = html.find('>', nameEnd);
        // A start tag with no closing ">" ends the scan.
        if (close == std::string_view::npos) break;
        bool selfClosing = html[close - 1] == '/';
        at = close + 1;
        // After a plaintext start tag everything is text, so no later tag counts.
        if (name == "plaintext") break;
        // Raw-text contents are skipped to their end tag, so a "<" inside a script is not counted;
        // if there is no end tag the scan stops.
        if (holdsRawText(name)) {
            auto end = findIgnoringCase(html, "</" + name, at);
            if (end == std::string_view::npos) break;
            at = end;
            continue;
        }
        if (selfClosing || isVoidElement(name) || closesImplicitly(name)) continue;
        deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// A tag gumbo knows gives its normalized lowercase name. For an unknown tag,
// gumbo_tag_from_original_text narrows the original text to the bare name, which is then
// lowercased, so "<My-Widget x=1>" gives "my-widget".
std::string tagNameOf(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return ascii::lowercased(std::string_view(original.data, original.length));
}

// Invalid UTF-8 becomes U+FFFD, so that what scripts and the renderer get is always text.
std::string validUTF8(std::string_view bytes) {
    // Each invalid byte becomes one U+FFFD and the scan moves on by one byte. Example: C3 A9
    // decodes to 0xE9 and is copied; ED A0 80 encodes the surrogate 0xD800 and becomes three
    // U+FFFD, one for the lead byte and one for each stray continuation byte.
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[at]);
        // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4;
        // continuation bytes and leads from 0xF8 up give 0, which is invalid.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && at + length <= bytes.size();
        // Each following byte must be 10xxxxxx, and a sequence cut short by the end of input is
        // invalid.
        for (std::size_t i = 1; valid && i < length; ++i) valid = (static_cast<unsigned char>(bytes[at + i]) >> 6) == 0x2;
        if (valid && length > 1) {
            // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for
            // 4.
            char32_t code = lead & (0xFF >> (length + 1));
            for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
            static constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
            // Rejects overlong forms (such as C0 80 for 0), values past U+10FFFF, and surrogates.
            valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        }
        if (valid) {
            text.append(bytes.substr(at, length));
            at += length;
        } else {
            text += "\xEF\xBF\xBD";
            ++at;
        }
    }
    return text;
}

struct GumboOutputDeleter {
    // gumbo_destroy_output needs the deallocator the tree was made with; parse changes only
    // max_errors, so the default options match.
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// ---- Selectors ----------------------------------------------------------------------------

struct CompoundSelector {
    // Tag and attribute names are lowercased when parsed. Ids, classes and attribute values keep
    // their case and match exactly, and an attribute with no value matches on presence alone.
    std::optional<std::string> tagName;  // absent or "*": any
    std::vector<std::string> identifiers;
    std::vector<std::string> classes;
    std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
};
// The first step's combinator is never read, because matching stops at step 0.
struct SelectorStep {
    char combinator = ' ';  // to the step before: ' ' descendant, '>' child
    CompoundSelector compound;
};
using ComplexSelector = std::vector<SelectorStep>;

// A recursive-descent parser with at_ as the cursor. Each method advances past what it consumed
// and returns nullopt on anything outside the grammar, so one failure fails the whole list.
// Example: "div > p.note, a[href]" gives two selectors: div followed by a child p with class note,
// and a with an href attribute.
class SelectorParser {
public:
    explicit SelectorParser(std::string_view text) : text_(text) {}

    // The whole text must be consumed, so empty text, a trailing comma or stray characters give
    // nullopt.
    std::optional<std::vector<ComplexSelector>> parseList() {
        std::vector<ComplexSelector> list;
        while (true) {
            auto complex = parseComplex();
            if (!complex) return std::nullopt;
            list.push_back(std::move(*complex));
            skipSpace();
            if (at_ == text_.size()) return list;
            if (text_[at_] != ',') return std::nullopt;
            ++at_;
        }
    }

private:
    std::optional<ComplexSelector> parseComplex() {
        ComplexSelector steps;
        char combinator = ' ';
        while (true) {
            skipSpace();
            auto compound = parseCompound();
            if (!compound) return std::nullopt;
            steps.push_back({combinator, std::move(*compound)});
            // Whether space came before the next token decides between a descendant combinator and
            // an error. "div p" is descendant, "div>p" and "div > p" are child, and "a:hover" or
            // "a+b" fail.
            bool spaced = skipSpace();
            if (at_ == text_.size() || text_[at_] == ',') return steps;
            if (text_[at_] == '>') {
                combinator = '>';
                ++at_;
            } else if (spaced) {
                combinator = ' ';
            } else {
                return std::nullopt;
            }
        }
    }

    std::optional<CompoundSelector> parseCompound() {
        CompoundSelector compound;
        bool any = false;
        // "*" leaves tagName unset, which matches any tag.
        if (at_ < text_.size() && text_[at_] == '*') {
            ++at_;
            any = true;
        } else if (auto name = identifier()) {
            compound.tagName = ascii::lowercased(*name);
            any = true;
        }
        // Ids, classes and attribute tests may follow in any order and number. "#a#b" needs both
        // ids, so it matches only when they are equal.
        while (at_ < text_.size()) {
            char next = text_[at_];
            if (next == '#' || next == '.') {
                ++at_;
                auto name = identifier();
                if (!name) return std::nullopt;
                (next == '#' ? compound.identifiers : compound.classes).push_back(*name);
            } else if (next == '[') {
                ++at_;
                skipSpace();
                auto name = identifier();
                if (!name) return std::nullopt;
                skipSpace();
                std::optional<std::string> value;
                if (at_ < text_.size() && text_[at_] == '=') {
                    ++at_;
                    skipSpace();
                    // A value is a quoted string taken as is up to the next matching quote (no
                    // escapes), or a bare identifier.
                    value = quotedOrIdentifier();
                    if (!value) return std::nullopt;
                    skipSpace();
                }
                if (at_ >= text_.size() || text_[at_] != ']') return std::nullopt;
                ++at_;
                compound.attributes.emplace_back(ascii::lowercased(*name), value);
            } else {
                break;
            }
            any = true;
        }
        // A compound needs at least one part, so an empty compound fails.
        if (!any) return std::nullopt;
        return compound;
    }

    std::optional<std::string> identifier() {
        auto start = at_;
        while (at_ < text_.size()) {
            auto c = static_cast<unsigned char>(text_[at_]);
            // Bytes from 0x80 up pass so that UTF-8 names are accepted; escapes are not
            // understood.
            if (!(std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)) break;
            ++at_;
        }
        if (at_ == start) return std::nullopt;
        return std::string(text_.substr(start, at_ - start));
    }

    std::optional<std::string> quotedOrIdentifier() {
        if (at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\'')) {
            char quote = text_[at_];
            auto end = text_.find(quote, at_ + 1);
            if (end == std::string_view::npos) return std::nullopt;
            std::string value(text_.substr(at_ + 1, end - at_ - 1));
            at_ = end + 1;
            return value;
        }
        return identifier();
    }

    // Returns whether any space was skipped, which parseComplex uses to detect a descendant
    // combinator.
    bool skipSpace() {
        auto start = at_;
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
        return at_ != start;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

bool matchesCompound(const HTMLNode& element, const CompoundSelector& compound) {
    // Every part must hold. An element without an id fails any #id test, since an absent attribute
    // never equals a name.
    if (!element.isElement()) return false;
    if (compound.tagName && element.tagName() != *compound.tagName) return false;
    for (const auto& identifier : compound.identifiers) {
        if (element.attribute("id") != identifier) return false;
    }
    for (const auto& name : compound.classes) {
        if (!element.hasClass(name)) return false;
    }
    for (const auto& [name, value] : compound.attributes) {
        auto actual = element.attribute(name);
        if (!actual || (value && *actual != *value)) return false;
    }
    return true;
}

// Whether the element matches steps[0..last], with steps[last] matched by the element itself.
// Recursion goes no deeper than the selector's steps.
bool matchesSteps(const HTMLNode& element, const ComplexSelector& steps, std::size_t last, const HTMLNode* scope) {
    if (!matchesCompound(element, steps[last].compound)) return false;
    if (last == 0) return true;
    // For a descendant step each ancestor below scope is tried for the earlier steps, so "div p"
    // finds a div at any distance; for a child step only the parent is tried. Nothing at or above
    // scope can satisfy an earlier step, and the document node matches no compound.
    bool childOnly = steps[last].combinator == '>';
    for (auto* ancestor = element.parent(); ancestor && ancestor != scope; ancestor = ancestor->parent()) {
        if (matchesSteps(*ancestor, steps, last - 1, scope)) return true;
        if (childOnly) return false;
    }
    return false;
}

}  // namespace

std::optional<std::string> resolveURL(const std::string& base, std::string_view reference) {
    // The unique_ptr frees the handle on every return path.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (!handle) return std::nullopt;
    std::string trimmedReference(trimmed(reference));
    // The base is set first so that the reference set next on the same handle is resolved against
    // it. With an empty base, the reference must be a URL curl accepts on its own.
    if (!base.empty() && curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
    // CURLU_NON_SUPPORT_SCHEME accepts schemes curl itself cannot fetch, and CURLU_URLENCODE
    // percent-encodes characters such as spaces as the URL is stored.
    if (curl_url_set(handle.get(), CURLUPART_URL, trimmedReference.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK) {
        return std::nullopt;
    }
    char* text = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string resolved(text);
    // The text from curl_url_get belongs to curl; it is copied and then freed with curl_free.
    curl_free(text);
    return resolved;
}

// Every document starts with its document node, so nodes_ is never empty and documentNode can read
// front().
HTMLDocument::HTMLDocument(std::string url) : url_(std::move(url)) { makeNode(HTMLNode::Kind::Document); }

HTMLNode* HTMLDocument::makeNode(HTMLNode::Kind kind) {
    // The index passed is the node's position in nodes_, which is what nodeAt looks up.
    nodes_.push_back(std::make_unique<HTMLNode>(kind, nodes_.size()));
    return nodes_.back().get();
}

HTMLDocument::ParseResult HTMLDocument::parse(std::string_view html, std::string url) {
    // Both cheap checks run before any parsing and return no document, only an error.
    if (html.size() > kMaximumPageBytes) {
        return {nullptr, makeError(kWebErrorDomain, kWebErrorPageTooLarge,
                                   {{kLocalizedDescriptionKey, "The page is too large to show."}})};
    }
    if (estimatedElementDepth(html) > kMaximumElementDepth) {
        return {nullptr, makeError(kWebErrorDomain, kWebErrorPageNestedTooDeeply,
                                   {{kLocalizedDescriptionKey, "The page nests its elements too deeply to show."}})};
    }
    auto text = validUTF8(html);
    GumboOptions options = kGumboDefaultOptions;
    // Parse errors are not wanted, and keeping them costs memory in proportion to the nesting.
    options.max_errors = 0;
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(gumbo_parse_with_options(&options, text.data(), text.size()));
    std::shared_ptr<HTMLDocument> document(new HTMLDocument(std::move(url)));
    // If gumbo returns nothing, the result is a document holding only the document node, with no
    // error.
    if (!output) return {document, nullptr};

    // An explicit stack of (gumbo node, parent) pairs replaces recursion, so a deep page does not
    // deepen the call stack. Children are pushed in reverse so they pop, and are created and
    // appended, in document order.
    std::vector<std::pair<const GumboNode*, HTMLNode*>> pending;
    for (unsigned i = output->document->v.document.children.length; i-- > 0;) {
        pending.emplace_back(static_cast<const GumboNode*>(output->document->v.document.children.data[i]),
                             document->documentNode());
    }
    while (!pending.empty()) {
        auto [source, parent] = pending.back();
        pending.pop_back();
        switch (source->type) {
        case GUMBO_NODE_ELEMENT:
        // Template contents are copied as ordinary children.
        case GUMBO_NODE_TEMPLATE: {
            const auto& element = source->v.element;
            auto* node = document->makeNode(HTMLNode::Kind::Element);
            node->setTagName(tagNameOf(element));
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
                // When an attribute name repeats, the first value wins.
                if (!node->hasAttribute(attribute->name)) node->setAttribute(attribute->name, attribute->value);
            }
            parent->appendChild(node);
            for (unsigned i = element.children.length; i-- > 0;) {
                pending.emplace_back(static_cast<const GumboNode*>(element.children.data[i]), node);
            }
            break;
        }
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE: {
            auto* node = document->makeNode(HTMLNode::Kind::Text);
            node->setText(source->v.text.text);
            parent->appendChild(node);
            break;
        }
        // Comments, document types and other node kinds are dropped.
        default:
            break;
        }
    }
    return {document, nullptr};
}

std::shared_ptr<HTMLDocument> HTMLDocument::makePlainText(std::string_view text, std::string url) {
    std::shared_ptr<HTMLDocument> document(new HTMLDocument(std::move(url)));
    auto* parent = document->documentNode();
    // Builds html, then body inside it, then pre inside body, with each name nested in the one
    // before; an empty head goes under html before body.
    for (const char* name : {"html", "body", "pre"}) {
        auto* element = document->makeNode(HTMLNode::Kind::Element);
        element->setTagName(name);
        parent->appendChild(element);
        if (std::string_view(name) == "html") {
            auto* head = document->makeNode(HTMLNode::Kind::Element);
            head->setTagName("head");
            element->appendChild(head);
        }
        parent = element;
    }
    auto* content = document->makeNode(HTMLNode::Kind::Text);
    content->setText(validUTF8(text));
    parent->appendChild(content);
    return document;
}

std::string HTMLDocument::baseURL() const {
    // The first base whose href resolves wins, and hrefs resolve against the page's URL rather
    // than an earlier base.
    for (auto* base : elementsByTagName("base")) {
        if (auto href = base->attribute("href")) {
            if (auto resolved = resolveURL(url_, *href)) return *resolved;
        }
    }
    return url_;
}

std::optional<std::string> HTMLDocument::resolve(std::string_view reference) const {
    // Each call scans the document for base elements again.
    return resolveURL(baseURL(), reference);
}

HTMLNode* HTMLDocument::documentElement() const {
    for (auto* child : documentNode()->children()) {
        if (child->isElement()) return child;
    }
    return nullptr;
}

HTMLNode* HTMLDocument::body() const {
    auto* root = documentElement();
    if (!root) return nullptr;
    // Only a body directly under the root element counts.
    for (auto* child : root->children()) {
        if (child->isElement("body")) return child;
    }
    return nullptr;
}

std::string HTMLDocument::title() const {
    auto titles = elementsByTagName("title");
    // Returns an empty string when the page has no title.
    return titles.empty() ? std::string() : std::string(trimmed(titles.front()->textContent()));
}

std::string HTMLDocument::displayText() const {
    // With no body, the whole document is walked.
    const HTMLNode* root = body() ? body() : documentNode();
    std::string raw;
    // Entering a node, or leaving a block (which ends its line).
    std::vector<std::pair<const HTMLNode*, bool>> pending{{root, false}};
    while (!pending.empty()) {
        auto [node, leaving] = pending.back();
        pending.pop_back();
        if (leaving) {
            raw += '\n';
            continue;
        }
        if (node->kind() == HTMLNode::Kind::Text) {
            raw += node->text();
            continue;
        }
        const auto& name = node->tagName();
        if (node->isElement() && isOneOf(name, {"script", "style", "template", "head", "title"})) continue;
        if (node->isElement() && isBlockElement(name)) {
            raw += '\n';
            pending.emplace_back(node, true);
        }
        // A text field shows its value, padded with spaces; hidden and password inputs show
        // nothing. A textarea's children are not pushed, because its value already stands for
        // them.
        if (node->isElement() && (name == "input" || name == "textarea") && node->inputType() != "hidden" &&
            node->inputType() != "password") {
            raw += " " + node->value().value_or("") + " ";
        }
        // Children are pushed in reverse so they pop first to last.
        for (auto child = node->children().rbegin(); child != node->children().rend(); ++child) {
            if (!(node->isElement("textarea"))) pending.emplace_back(*child, false);
        }
    }
    // One line per block, white space runs made one space, no empty lines.
    std::string text;
    std::string line;
    auto endLine = [&] {
        auto kept = trimmed(line);
        if (!kept.empty()) {
            if (!text.empty()) text += '\n';
            text += kept;
        }
        line.clear();
    };
    // Example: raw "\na  b\n\n \nc" folds to "a b\nc". Spaces and tabs collapse to one, a line
    // never starts with a space and is trimmed, and empty lines are dropped. A newline inside a
    // text node also ends a line.
    for (char c : raw) {
        if (c == '\n') {
            endLine();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    endLine();
    return text;
}

std::vector<HTMLNode*> HTMLDocument::elementsBeneath(const HTMLNode* root) const {
    std::vector<HTMLNode*> elements;
    // Text nodes are dropped and only elements are kept.
    for (auto* node : (root ? root : documentNode())->descendants()) {
        if (node->isElement()) elements.push_back(node);
    }
    return elements;
}

HTMLNode* HTMLDocument::elementById(std::string_view identifier) const {
    // An empty identifier matches nothing.
    if (identifier.empty()) return nullptr;
    // Scans nodes_ in creation order, which for a parsed page is document order, so the first
    // element with the id wins.
    for (const auto& node : nodes_) {
        if (node->isElement() && node->attribute("id") == identifier) return node.get();
    }
    return nullptr;
}

std::vector<HTMLNode*> HTMLDocument::elementsByTagName(std::string_view tagName, const HTMLNode* root) const {
    // Names made by parse are lowercase, so lowercasing the query makes the lookup
    // case-insensitive; "*" keeps every element.
    auto name = ascii::lowercased(tagName);
    auto elements = elementsBeneath(root);
    if (name != "*") std::erase_if(elements, [&](HTMLNode* node) { return node->tagName() != name; });
    return elements;
}

std::vector<HTMLNode*> HTMLDocument::elementsByName(std::string_view name) const {
    auto elements = elementsBeneath(nullptr);
    // Names compare exactly, and elements without a name attribute never match.
    std::erase_if(elements, [&](HTMLNode* node) { return node->attribute("name") != name; });
    return elements;
}

std::optional<std::vector<HTMLNode*>> HTMLDocument::querySelectorAll(std::string_view selector,
                                                                      const HTMLNode* root) const {
    // A selector that fails to parse gives nullopt rather than an empty list, so callers can tell
    // a bad selector from no matches.
    auto list = SelectorParser(selector).parseList();
    if (!list) return std::nullopt;
    auto elements = elementsBeneath(root);
    std::erase_if(elements, [&](HTMLNode* element) {
        // An element is kept when any selector in the list matches it, with root as the scope that
        // ancestor walks stop at.
        return std::none_of(list->begin(), list->end(), [&](const ComplexSelector& complex) {
            return matchesSteps(*element, complex, complex.size() - 1, root);
        });
    });
    return elements;
}

}  // namespace platform::web
