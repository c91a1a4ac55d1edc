/*
 * Value operations on rectangles and affine transforms, plus their text form. Rectangles may carry
 * negative sizes; the min/max accessors and standardized() fold these, so most operations work on
 * normalised edges. The null rectangle, with an infinite origin, is what intersection returns when
 * nothing overlaps, and union and apply pass it through. Transforms compose by matrix product,
 * with each builder method putting the new step before the existing transform, and describe()
 * prints values rounded to thousandths.
 */
#include "Platform/UIKit/Geometry.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace platform::ui {

// A negative width puts the origin on the right edge: Rect(10, 0, -4, 1) gives minX 6 and maxX 10.
double Rect::minX() const { return std::min(origin.x, origin.x + size.width); }
double Rect::minY() const { return std::min(origin.y, origin.y + size.height); }
double Rect::maxX() const { return std::max(origin.x, origin.x + size.width); }
double Rect::maxY() const { return std::max(origin.y, origin.y + size.height); }
double Rect::width() const { return std::fabs(size.width); }
double Rect::height() const { return std::fabs(size.height); }

Rect Rect::standardized() const { return Rect(minX(), minY(), width(), height()); }

// Only an infinite origin marks the null rectangle; a zero-size rectangle at a finite origin is
// empty but not null.
bool Rect::isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }

bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

bool Rect::containsPoint(Point point) const {
    if (isNull()) return false;
    // Half-open: the min edges belong to the rectangle and the max edges do not, so a point on the
    // right or bottom edge is outside.
    return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::containsRect(const Rect& other) const {
    if (isNull() || other.isNull()) return false;
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isNull(); }

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) return null();
    double left = std::max(minX(), other.minX());
    double right = std::min(maxX(), other.maxX());
    double top = std::max(minY(), other.minY());
    double bottom = std::min(maxY(), other.maxY());
    // Only-touching rectangles (a common edge or corner) do not intersect.
    if (left >= right || top >= bottom) {
        // A zero-width or zero-height rectangle lying on the other's edge still intersects. For
        // Rect(5, 0, 0, 10) against Rect(0, 0, 5, 10), left and right are both 5 and degenerate is
        // true, so the result is Rect(5, 0, 0, 10) rather than null.
        bool degenerate = width() == 0 || height() == 0 || other.width() == 0 || other.height() == 0;
        if (!degenerate || left > right || top > bottom) return null();
    }
    return Rect(left, top, right - left, bottom - top);
}

Rect Rect::unionWith(const Rect& other) const {
    // The null rectangle is the identity of union, so the other operand comes back unchanged,
    // negative size included.
    if (isNull()) return other;
    if (other.isNull()) return *this;
    double left = std::min(minX(), other.minX());
    double top = std::min(minY(), other.minY());
    return Rect(left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top);
}

Rect Rect::offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }

Rect Rect::insetBy(double dx, double dy) const {
    // Standardizing first makes positive dx and dy shrink every side even for negative sizes:
    // Rect(0, 0, 10, 10).insetBy(2, 3) gives (2, 3, 6, 4).
    Rect standard = standardized();
    return Rect(standard.origin.x + dx, standard.origin.y + dy, standard.size.width - 2 * dx,
                standard.size.height - 2 * dy);
}

Rect Rect::integral() const {
    if (isNull()) return *this;
    double left = std::floor(minX());
    double top = std::floor(minY());
    // Rounds outward so the result covers the original: (0.5, 0.5, 2, 2) spans 0.5 to 2.5 and
    // becomes (0, 0, 3, 3).
    return Rect(left, top, std::ceil(maxX()) - left, std::ceil(maxY()) - top);
}

Rect Rect::null() {
    double infinity = std::numeric_limits<double>::infinity();
    return Rect(infinity, infinity, 0, 0);
}

Rect insetRect(const Rect& rect, const EdgeInsets& insets) {
    return Rect(rect.origin.x + insets.left, rect.origin.y + insets.top, rect.size.width - insets.left - insets.right,
                rect.size.height - insets.top - insets.bottom);
}

AffineTransform AffineTransform::translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
AffineTransform AffineTransform::rotation(double radians) {
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& o) const {
    // Row vector times matrix: a point goes through this transform first and then o, so
    // translation(1, 0).concatenating(scale(2, 2)) maps (0, 0) to (2, 0).
    return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
            c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

// The new step is applied to points before the existing transform, so its offsets are in
// untransformed coordinates.
AffineTransform AffineTransform::translatedBy(double x, double y) const { return translation(x, y).concatenating(*this); }
AffineTransform AffineTransform::scaledBy(double sx, double sy) const { return scale(sx, sy).concatenating(*this); }
AffineTransform AffineTransform::rotatedBy(double radians) const { return rotation(radians).concatenating(*this); }

AffineTransform AffineTransform::inverted() const {
    double determinant = a * d - b * c;
    // Below this determinant the matrix counts as singular and identity is returned.
    if (std::fabs(determinant) < 1e-12) return identity();
    double ia = d / determinant;
    double ib = -b / determinant;
    double ic = -c / determinant;
    double id = a / determinant;
    return {ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// A size is a vector, so the translation is left out.
Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

Rect AffineTransform::apply(const Rect& rect) const {
    if (rect.isNull()) return rect;
    // Taking the extremes of the four transformed corners gives an axis-aligned box, which grows
    // under rotation.
    Point corners[] = {apply(Point{rect.minX(), rect.minY()}), apply(Point{rect.maxX(), rect.minY()}),
                       apply(Point{rect.minX(), rect.maxY()}), apply(Point{rect.maxX(), rect.maxY()})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return Rect(left, top, right - left, bottom - top);
}

namespace {
std::string number(double value) {
    // Values under half a thousandth become exact zero, so no "-0" is printed. Other values round
    // to three decimals: 1.23456 gives "1.235".
    if (std::fabs(value) < 0.0005) value = 0;  // no "-0"
    return fmt::format("{:g}", std::round(value * 1000) / 1000);
}
}  // namespace

std::string describe(Point p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }
std::string describe(Size s) { return "(" + number(s.width) + ", " + number(s.height) + ")"; }
std::string describe(const Rect& r) {
    return "(" + number(r.origin.x) + ", " + number(r.origin.y) + ", " + number(r.size.width) + ", " +
           number(r.size.height) + ")";
}
std::string describe(const EdgeInsets& i) {
    return "(" + number(i.top) + ", " + number(i.left) + ", " + number(i.bottom) + ", " + number(i.right) + ")";
}

}  // namespace platform::ui
