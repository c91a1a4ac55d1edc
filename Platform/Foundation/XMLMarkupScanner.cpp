/*
 * next() finds the next '<' from the saved position, picks the piece's kind from its first
 * characters and looks for its end. Comments, CDATA and processing instructions end at a fixed
 * closing sequence; other pieces end at a '>' outside quotes. closedAt() stores the end and moves
 * the position past it. When there is no end, it marks the scan truncated and jumps to the text's
 * end, so every later call returns nothing.
 */
#include "Platform/Foundation/XMLMarkupScanner.hpp"

namespace platform {
namespace {

constexpr auto npos = std::string_view::npos;

// The index of the '>' that ends a tag or declaration starting at `from`, skipping quoted values
// (and, in a declaration, an internal subset in brackets); npos when there is none.
std::size_t endOfTag(std::string_view text, std::size_t from, bool allowBrackets) {
    // Only declarations count brackets: in <!DOCTYPE d [<!ENTITY e "x>">]> neither the quoted '>'
    // nor the one ending the entity closes the declaration.
    int brackets = 0;
    char quote = 0;
    for (std::size_t index = from; index < text.size(); ++index) {
        char c = text[index];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (allowBrackets && c == '[') {
            ++brackets;
        } else if (allowBrackets && c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return index;
        }
    }
    return npos;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<XMLMarkup> XMLMarkupScanner::closedAt(XMLMarkup markup, std::size_t last) {
    if (last == npos) {
        truncated_ = true;
        position_ = text_.size();
        return std::nullopt;
    }
    markup.last = last;
    position_ = last + 1;
    return markup;
}

std::optional<XMLMarkup> XMLMarkupScanner::next() {
    if (position_ >= text_.size()) return std::nullopt;
    std::size_t start = text_.find('<', position_);
    if (start == npos) {
        position_ = text_.size();
        return std::nullopt;
    }
    XMLMarkup markup;
    markup.start = start;
    std::string_view rest = text_.substr(start);
    auto closingSequence = [&](std::string_view opening, std::string_view closing) {
        // The search starts after the opening, so "<!-->" counts as unclosed; last is the
        // closing's final character, e.g. 6 for "<!---->".
        auto found = text_.find(closing, start + opening.size());
        return closedAt(markup, found == npos ? npos : found + closing.size() - 1);
    };
    if (rest.starts_with("<!--")) return closingSequence("<!--", "-->");
    if (rest.starts_with("<![CDATA[")) return closingSequence("<![CDATA[", "]]>");
    if (rest.starts_with("<?")) return closingSequence("<?", "?>");
    if (rest.starts_with("<!")) return closedAt(markup, endOfTag(text_, start + 2, true));
    if (rest.starts_with("</")) {
        // No quote handling here; without a '>' the kind stays Other and closedAt marks the scan
        // truncated.
        auto last = text_.find('>', start);
        if (last != npos) {
            auto name = text_.substr(start + 2, last - start - 2);
            while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
            markup.kind = XMLMarkup::Kind::EndTag;
            markup.name = name;
        }
        return closedAt(markup, last);
    }
    auto last = endOfTag(text_, start + 1, false);
    if (last != npos) {
        auto nameEnd = text_.find_first_of(" \t\r\n/>", start + 1);
        markup.name = text_.substr(start + 1, nameEnd - start - 1);
        // E.g. "<br/>" gives name "br" and, with '/' just before the '>', an empty-element tag.
        markup.kind = text_[last - 1] == '/' ? XMLMarkup::Kind::EmptyElementTag : XMLMarkup::Kind::StartTag;
    }
    return closedAt(markup, last);
}

}  // namespace platform
