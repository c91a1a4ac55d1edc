#pragma once
// The vocabulary of auto layout: attributes, relations, axes and priorities, numbered as the
// platform numbers them.

namespace platform::ui {

enum class LayoutAttribute {
    NotAnAttribute = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    Leading = 5,
    Trailing = 6,
    Width = 7,
    Height = 8,
    CenterX = 9,
    CenterY = 10,
    LastBaseline = 11,
    FirstBaseline = 12,
};

enum class LayoutRelation { LessOrEqual = -1, Equal = 0, GreaterOrEqual = 1 };

enum class LayoutAxis { Horizontal = 0, Vertical = 1 };

namespace LayoutPriority {
inline constexpr double kRequired = 1000;
inline constexpr double kDefaultHigh = 750;
inline constexpr double kDefaultLow = 250;
inline constexpr double kFittingSizeLevel = 50;
}  // namespace LayoutPriority

const char* nameOf(LayoutAttribute attribute);
const char* nameOf(LayoutRelation relation);

}  // namespace platform::ui
