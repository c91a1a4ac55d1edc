#pragma once
// A colour: red, green, blue and alpha, each from 0 to 1, in the device RGB space. Plain value,
// any thread.

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static Color rgba(double red, double green, double blue, double alpha = 1);
    static Color white(double level, double alpha = 1);

    static Color black() { return white(0); }
    static Color whiteColor() { return white(1); }
    static Color clear() { return white(0, 0); }
    static Color lightGray() { return white(2.0 / 3.0); }
    static Color darkGray() { return white(1.0 / 3.0); }
    static Color gray() { return white(0.5); }

    // "#rgb", "#rrggbb", "#rrggbbaa", "rgb(r, g, b)", "rgba(r, g, b, a)" (channels 0-255, alpha
    // 0-1) or a basic colour name; absent when the text is none of these.
    static std::optional<Color> parse(std::string_view text);

    Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
    bool isClear() const { return alpha <= 0; }
    // "#rrggbb" or "#rrggbbaa" when not opaque.
    std::string hexString() const;

    bool operator==(const Color&) const = default;
};

}  // namespace platform::ui
