#pragma once
// Layers: what a view draws with, and drawing objects of their own. Every view owns one layer
// whose geometry is the view's; the view's alpha, hidden flag, clipping and background colour
// are its layer's opacity, hidden flag, masksToBounds and background colour. A layer owns its
// sublayers (drawn above the owning view's content and below its subviews) and its mask; the
// superlayer link and the owning view are back links. Text and shape layers draw their string
// or path. Changes report themselves to the AnimationCenter. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Color.hpp"
#include "Platform/UIKit/Geometry.hpp"
#include "Platform/UIKit/GraphicsContext.hpp"

namespace platform::ui {

class Image;
class View;

class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }
    virtual std::string className() const { return "Layer"; }
    std::uint64_t identifier() const { return identifier_; }

    // Geometry (anchor point in the middle): frame = position - bounds/2.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const;
    void setBounds(const Rect& bounds);
    Point position() const;
    void setPosition(Point position);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    std::optional<Color> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<Color> color);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    std::shared_ptr<const Image> contents() const { return contents_; }
    void setContents(std::shared_ptr<const Image> image);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale; }
    std::string name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Sublayers, in drawing order (later ones on top).
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);
    void removeFromSuperlayer();
    void removeAllSublayers();
    Layer* superlayer() const { return superlayer_; }

    // Only the parts of the layer where the mask is drawn show.
    std::shared_ptr<Layer> mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);

    // Keys whose changes never animate ("position", "bounds", ...), as an action table mapping
    // them to nothing; clearing the table restores the implicit animations.
    void setDisabledActions(std::vector<std::string> keys);
    bool isActionDisabled(const std::string& key) const;

    // The view this layer belongs to, if any.
    View* owningView() const { return owningView_; }

    // Draws the layer's own content (not its background, border or sublayers), in its bounds.
    virtual void drawContent(GraphicsContext& context) const;

protected:
    void noteChange(const char* key) const;

private:
    friend class View;

    std::uint64_t identifier_;
    Rect bounds_;
    Point position_;
    AffineTransform transform_;
    std::optional<Color> backgroundColor_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    std::optional<Color> borderColor_ = Color::black();
    bool masksToBounds_ = false;
    double opacity_ = 1;
    bool hidden_ = false;
    std::shared_ptr<const Image> contents_;
    double contentsScale_ = 1;
    std::string name_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    std::shared_ptr<Layer> mask_;
    std::vector<std::string> disabledActions_;
    View* owningView_ = nullptr;
};

// A layer that draws a string in one font, as the text layers of the segmented strip do.
class TextLayer : public Layer {
public:
    static std::shared_ptr<TextLayer> make() { return std::make_shared<TextLayer>(); }
    std::string className() const override { return "TextLayer"; }

    std::string string() const { return string_; }
    void setString(std::string text) { string_ = std::move(text); }
    std::string fontName() const { return fontName_; }
    void setFontName(std::string name) { fontName_ = std::move(name); }
    double fontSize() const { return fontSize_; }
    void setFontSize(double size) { fontSize_ = size; }
    Color foregroundColor() const { return foregroundColor_; }
    void setForegroundColor(const Color& color) { foregroundColor_ = color; }
    // "natural", "left", "right", "center", "justified".
    std::string alignmentMode() const { return alignmentMode_; }
    void setAlignmentMode(std::string mode) { alignmentMode_ = std::move(mode); }
    // "none", "start", "end", "middle".
    std::string truncationMode() const { return truncationMode_; }
    void setTruncationMode(std::string mode) { truncationMode_ = std::move(mode); }
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool wrapped) { wrapped_ = wrapped; }

    // The font it draws with: the named face, or the system font when the name is unknown.
    Font font() const;
    void drawContent(GraphicsContext& context) const override;

private:
    std::string string_;
    std::string fontName_;
    double fontSize_ = 36;
    Color foregroundColor_ = Color::whiteColor();
    std::string alignmentMode_ = "natural";
    std::string truncationMode_ = "none";
    bool wrapped_ = false;
};

// A layer that fills and strokes a path.
class ShapeLayer : public Layer {
public:
    static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }
    std::string className() const override { return "ShapeLayer"; }

    const Path& path() const { return path_; }
    void setPath(Path path);
    std::optional<Color> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<Color> color) { fillColor_ = color; }
    std::optional<Color> strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<Color> color) { strokeColor_ = color; }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width) { lineWidth_ = width; }

    void drawContent(GraphicsContext& context) const override;

private:
    Path path_;
    std::optional<Color> fillColor_ = Color::black();
    std::optional<Color> strokeColor_;
    double lineWidth_ = 1;
};

}  // namespace platform::ui
