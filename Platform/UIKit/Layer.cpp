/*
 * Implements the path builder, the layer tree and the drawing of plain, text and shape layers.
 * Most setters store a value, clamping where a range applies, and then call noteChange. noteChange
 * hands the AnimationCenter the layer's identifier, the key, whether a view owns the layer and
 * whether that key's action is disabled. Parents own their sublayers through shared pointers while
 * each child keeps a raw back link, so every path that detaches a child also clears that link.
 * Subclasses draw through drawContent, inside the rect from (0, 0) to the bounds size.
 */
#include "Platform/UIKit/Layer.hpp"

#include <algorithm>
#include <atomic>

#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/FontRegistry.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/TextLayout.hpp"

namespace platform::ui {

namespace {
// Shared by every layer and starting at 1, so each layer gets a distinct identifier.
std::atomic<std::uint64_t> nextLayerIdentifier{1};
}

// With no open subpath (an empty path, or the last subpath closed) the point starts a new subpath
// instead, so lineTo after close never extends the closed shape.
void Path::lineTo(Point point) {
    if (subpaths.empty() || subpaths.back().isClosed) {
        moveTo(point);
        return;
    }
    subpaths.back().points.push_back(point);
}

// Closing an empty path does nothing, and the next lineTo begins a fresh subpath.
void Path::close() {
    if (!subpaths.empty()) subpaths.back().isClosed = true;
}

// Opens with moveTo, so the rectangle is always its own closed subpath and never joins an open one
// before it.
void Path::addRect(const Rect& rect) {
    moveTo({rect.minX(), rect.minY()});
    lineTo({rect.maxX(), rect.minY()});
    lineTo({rect.maxX(), rect.maxY()});
    lineTo({rect.minX(), rect.maxY()});
    close();
}

// Each point joins as a zero-size rect grown from Rect::null(); a path with no points returns
// Rect::null() itself.
Rect Path::boundingBox() const {
    Rect box = Rect::null();
    for (const auto& subpath : subpaths) {
        for (const auto& point : subpath.points) box = box.unionWith(Rect(point.x, point.y, 0, 0));
    }
    return box;
}

Layer::Layer() : identifier_(nextLayerIdentifier++) {}

// Sublayers held elsewhere can outlive their parent, so their back links are cleared here; the
// owning pointers go afterwards, when sublayers_ is destroyed.
Layer::~Layer() {
    for (auto& sublayer : sublayers_) sublayer->superlayer_ = nullptr;
}

// isActionDisabled takes a std::string, so the key is copied into one on each change.
void Layer::noteChange(const char* key) const {
    AnimationCenter::shared().noteChange(identifier_, key, owningView_ != nullptr, isActionDisabled(key));
}

// A bounds-sized rect centred on the origin is transformed and then moved to position, so the
// transform turns about the centre. Example: bounds 100×40, position (50, 20), identity gives
// (-50, -20, 100, 40), then (0, 0, 100, 40).
Rect Layer::frame() const {
    Rect local(-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height);
    return transform_.apply(local).offsetBy(position_.x, position_.y);
}

// Only the size and position change; the bounds origin and the transform stay, and both keys are
// noted.
void Layer::setFrame(const Rect& frame) {
    Rect standard = frame.standardized();
    bounds_.size = standard.size;
    position_ = {standard.midX(), standard.midY()};
    noteChange("position");
    noteChange("bounds");
}

Rect Layer::bounds() const { return bounds_; }

void Layer::setBounds(const Rect& bounds) {
    bounds_ = bounds;
    noteChange("bounds");
}

Point Layer::position() const { return position_; }

void Layer::setPosition(Point position) {
    position_ = position;
    noteChange("position");
}

void Layer::setTransform(const AffineTransform& transform) {
    transform_ = transform;
    noteChange("transform");
}

void Layer::setBackgroundColor(std::optional<Color> color) {
    backgroundColor_ = color;
    noteChange("backgroundColor");
}

void Layer::setCornerRadius(double radius) {
    cornerRadius_ = std::max(0.0, radius);
    noteChange("cornerRadius");
}

void Layer::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    noteChange("borderWidth");
}

void Layer::setBorderColor(std::optional<Color> color) {
    borderColor_ = color;
    noteChange("borderColor");
}

// Masking, hidden, mask and disabled actions note no change, so they never reach the
// AnimationCenter.
void Layer::setMasksToBounds(bool masks) { masksToBounds_ = masks; }

// Out-of-range values clamp, so 1.5 stores 1 and -0.2 stores 0.
void Layer::setOpacity(double opacity) {
    opacity_ = std::clamp(opacity, 0.0, 1.0);
    noteChange("opacity");
}

void Layer::setHidden(bool hidden) { hidden_ = hidden; }

void Layer::setContents(std::shared_ptr<const Image> image) {
    contents_ = std::move(image);
    noteChange("contents");
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertSublayer(layer, sublayers_.size()); }

// A null layer or the layer itself is ignored. keep holds an owner while the layer leaves its old
// parent, since the caller's reference may be the very entry that removal erases. Removal runs
// before the clamp, so [A, B, C] with A at index 3 becomes [B, C], then [B, C, A].
void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;
    keep->removeFromSuperlayer();
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<long>(index), keep);
    keep->superlayer_ = this;
}

// The back link is cleared before the erase because erasing the parent's entry can drop this
// layer's last owner; nothing is touched after that.
void Layer::removeFromSuperlayer() {
    Layer* parent = superlayer_;
    if (!parent) return;
    superlayer_ = nullptr;
    auto& siblings = parent->sublayers_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const std::shared_ptr<Layer>& layer) { return layer.get() == this; }),
                   siblings.end());
}

// Moving the list out detaches every child before their links are cleared; clear() makes the
// moved-from vector certainly empty.
void Layer::removeAllSublayers() {
    auto removed = std::move(sublayers_);
    sublayers_.clear();
    for (auto& layer : removed) layer->superlayer_ = nullptr;
}

void Layer::setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask); }

void Layer::setDisabledActions(std::vector<std::string> keys) { disabledActions_ = std::move(keys); }

bool Layer::isActionDisabled(const std::string& key) const {
    return std::find(disabledActions_.begin(), disabledActions_.end(), key) != disabledActions_.end();
}

// The image is stretched over (0, 0) to the bounds size, ignoring the bounds origin.
void Layer::drawContent(GraphicsContext& context) const {
    if (contents_) context.drawImage(*contents_, Rect({0, 0}, bounds_.size));
}

// When Font::named finds nothing for the name, the system font at the same size stands in.
Font TextLayer::font() const {
    auto named = Font::named(fontName_, fontSize_);
    return named ? *named : Font::systemFont(fontSize_);
}

void TextLayer::drawContent(GraphicsContext& context) const {
    if (string_.empty()) return;
    TextLayoutOptions options;
    options.font = font();
    options.color = foregroundColor_;
    // Only "center" and "right" map to their own alignment; "natural", "justified" and any other
    // value draw left-aligned.
    options.alignment = alignmentMode_ == "center"  ? TextAlignment::Center
                        : alignmentMode_ == "right" ? TextAlignment::Right
                                                    : TextAlignment::Left;
    // Any other value, "none" included, clips.
    options.lineBreakMode = truncationMode_ == "end"      ? LineBreakMode::TruncateTail
                            : truncationMode_ == "start"  ? LineBreakMode::TruncateHead
                            : truncationMode_ == "middle" ? LineBreakMode::TruncateMiddle
                                                          : LineBreakMode::Clip;
    options.width = bounds().size.width;
    options.numberOfLines = wrapped_ ? 0 : 1;
    // An unwrapped, untruncated line gets unbounded width so layout never breaks or shortens it;
    // the clip below cuts what overflows.
    if (!wrapped_ && truncationMode_ == "none") options.width = std::numeric_limits<double>::infinity();
    // save and restore keep the clip from reaching whatever the context draws later.
    context.save();
    context.clipToRect(Rect({0, 0}, bounds().size));
    context.drawText(TextLayout::make(AttributedString(string_), options), {0, 0});
    context.restore();
}

// Only the path notes a change; the fill, stroke and line-width setters do not.
void ShapeLayer::setPath(Path path) {
    path_ = std::move(path);
    noteChange("path");
}

// Fill goes first so the stroke sits on top of it, and a stroke needs both a colour and a positive
// width.
void ShapeLayer::drawContent(GraphicsContext& context) const {
    if (path_.isEmpty()) return;
    if (fillColor_) context.fillPath(path_, *fillColor_);
    if (strokeColor_ && lineWidth_ > 0) context.strokePath(path_, *strokeColor_, lineWidth_);
}

}  // namespace platform::ui
