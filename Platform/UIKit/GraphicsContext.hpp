#pragma once
// What views and layers draw with: a small drawing interface in points, implemented over Cairo
// by the PNG renderer and by recorders in tests. State (transform, clip, alpha) is saved and
// restored in pairs. Used on one thread at a time.

#include <vector>

#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {

class Image;
class TextLayout;

// A polygon path: subpaths of straight segments, each optionally closed.
struct Path {
    struct Subpath {
        std::vector<Point> points;
        bool isClosed = false;
    };
    std::vector<Subpath> subpaths;

    void moveTo(Point point) { subpaths.push_back({{point}, false}); }
    void lineTo(Point point);
    void close();
    void addRect(const Rect& rect);
    bool isEmpty() const { return subpaths.empty(); }
    Rect boundingBox() const;
};

class GraphicsContext {
public:
    virtual ~GraphicsContext() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    virtual void concatenate(const AffineTransform& transform) = 0;
    // Clips to a rectangle with rounded corners (radius 0: square).
    virtual void clipToRect(const Rect& rect, double cornerRadius = 0) = 0;
    // Everything drawn from here to the matching end is composited at the end's `alpha`.
    virtual void beginTransparencyLayer() = 0;
    virtual void endTransparencyLayer(double alpha) = 0;

    virtual void fillRect(const Rect& rect, const Color& color, double cornerRadius = 0) = 0;
    // A border of `width` drawn inside the rectangle.
    virtual void strokeRect(const Rect& rect, const Color& color, double width, double cornerRadius = 0) = 0;
    virtual void fillPath(const Path& path, const Color& color) = 0;
    virtual void strokePath(const Path& path, const Color& color, double width) = 0;
    virtual void drawImage(const Image& image, const Rect& rect) = 0;
    // Draws laid-out text with its top-left corner at `origin`.
    virtual void drawText(const TextLayout& layout, Point origin) = 0;
};

}  // namespace platform::ui
