#pragma once
// A stylesheet: a small subset of CSS that styles views by class. Selectors are class selectors
// (".title", compound ".title.large", groups ".a, .b"); properties are font-family, font-size,
// color, background-color, tint-color, border (width and colour), border-width, border-color,
// border-radius, text-align and opacity. Anything else is skipped with a warning, never an error.
// Plain value; any thread.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Color.hpp"

namespace platform::ui {

struct StyleDeclarations {
    std::optional<std::string> fontFamily;
    std::optional<double> fontSize;
    std::optional<Color> color;
    std::optional<Color> backgroundColor;
    std::optional<Color> tintColor;
    std::optional<Color> borderColor;
    std::optional<double> borderWidth;
    std::optional<double> cornerRadius;
    std::optional<TextAlignment> textAlignment;
    std::optional<double> opacity;
    // Properties this engine does not know, by name, for views that read their own.
    std::map<std::string, std::string> otherProperties;

    // These declarations with everything `later` declares taking precedence.
    void mergeFrom(const StyleDeclarations& later);
    bool isEmpty() const;
};

class Stylesheet {
public:
    struct Rule {
        // Each entry is one selector of the group: the classes a view must all have.
        std::vector<std::vector<std::string>> selectors;
        StyleDeclarations declarations;
    };

    // Parses CSS; what cannot be understood is skipped and described in `warnings`.
    static Stylesheet parse(std::string_view css, std::vector<std::string>* warnings = nullptr);

    // The declarations for a view with these classes: matching rules in order, later ones win.
    StyleDeclarations declarationsFor(const std::vector<std::string>& classes) const;
    const std::vector<Rule>& rules() const { return rules_; }
    bool isEmpty() const { return rules_.empty(); }

private:
    std::vector<Rule> rules_;
};

// Splits a style-class list ("a b") into names.
std::vector<std::string> splitStyleClasses(std::string_view classes);

}  // namespace platform::ui
