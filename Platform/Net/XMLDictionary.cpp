/*
 * Converts XML bytes into a JSON dictionary and such a dictionary back into XML. Reading refuses
 * documents nested past the limit, and after a failed parse rescans the markup to learn how far a
 * streaming reader would have got, so only elements started before the fault are kept and the
 * still-open chain is left uncollapsed. Each element becomes a map of '_'-prefixed attributes,
 * child entries (a list when a name repeats) and trimmed text, and a non-root leaf with only text
 * collapses to that string. Writing turns such a map back into escaped markup.
 */
#include "Platform/Net/XMLDictionary.hpp"

#include <optional>
#include <set>
#include <vector>

#include <pugixml.hpp>

#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Net/HTTPRequestSerializer.hpp"
#include "Platform/Foundation/NestingDepth.hpp"
#include "Platform/Foundation/XMLMarkupScanner.hpp"

namespace platform::net {
namespace {

// Reserved keys all begin with '_', like attribute keys, so the writer never treats them as child
// elements.
constexpr const char* kNameKey = "__name";
constexpr const char* kTextKey = "__text";
constexpr const char* kAttributesKey = "__attributes";
constexpr const char* kCommentsKey = "__comments";

// ---- reading ---------------------------------------------------------------------------------

// Length of a white-space or line-break character at the start (forward) or end of `text`.
std::size_t whitespaceLength(std::string_view text, bool atEnd) {
    // `byte` reads from the last byte when `atEnd` is set; one-byte white space is space or tab
    // through carriage return.
    if (text.empty()) return 0;
    auto byte = [&](std::size_t fromEdge) {
        return static_cast<unsigned char>(atEnd ? text[text.size() - 1 - fromEdge] : text[fromEdge]);
    };
    unsigned char c = byte(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    // Multi-byte spaces: U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F, U+205F, U+3000.
    for (std::size_t length : {2u, 3u}) {
        // Each length is compared against the first or last `length` bytes, so a text shorter than
        // the sequence is skipped rather than read past its end.
        if (text.size() < length) continue;
        auto sequence = atEnd ? text.substr(text.size() - length) : text.substr(0, length);
        unsigned char b0 = static_cast<unsigned char>(sequence[0]);
        unsigned char b1 = static_cast<unsigned char>(sequence[1]);
        if (length == 2 && b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0)) return 2;
        if (length == 3) {
            unsigned char b2 = static_cast<unsigned char>(sequence[2]);
            if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;
            if (b0 == 0xE2 && b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
            if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;
            if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;
        }
    }
    return 0;
}

std::string trimmedText(std::string_view text) {
    while (auto length = whitespaceLength(text, false)) text.remove_prefix(length);
    while (auto length = whitespaceLength(text, true)) text.remove_suffix(length);
    return std::string(text);
}

// Where the parse stopped, as a SAX reader would have seen it: how many elements had started,
// and which of them were still open.
struct FaultPoint {
    std::size_t startedElements = 0;
    std::size_t openElements = 0;
};

// Walks the markup up to the parser's fault, counting complete start tags and matching end tags.
FaultPoint scanToFault(std::string_view text, std::size_t faultOffset) {
    FaultPoint point;
    std::vector<std::string_view> open;
    // One past the fault offset, so with a fault at 10 a tag whose last byte is 10 still counts
    // and one ending at 11 does not.
    std::size_t limit = std::min(text.size(), faultOffset + 1);
    platform::XMLMarkupScanner scanner(text);
    while (auto markup = scanner.next()) {
        // Only markup that closed before the fault was seen whole.
        if (markup->last >= limit) break;
        if (markup->kind == platform::XMLMarkup::Kind::EndTag) {
            // An end tag that matches nothing open stops the count, as a streaming reader would
            // stop there.
            if (open.empty() || open.back() != markup->name) break;
            open.pop_back();
        } else if (markup->kind != platform::XMLMarkup::Kind::Other) {
            ++point.startedElements;
            if (markup->kind == platform::XMLMarkup::Kind::StartTag) open.push_back(markup->name);
        }
        if (open.empty() && point.startedElements > 0) break;  // the root element is complete
    }
    // For "<a><b></b><c>" cut off after <c>, three elements started and two (a and c) are open.
    point.openElements = open.size();
    return point;
}

// Turns a pugixml tree into the dictionary; after a fault it consults started_ and open_ so the
// result matches what a streaming reader had seen when the parse stopped.
class DictionaryBuilder {
public:
    DictionaryBuilder() = default;

    // Marks where a faulty parse stopped: elements beyond the first `started` ones (document
    // order) never began, and the chain of last-started elements from the root stayed open.
    void setFault(const pugi::xml_node& root, FaultPoint fault) {
        wellFormed_ = false;
        std::size_t index = 0;
        // Depth-first with an explicit stack; children are pushed in reverse so the first child
        // pops next, which marks the first `startedElements` elements in document order.
        std::vector<pugi::xml_node> pending{root};
        while (!pending.empty() && index < fault.startedElements) {
            auto node = pending.back();
            pending.pop_back();
            started_.insert(node.internal_object());
            ++index;
            std::vector<pugi::xml_node> children;
            for (auto child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() == pugi::node_element) children.push_back(child);
            }
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
        // From the root, each level's last started child element is the next open one; in the
        // example above, a and then c are marked.
        auto node = root;
        for (std::size_t depth = 0; depth < fault.openElements && node; ++depth) {
            open_.insert(node.internal_object());
            pugi::xml_node last;
            for (auto child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() == pugi::node_element && started_.count(child.internal_object())) last = child;
            }
            node = last;
        }
    }

    void setTooDeep() { tooDeep_ = true; }

    // The root's dictionary; null when the elements nest deeper than the limit.
    nlohmann::json build(const pugi::xml_node& root) {
        // The first check covers depth found by the tree walk, the second depth found while
        // recursing.
        if (tooDeep_) return nullptr;
        auto result = element(root, 0);
        if (tooDeep_) return nullptr;
        nlohmann::json map = result.value_or(nlohmann::json::object());
        if (!map.is_object()) {
            // The root is never collapsed into its text.
            auto text = map;
            map = nlohmann::json::object();
            map[kTextKey] = text;
        }
        // The root's name goes under __name so writing can restore it; other elements are named by
        // their key in the parent.
        map[kNameKey] = root.name();
        return map;
    }

private:
    bool isOpen(const pugi::xml_node& node) const { return !wellFormed_ && open_.count(node.internal_object()); }
    bool hasStarted(const pugi::xml_node& node) const { return wellFormed_ || started_.count(node.internal_object()); }

    // The element's value: a map, a collapsed text, or nothing (removed from its parent).
    std::optional<nlohmann::json> element(const pugi::xml_node& node, std::size_t depth) {
        // One call per level: deeper documents are refused before the stack runs out.
        if (depth >= kMaximumNestingDepth || tooDeep_) {
            // Once set, every remaining call returns at once and build discards the whole result.
            tooDeep_ = true;
            return std::nullopt;
        }
        nlohmann::json map = nlohmann::json::object();
        bool hasAttributes = false;
        for (const auto& attribute : node.attributes()) {
            map[std::string("_") + attribute.name()] = attribute.value();
            hasAttributes = true;
        }
        std::vector<std::string> texts;
        std::string run;
        // Adjacent text and CDATA pieces collect in `run`; at each child element the run is
        // trimmed and kept only if not empty, so indentation between tags disappears.
        auto flush = [&] {
            auto text = trimmedText(run);
            if (!text.empty()) texts.push_back(std::move(text));
            run.clear();
        };
        bool open = isOpen(node);
        for (const auto& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                run += child.value();
            } else if (child.type() == pugi::node_element) {
                // After a fault, the first child that never started ends the loop; later siblings
                // and text were not seen.
                if (!hasStarted(child)) break;
                flush();
                std::string name = child.name();
                // The placeholder holds the child's place among same-named siblings while it is
                // built; afterwards the value replaces it, or it is removed when the child came
                // back empty.
                addPlaceholder(map, name);
                auto value = element(child, depth + 1);
                if (value) replaceLast(map, name, std::move(*value));
                else removeLast(map, name);
            }
        }
        if (open) {
            // Still open at the fault: its last text was never flushed and it was never collapsed.
            setTexts(map, texts);
            return map;
        }
        flush();
        bool hasChildren = false;
        for (const auto& [key, value] : map.items()) {
            // Keys without a leading '_' are child elements; attributes alone leave hasChildren
            // false.
            if (!key.starts_with("_")) hasChildren = true;
        }
        // Only non-root leaves without attributes collapse: <b> x </b> gives "x", an empty <b/> is
        // removed from its parent, and <b>x<c/>y</b> drops c and gives "x\ny".
        if (depth > 0 && !hasAttributes && !hasChildren) {
            if (texts.empty()) return std::nullopt;
            std::string joined;
            for (const auto& text : texts) joined += (joined.empty() ? "" : "\n") + text;
            return nlohmann::json(joined);
        }
        setTexts(map, texts);
        return map;
    }

    static void setTexts(nlohmann::json& map, const std::vector<std::string>& texts) {
        if (texts.size() == 1) map[kTextKey] = texts.front();
        else if (texts.size() > 1) map[kTextKey] = texts;
    }

    // A child element is added to its parent when it starts (a second one of the same name
    // turns the entry into a list) and replaced or removed when it ends.
    static void addPlaceholder(nlohmann::json& map, const std::string& name) {
        // First <c>: a plain entry; second: the earlier value and a new placeholder become a
        // two-item list; later ones append.
        auto found = map.find(name);
        if (found == map.end()) {
            map[name] = nlohmann::json::object();
        } else if (found->is_array()) {
            found->push_back(nlohmann::json::object());
        } else {
            *found = nlohmann::json::array({std::move(*found), nlohmann::json::object()});
        }
    }

    static void replaceLast(nlohmann::json& map, const std::string& name, nlohmann::json value) {
        auto& entry = map[name];
        // The last item is the placeholder just added for this child, since children are built one
        // at a time.
        if (entry.is_array()) entry.back() = std::move(value);
        else entry = std::move(value);
    }

    static void removeLast(nlohmann::json& map, const std::string& name) {
        auto& entry = map[name];
        // A list stays a list even with one item left: <c>x</c><c/> gives "c": ["x"].
        if (entry.is_array()) entry.erase(entry.size() - 1);
        else map.erase(name);
    }

    bool wellFormed_ = true;
    bool tooDeep_ = false;
    // Keyed by pugixml's internal node pointers, which live as long as the parsed document.
    std::set<pugi::xml_node_struct*> started_, open_;
};


// ---- writing ---------------------------------------------------------------------------------

std::string textForm(const nlohmann::json& value) { return parameterText(value); }

std::string innerXML(const nlohmann::json& map);

std::string nodeXML(const std::string& name, const nlohmann::json& value) {
    // A list writes one element per item under the same name, newline-separated, so {"c": [{},
    // {}]} gives <c/> and <c/> on two lines.
    if (value.is_array()) {
        std::string joined;
        bool first = true;
        for (const auto& item : value) {
            if (!first) joined += '\n';
            joined += nodeXML(name, item);
            first = false;
        }
        return joined;
    }
    // A scalar becomes an element around its escaped text form.
    if (!value.is_object()) {
        return "<" + name + ">" + XMLDictionary::XMLEncodedString(textForm(value)) + "</" + name + ">";
    }
    std::string attributes;
    auto writeAttribute = [&](const std::string& attributeName, const nlohmann::json& attributeValue) {
        attributes += " " + XMLDictionary::XMLEncodedString(attributeName) + "=\"" +
                      XMLDictionary::XMLEncodedString(textForm(attributeValue)) + "\"";
    };
    // An __attributes map takes the place of the '_'-prefixed keys, which are then written neither
    // as attributes nor as children; one that is not a map writes no attributes.
    if (auto explicitAttributes = value.find(kAttributesKey); explicitAttributes != value.end()) {
        if (explicitAttributes->is_object()) {
            for (const auto& [key, attributeValue] : explicitAttributes->items()) writeAttribute(key, attributeValue);
        }
    } else {
        for (const auto& [key, attributeValue] : value.items()) {
            // Every other '_' key is an attribute named without its first character: "_id" writes
            // id="…".
            if (key.starts_with("_") && key != kCommentsKey && key != kTextKey && key != kNameKey) {
                writeAttribute(key.substr(1), attributeValue);
            }
        }
    }
    auto inner = innerXML(value);
    if (inner.empty()) return "<" + name + attributes + "/>";
    return "<" + name + attributes + ">" + inner + "</" + name + ">";
}

std::string innerXML(const nlohmann::json& map) {
    std::vector<std::string> nodes;
    // Comments come first, then child elements, then the text, each on its own line.
    if (auto comments = map.find(kCommentsKey); comments != map.end()) {
        auto writeComment = [&](const nlohmann::json& comment) {
            nodes.push_back("<!--" + XMLDictionary::XMLEncodedString(textForm(comment)) + "-->");
        };
        if (comments->is_array()) {
            for (const auto& comment : *comments) writeComment(comment);
        } else {
            writeComment(*comments);
        }
    }
    // nlohmann::json keeps object keys sorted by default, so children come out in key order rather
    // than in the order they were read.
    for (const auto& [key, value] : map.items()) {
        if (key == kNameKey || key == kTextKey || key == kAttributesKey || key == kCommentsKey || key.starts_with("_")) {
            continue;
        }
        nodes.push_back(nodeXML(key, value));
    }
    if (auto text = map.find(kTextKey); text != map.end()) {
        std::string joined;
        if (text->is_array()) {
            bool first = true;
            for (const auto& part : *text) {
                if (!first) joined += '\n';
                joined += textForm(part);
                first = false;
            }
        } else {
            joined = textForm(*text);
        }
        nodes.push_back(XMLDictionary::XMLEncodedString(joined));
    }
    std::string joined;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i) joined += '\n';
        joined += nodes[i];
    }
    return joined;
}

}  // namespace

nlohmann::json XMLDictionary::dictionaryWithXMLData(std::string_view bytes, ErrorPtr* error) {
    // Empty input returns null without setting `error`; so do a document with no element and a
    // failed parse that completed no start tag.
    if (bytes.empty()) return nullptr;
    pugi::xml_document document;
    // parse_ws_pcdata keeps white-space-only text nodes for trimmedText to drop, and
    // parse_wconv_attribute turns tabs and line breaks in attribute values into spaces.
    constexpr unsigned kOptions = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute |
                                  pugi::parse_eol | pugi::parse_ws_pcdata;
    // A failed parse still leaves the tree read up to the fault, which the builder then trims to
    // what had started.
    auto result = document.load_buffer(bytes.data(), bytes.size(), kOptions, pugi::encoding_auto);
    auto root = document.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return nullptr;
    // Checked first, without recursion: a deep document is refused before anything else walks it.
    struct DepthCheck : pugi::xml_tree_walker {
        bool tooDeep = false;
        bool for_each(pugi::xml_node& node) override {
            // The root's children are at depth 0 of the walk and level 2 of the document.
            tooDeep = node.type() == pugi::node_element && static_cast<std::size_t>(depth()) + 2 > kMaximumNestingDepth;
            return !tooDeep;
        }
    } depthCheck;
    // Returning false from for_each stops the walk at the first element that is too deep.
    root.traverse(depthCheck);
    DictionaryBuilder builder;
    if (depthCheck.tooDeep) {
        builder.setTooDeep();
    } else if (!result) {
        auto fault = scanToFault(bytes, static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)));
        if (fault.startedElements == 0) return nullptr;
        builder.setFault(root, fault);
    }
    auto dictionary = builder.build(root);
    // By this point only a too-deep document builds to null, so the error always stands for that
    // case.
    if (dictionary.is_null() && error) {
        *error = makeError(kXMLReadingErrorDomain, kXMLReadingErrorCode,
                           {{kLocalizedDescriptionKey, "The data couldn't be read because it isn't in the correct format."}});
    }
    return dictionary;
}

nlohmann::json XMLDictionary::dictionaryWithXMLFile(const std::filesystem::path& file) {
    auto contents = contentsOfFile(file);
    if (!contents) return nullptr;
    return dictionaryWithXMLData(*contents);
}

std::string XMLDictionary::XMLStringFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object()) return {};
    // A single key without __name writes just its contents, so {"a": {}} gives <a/>; otherwise the
    // whole map is one element named by __name, or "root" when that is missing or not text.
    if (dictionary.size() == 1 && !dictionary.contains(kNameKey)) return innerXML(dictionary);
    auto name = dictionary.find(kNameKey);
    return nodeXML(name != dictionary.end() && name->is_string() ? name->get<std::string>() : "root", dictionary);
}

std::string XMLDictionary::XMLEncodedString(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': result += "&amp;"; break;
            case '<': result += "&lt;"; break;
            case '>': result += "&gt;"; break;
            case '"': result += "&quot;"; break;
            case '\'': result += "&apos;"; break;
            default: result.push_back(c);
        }
    }
    return result;
}

}  // namespace platform::net
