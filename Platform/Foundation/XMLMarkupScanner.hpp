#pragma once
// Walks the markup of an XML text without building anything: start tags, empty-element tags and
// end tags with their names, and the pieces that nest nothing (comments, CDATA sections,
// processing instructions, declarations with an internal subset). Quoted attribute values may
// hold '>'. It does not check well-formedness; it is what the readers use to look at a document
// before (or after) a parser does: the settings file's depth check and the reply reader's account
// of where a faulty parse stopped. Stateless apart from its position; any thread.

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

struct XMLMarkup {
    enum class Kind { StartTag, EmptyElementTag, EndTag, Other };
    Kind kind = Kind::Other;
    // The element's name (tags only; an end tag's without trailing white space).
    std::string_view name;
    // Where the piece starts ('<') and the index of its last character ('>').
    std::size_t start = 0;
    std::size_t last = 0;
};

class XMLMarkupScanner {
public:
    explicit XMLMarkupScanner(std::string_view text) : text_(text) {}

    // The next piece of markup; absent at the end of the text, or when a piece is not closed
    // before the text ends (then isTruncated()).
    std::optional<XMLMarkup> next();
    bool isTruncated() const { return truncated_; }

private:
    std::optional<XMLMarkup> closedAt(XMLMarkup markup, std::size_t last);

    std::string_view text_;
    std::size_t position_ = 0;
    bool truncated_ = false;
};

}  // namespace platform
