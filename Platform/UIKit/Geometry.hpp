#pragma once
// Plane geometry of the UI kit, in points: points, sizes, rectangles (origin at the top left,
// y growing downwards), edge insets and affine transforms. Plain values, any thread.

#include <limits>
#include <string>

namespace platform::ui {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// "No intrinsic metric" for one dimension of an intrinsic content size.
inline constexpr double kNoIntrinsicMetric = -1;

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point originValue, Size sizeValue) : origin(originValue), size(sizeValue) {}
    Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const;
    double height() const;
    Point center() const { return {midX(), midY()}; }

    // The same rectangle with a non-negative size.
    Rect standardized() const;
    bool isEmpty() const;
    bool isNull() const;
    bool containsPoint(Point point) const;
    bool containsRect(const Rect& other) const;
    // Rectangles that only share an edge or a corner do not intersect.
    bool intersects(const Rect& other) const;
    // The common part, or the null rectangle when they do not intersect.
    Rect intersection(const Rect& other) const;
    Rect unionWith(const Rect& other) const;
    Rect offsetBy(double dx, double dy) const;
    Rect insetBy(double dx, double dy) const;
    Rect integral() const;

    static Rect null();

    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

// The rectangle shrunk by the insets (grown by negative ones).
Rect insetRect(const Rect& rect, const EdgeInsets& insets);

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y);
    static AffineTransform scale(double sx, double sy);
    static AffineTransform rotation(double radians);

    bool isIdentity() const { return *this == AffineTransform{}; }
    // This transform followed by `other`.
    AffineTransform concatenating(const AffineTransform& other) const;
    AffineTransform translatedBy(double x, double y) const;
    AffineTransform scaledBy(double sx, double sy) const;
    AffineTransform rotatedBy(double radians) const;
    // Identity when the transform cannot be inverted.
    AffineTransform inverted() const;

    Point apply(Point point) const;
    Size apply(Size size) const;
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& rect) const;

    bool operator==(const AffineTransform&) const = default;
};

std::string describe(Point point);
std::string describe(Size size);
std::string describe(const Rect& rect);
std::string describe(const EdgeInsets& insets);

}  // namespace platform::ui
