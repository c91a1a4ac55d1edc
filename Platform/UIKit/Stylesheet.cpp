/*
 * Parses a CSS subset into rules. Comments are stripped first. The text is then cut at each '{'
 * and the first '}' after it. The selector text is split on commas into class lists, and the body
 * is split on semicolons into name: value declarations that fill typed optional fields.
 * declarationsFor matches rules against a view's classes and merges them in source order through
 * StyleDeclarations::mergeFrom, which is also the precedence rule StyleEngine uses across origins.
 * Unreadable pieces are skipped, often with a warning; only a missing '}' ends the parse early.
 */
#include "Platform/UIKit/Stylesheet.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform::ui {

namespace {

std::string trimmed(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = text.size();
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(start, end - start));
}

std::string lowercase(std::string text) {
    // Lowercases byte by byte through std::tolower, so only single-byte letters change.
    for (auto& character : text) character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

std::string withoutComments(std::string_view css) {
    std::string result;
    std::size_t index = 0;
    while (index < css.size()) {
        if (css.compare(index, 2, "/*") == 0) {
            std::size_t end = css.find("*/", index + 2);
            if (end == std::string_view::npos) break;
            index = end + 2;
            continue;
        }
        result.push_back(css[index++]);
    }
    return result;
}

std::optional<double> parseLength(const std::string& text) {
    std::string value = trimmed(text);
    for (const char* unit : {"px", "pt"}) {
        // Strips a trailing "px" or "pt" only when something comes before it: "12px" becomes "12",
        // while "px" alone stays and then fails in strtod.
        if (value.size() > 2 && value.compare(value.size() - 2, 2, unit) == 0) value.resize(value.size() - 2);
    }
    if (value.empty()) return std::nullopt;
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    // The whole string must be consumed. "12em" stops at 'e' and "12 px" stops at the space, so
    // both give nullopt.
    if (!end || *end != '\0') return std::nullopt;
    return number;
}

std::string unquoted(const std::string& text) {
    std::string value = trimmed(text);
    // Strips one matching pair of quotes: "'Helvetica'" gives Helvetica, while a mismatched
    // "'Helvetica\"" is kept as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Accepts only dot-joined class names made of letters, digits, '-' and '_', with nothing in
// between: ".title.large" gives {title, large}. ".a .b" fails at the space, and "div" fails at
// once. Names may be appended before a failure, so each caller passes a fresh vector.
bool parseSelector(const std::string& text, std::vector<std::string>& classes) {
    std::string selector = trimmed(text);
    if (selector.empty() || selector[0] != '.') return false;
    std::size_t index = 0;
    while (index < selector.size()) {
        if (selector[index] != '.') return false;
        std::size_t end = index + 1;
        while (end < selector.size() &&
               (std::isalnum(static_cast<unsigned char>(selector[end])) || selector[end] == '-' || selector[end] == '_')) {
            ++end;
        }
        // An empty name, as in ".." or a trailing ".", rejects the whole selector.
        if (end == index + 1) return false;
        classes.push_back(selector.substr(index + 1, end - index - 1));
        index = end;
    }
    return true;
}

// `name` arrives lowercased and trimmed and `value` trimmed. A bad value only warns and leaves the
// field as it was, so an earlier valid declaration of the same property in the rule survives.
void parseDeclaration(const std::string& name, const std::string& value, StyleDeclarations& style,
                      std::vector<std::string>* warnings) {
    auto warn = [&](const std::string& text) {
        if (warnings) warnings->push_back(text);
    };
    auto color = [&](std::optional<Color>& target) {
        auto parsed = Color::parse(value);
        if (parsed) {
            target = parsed;
        } else {
            warn("bad colour for " + name + ": " + value);
        }
    };
    auto length = [&](std::optional<double>& target) {
        auto parsed = parseLength(value);
        if (parsed) {
            target = parsed;
        } else {
            warn("bad length for " + name + ": " + value);
        }
    };
    if (name == "font-family") {
        // The family name is taken as given, without checking it.
        style.fontFamily = unquoted(value);
    } else if (name == "font-size") {
        length(style.fontSize);
    } else if (name == "color") {
        color(style.color);
    } else if (name == "background-color") {
        color(style.backgroundColor);
    } else if (name == "tint-color" || name == "-ios-tint-color") {
        color(style.tintColor);
    } else if (name == "border-color") {
        color(style.borderColor);
    } else if (name == "border-width") {
        length(style.borderWidth);
    } else if (name == "border-radius" || name == "corner-radius") {
        length(style.cornerRadius);
    } else if (name == "opacity") {
        // Opacity uses the length rule, so "0.5" and "0.5px" both parse, and no range is checked.
        length(style.opacity);
    } else if (name == "border") {
        // "1px solid #ffffff": a width, a line style and a colour, in any order.
        std::size_t start = 0;
        std::string text = trimmed(value);
        // Tokens are split on single spaces. Each token that parses as a length sets the width,
        // and each one Color::parse accepts sets the colour. Others, such as "solid" or the empty
        // tokens from doubled spaces, are ignored without a warning, and a later token of the same
        // kind wins.
        while (start < text.size()) {
            std::size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            std::string part = text.substr(start, end - start);
            if (auto width = parseLength(part)) {
                style.borderWidth = width;
            } else if (auto parsed = Color::parse(part)) {
                style.borderColor = parsed;
            }
            start = end + 1;
        }
    } else if (name == "text-align") {
        // Matching ignores case; "start" is treated as "natural".
        std::string alignment = lowercase(trimmed(value));
        if (alignment == "left") {
            style.textAlignment = TextAlignment::Left;
        } else if (alignment == "center") {
            style.textAlignment = TextAlignment::Center;
        } else if (alignment == "right") {
            style.textAlignment = TextAlignment::Right;
        } else if (alignment == "justify") {
            style.textAlignment = TextAlignment::Justified;
        } else if (alignment == "natural" || alignment == "start") {
            style.textAlignment = TextAlignment::Natural;
        } else {
            warn("bad text-align: " + value);
        }
    } else {
        // An unknown property is kept under its lowercased name with its trimmed value, and no
        // warning is given.
        style.otherProperties[name] = trimmed(value);
    }
}

}  // namespace

// Only fields that `later` sets overwrite this one; unset fields keep their values. Extra
// properties are merged key by key, so both sides' names survive.
void StyleDeclarations::mergeFrom(const StyleDeclarations& later) {
    if (later.fontFamily) fontFamily = later.fontFamily;
    if (later.fontSize) fontSize = later.fontSize;
    if (later.color) color = later.color;
    if (later.backgroundColor) backgroundColor = later.backgroundColor;
    if (later.tintColor) tintColor = later.tintColor;
    if (later.borderColor) borderColor = later.borderColor;
    if (later.borderWidth) borderWidth = later.borderWidth;
    if (later.cornerRadius) cornerRadius = later.cornerRadius;
    if (later.textAlignment) textAlignment = later.textAlignment;
    if (later.opacity) opacity = later.opacity;
    for (const auto& [name, value] : later.otherProperties) otherProperties[name] = value;
}

bool StyleDeclarations::isEmpty() const {
    return !fontFamily && !fontSize && !color && !backgroundColor && !tintColor && !borderColor && !borderWidth &&
           !cornerRadius && !textAlignment && !opacity && otherProperties.empty();
}

Stylesheet Stylesheet::parse(std::string_view input, std::vector<std::string>* warnings) {
    Stylesheet sheet;
    std::string css = withoutComments(input);
    std::size_t index = 0;
    while (index < css.size()) {
        std::size_t open = css.find('{', index);
        if (open == std::string::npos) {
            // Non-blank text with no following '{' only warns.
            if (!trimmed(css.substr(index)).empty() && warnings) warnings->push_back("text after the last rule ignored");
            break;
        }
        // The body ends at the first '}', so braces cannot nest; an inner '{' becomes part of a
        // declaration.
        std::size_t close = css.find('}', open);
        if (close == std::string::npos) {
            if (warnings) warnings->push_back("unterminated rule ignored");
            break;
        }
        std::string selectorText = css.substr(index, open - index);
        std::string body = css.substr(open + 1, close - open - 1);
        index = close + 1;

        Rule rule;
        std::size_t start = 0;
        // `<=` lets a trailing comma or an empty selector text produce an empty part, which is
        // warned about. A "{...}" with no selector therefore yields a rule with no selectors.
        while (start <= selectorText.size()) {
            std::size_t comma = selectorText.find(',', start);
            std::string part = selectorText.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            std::vector<std::string> classes;
            if (parseSelector(part, classes)) {
                rule.selectors.push_back(std::move(classes));
            } else if (warnings) {
                warnings->push_back("unsupported selector ignored: " + trimmed(part));
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        std::size_t position = 0;
        while (position < body.size()) {
            std::size_t semicolon = body.find(';', position);
            std::string declaration = body.substr(position, semicolon == std::string::npos ? std::string::npos : semicolon - position);
            position = semicolon == std::string::npos ? body.size() : semicolon + 1;
            // Empty pieces such as ";;" or a final ';' are skipped silently.
            if (trimmed(declaration).empty()) continue;
            std::size_t colon = declaration.find(':');
            if (colon == std::string::npos) {
                if (warnings) warnings->push_back("declaration without a value ignored: " + trimmed(declaration));
                continue;
            }
            // Only the name is lowercased; the value keeps its case for colours, fonts and extra
            // properties.
            parseDeclaration(lowercase(trimmed(declaration.substr(0, colon))), trimmed(declaration.substr(colon + 1)),
                             rule.declarations, warnings);
        }
        // A rule none of whose selectors parsed is dropped with all its declarations.
        if (!rule.selectors.empty()) sheet.rules_.push_back(std::move(rule));
    }
    return sheet;
}

StyleDeclarations Stylesheet::declarationsFor(const std::vector<std::string>& classes) const {
    StyleDeclarations result;
    for (const auto& rule : rules_) {
        // A rule matches when any one of its selectors has every class in the view's list; the
        // comparison is exact and case-sensitive. With ".a{color:red}" followed by
        // ".a.b{color:blue}", classes {a, b} give blue and {a} gives red.
        bool matches = std::any_of(rule.selectors.begin(), rule.selectors.end(), [&](const std::vector<std::string>& needed) {
            return std::all_of(needed.begin(), needed.end(), [&](const std::string& name) {
                return std::find(classes.begin(), classes.end(), name) != classes.end();
            });
        });
        if (matches) result.mergeFrom(rule.declarations);
    }
    return result;
}

std::vector<std::string> splitStyleClasses(std::string_view classes) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < classes.size()) {
        // Splits on spaces and tabs only; a run of separators adds no empty name, so "a  b" gives
        // {a, b}.
        std::size_t end = classes.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = classes.size();
        if (end > start) names.emplace_back(classes.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

}  // namespace platform::ui
