#include "Platform/Foundation/URL.hpp"

#include <cctype>

namespace platform {
namespace {

bool isHexDigit(char character) { return std::isxdigit(static_cast<unsigned char>(character)) != 0; }

int hexValue(char character) {
    if (character >= '0' && character <= '9') return character - '0';
    if (character >= 'a' && character <= 'f') return character - 'a' + 10;
    return character - 'A' + 10;
}

bool isAllowedCharacter(char character) {
    if (std::isalnum(static_cast<unsigned char>(character)) && static_cast<unsigned char>(character) < 0x80) return true;
    switch (character) {
        case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[': case ']':
        case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
        case ';': case '=':
            return true;
        default:
            return false;
    }
}

bool isValidScheme(std::string_view scheme) {
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme.front()))) return false;
    for (char character : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(character)) && character != '+' && character != '-' &&
            character != '.') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<URL> URL::fromString(std::string_view text) {
    std::size_t hashes = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        char character = text[index];
        if (character == '%') {
            if (index + 2 >= text.size()) return std::nullopt;
            if (!isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2])) return std::nullopt;
            index += 2;
            continue;
        }
        if (!isAllowedCharacter(character)) return std::nullopt;
        if (character == '#' && ++hashes > 1) return std::nullopt;
    }

    URL url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
        auto candidate = rest.substr(0, colon);
        if (candidate.find('/') == std::string_view::npos && isValidScheme(candidate)) {
            url.scheme_ = std::string(candidate);
            rest = rest.substr(colon + 1);
        }
    }
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        auto slash = rest.find('/');
        auto authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        std::string_view host = authority;
        std::string_view portText;
        if (!authority.empty() && authority.front() == '[') {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            host = authority.substr(0, close + 1);
            auto after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return std::nullopt;
                portText = after.substr(1);
            }
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            portText = authority.substr(colon + 1);
        }
        if (host.find('[') != std::string_view::npos && host.front() != '[') return std::nullopt;
        url.host_ = std::string(host);
        if (!portText.empty()) {
            if (portText.size() > 5) return std::nullopt;
            int port = 0;
            for (char digit : portText) {
                if (digit < '0' || digit > '9') return std::nullopt;
                port = port * 10 + (digit - '0');
            }
            if (port > 65535) return std::nullopt;
            url.port_ = port;
        }
    }
    // Brackets belong to an IP literal host only.
    if (rest.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    if (url.query_ && url.query_->find_first_of("[]") != std::string::npos) return std::nullopt;
    url.path_ = std::string(rest);
    return url;
}

std::string URL::encodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char character : text) {
        bool unreserved = (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
                          (character >= '0' && character <= '9') || character == '-' || character == '.' ||
                          character == '_' || character == '~';
        if (unreserved) {
            encoded += static_cast<char>(character);
        } else {
            encoded += '%';
            encoded += kHex[character >> 4];
            encoded += kHex[character & 0xF];
        }
    }
    return encoded;
}

std::string URL::decodeComponent(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size() && isHexDigit(text[index + 1]) && isHexDigit(text[index + 2])) {
            decoded += static_cast<char>(hexValue(text[index + 1]) * 16 + hexValue(text[index + 2]));
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> components;
    std::string_view rest = path_;
    if (!rest.empty() && rest.front() == '/') {
        components.emplace_back("/");
        rest.remove_prefix(1);
    }
    while (!rest.empty()) {
        auto slash = rest.find('/');
        auto piece = rest.substr(0, slash);
        if (!piece.empty()) components.push_back(decodeComponent(piece));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return components;
}

}  // namespace platform
