/*
 * Parses strings text into a map of keys to values and serves lookups from a process-wide table.
 * StringsParser keeps one index into the text. parse alternates skipSpaceAndComments with token,
 * which reads either a bare word or a quoted text; quoted, hexUnit and appendUTF8 turn its escapes
 * into UTF-8 bytes. Any syntax error makes the whole parse absent. StringTable::localizedString
 * holds its mutex while it loads or reloads the bundle's Localizable.strings and looks up the key.
 */
#include "Platform/Foundation/StringTable.hpp"

#include <cctype>

#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform {
namespace {

class StringsParser {
public:
    explicit StringsParser(std::string_view text) : text_(text) {}

    // Each entry is a token, optionally = and a second token, then ;. A later entry with the same
    // key replaces the earlier one. Empty text, or text with only comments, gives an empty map.
    std::optional<std::map<std::string, std::string>> parse() {
        std::map<std::string, std::string> entries;
        while (true) {
            if (!skipSpaceAndComments()) return std::nullopt;
            if (atEnd()) return entries;
            auto key = token();
            if (!key || !skipSpaceAndComments()) return std::nullopt;
            std::string value;
            if (!atEnd() && peek() == '=') {
                ++index_;
                if (!skipSpaceAndComments()) return std::nullopt;
                auto read = token();
                if (!read || !skipSpaceAndComments()) return std::nullopt;
                value = std::move(*read);
            } else {
                value = *key;  // "key"; alone stands for itself
            }
            if (atEnd() || peek() != ';') return std::nullopt;
            ++index_;
            entries[std::move(*key)] = std::move(value);
        }
    }

private:
    bool atEnd() const { return index_ >= text_.size(); }
    char peek() const { return text_[index_]; }

    bool skipSpaceAndComments() {
        while (!atEnd()) {
            char character = peek();
            if (std::isspace(static_cast<unsigned char>(character))) {
                ++index_;
            } else if (text_.substr(index_, 2) == "//") {
                auto end = text_.find('\n', index_);
                index_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(index_, 2) == "/*") {
                auto end = text_.find("*/", index_ + 2);
                if (end == std::string_view::npos) return false;
                index_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    std::optional<std::string> token() {
        if (atEnd()) return std::nullopt;
        if (peek() == '"') return quoted();
        std::string bare;
        while (!atEnd()) {
            char character = peek();
            // Bare tokens take letters, digits and _ . $ : / -. Any other character ends the token
            // and is left for the caller, which next expects space, a comment, = or ;.
            if (std::isalnum(static_cast<unsigned char>(character)) || character == '_' || character == '.' ||
                character == '$' || character == ':' || character == '/' || character == '-') {
                bare += character;
                ++index_;
            } else {
                break;
            }
        }
        if (bare.empty()) return std::nullopt;
        return bare;
    }

    // Encodes by width: one byte below 0x80, two below 0x800, three below 0x10000, else four.
    // Example: 0xE9 gives 0xC3 0xA9.
    static void appendUTF8(std::string& text, std::uint32_t codePoint) {
        if (codePoint < 0x80) {
            text += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            text += static_cast<char>(0xC0 | (codePoint >> 6));
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            text += static_cast<char>(0xE0 | (codePoint >> 12));
            text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (codePoint >> 18));
            text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }

    // Reads exactly four hex digits of either case and advances past them. It fails if fewer than
    // four characters remain or a character is not hex.
    std::optional<std::uint32_t> hexUnit() {
        if (index_ + 4 > text_.size()) return std::nullopt;
        std::uint32_t value = 0;
        for (int count = 0; count < 4; ++count) {
            char digit = text_[index_++];
            value <<= 4;
            if (digit >= '0' && digit <= '9') value |= static_cast<std::uint32_t>(digit - '0');
            else if (digit >= 'a' && digit <= 'f') value |= static_cast<std::uint32_t>(digit - 'a' + 10);
            else if (digit >= 'A' && digit <= 'F') value |= static_cast<std::uint32_t>(digit - 'A' + 10);
            else return std::nullopt;
        }
        return value;
    }

    std::optional<std::string> quoted() {
        ++index_;  // opening quote
        std::string text;
        while (!atEnd()) {
            char character = text_[index_++];
            // An unescaped quote ends the text. Reaching the end of the input first is malformed,
            // as is a backslash as the last character.
            if (character == '"') return text;
            if (character != '\\') {
                text += character;
                continue;
            }
            if (atEnd()) return std::nullopt;
            char escaped = text_[index_++];
            switch (escaped) {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                case 'r': text += '\r'; break;
                case 'U':
                case 'u': {
                    auto unit = hexUnit();
                    if (!unit) return std::nullopt;
                    std::uint32_t codePoint = *unit;
                    if (codePoint >= 0xD800 && codePoint <= 0xDBFF && text_.substr(index_, 2) == "\\u") {
                        index_ += 2;
                        auto low = hexUnit();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::nullopt;
                        codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
                        codePoint = 0xFFFD;
                    }
                    appendUTF8(text, codePoint);
                    break;
                }
                // Any other escaped character stands for itself, which covers \" and \\.
                default: text += escaped; break;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t index_ = 0;
};

}  // namespace

StringTable& StringTable::main() {
    static StringTable table;
    return table;
}

std::optional<std::map<std::string, std::string>> StringTable::parse(std::string_view text) {
    return StringsParser(text).parse();
}

std::string StringTable::localizedString(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto directory = Bundle::main().resourceDirectory().string();
    // loadedFrom_ starts absent, so the first call always loads. Later calls reload only when the
    // resource directory's path changes. The table is cleared before reading, so a failed read
    // leaves no stale entries.
    if (loadedFrom_ != directory) {
        loadedFrom_ = directory;
        entries_.clear();
        // A missing resource silently leaves the table empty, so every key maps to itself. A
        // malformed one does the same but is logged.
        if (auto contents = Bundle::main().contentsOfResource("Localizable", "strings")) {
            if (auto parsed = parse(*contents)) {
                entries_ = std::move(*parsed);
            } else {
                logMessage(LogLevel::Error, "The string table Localizable.strings is malformed; using keys as texts");
            }
        }
    }
    auto found = entries_.find(key);
    return found == entries_.end() ? key : found->second;
}

std::string localizedString(const std::string& key) { return StringTable::main().localizedString(key); }

}  // namespace platform
