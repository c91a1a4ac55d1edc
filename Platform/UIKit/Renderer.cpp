/*
 * Renders a view's layer tree into a Cairo image surface and converts between Cairo's
 * premultiplied pixels and the platform's straight-alpha RGBA bytes. CairoContext carries out the
 * GraphicsContext drawing calls on one cairo_t and caches one Cairo font face per FontFace for as
 * long as the context lives. drawLayerTree places each layer by its centre position and transform,
 * draws it in a group when it has partial opacity or a mask, and goes through drawLayerBody into
 * sublayers and subviews. renderImage draws the root in place and then un-premultiplies the
 * result; renderPNG premultiplies it again for the PNG writer.
 */
#include "Platform/UIKit/Renderer.hpp"

#include <cmath>
#include <map>

#include <cairo-ft.h>
#include <cairo.h>

#include "Platform/UIKit/Device.hpp"
#include "Platform/UIKit/TextLayout.hpp"

namespace platform::ui {

namespace {

// Traces a rectangle with circular corners clockwise from the top-right, with the radius capped at
// half the shorter side. For example, a 40x20 rect with radius 15 gets radius 10, giving fully
// round ends.
void roundedRectPath(cairo_t* cr, const Rect& rect, double radius) {
    radius = std::min({radius, rect.width() / 2, rect.height() / 2});
    // A radius of zero or below falls back to a plain rectangle with no arcs.
    if (radius <= 0) {
        cairo_rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
        return;
    }
    double left = rect.minX(), top = rect.minY(), right = rect.maxX(), bottom = rect.maxY();
    // A new sub-path keeps the first arc from being joined by a line to whatever current point the
    // path already had.
    cairo_new_sub_path(cr);
    cairo_arc(cr, right - radius, top + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, right - radius, bottom - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, left + radius, bottom - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, left + radius, top + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, const Color& color) { cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha); }

// Each subpath becomes its own figure: its first point is a move and the rest are straight lines.
// Empty subpaths add nothing, and single-point ones add only a move.
void pathFor(cairo_t* cr, const Path& path) {
    for (const auto& subpath : path.subpaths) {
        if (subpath.points.empty()) continue;
        cairo_move_to(cr, subpath.points.front().x, subpath.points.front().y);
        for (std::size_t index = 1; index < subpath.points.size(); ++index) {
            cairo_line_to(cr, subpath.points[index].x, subpath.points[index].y);
        }
        if (subpath.isClosed) cairo_close_path(cr);
    }
}

class CairoContext : public GraphicsContext {
public:
    explicit CairoContext(cairo_t* cr) : cr_(cr) {
        // With hinting and metric hinting off, glyphs stay at the unrounded positions the text
        // layout measured, so drawn text keeps its measured size.
        options_ = cairo_font_options_create();
        cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
    }
    ~CairoContext() override {
        // Only the Cairo faces this context created are destroyed. The FontFace keys are just
        // addresses and are not released here.
        for (auto& [face, cairoFace] : faces_) cairo_font_face_destroy(cairoFace);
        cairo_font_options_destroy(options_);
    }

    cairo_t* cairo() const { return cr_; }

    void save() override { cairo_save(cr_); }
    void restore() override { cairo_restore(cr_); }
    void translate(double dx, double dy) override { cairo_translate(cr_, dx, dy); }
    void concatenate(const AffineTransform& t) override {
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr_, &matrix);
    }
    // The clip intersects any earlier clip and lasts until the matching restore().
    void clipToRect(const Rect& rect, double cornerRadius) override {
        cairo_new_path(cr_);
        roundedRectPath(cr_, rect, cornerRadius);
        cairo_clip(cr_);
    }
    void beginTransparencyLayer() override { cairo_push_group(cr_); }
    void endTransparencyLayer(double alpha) override {
        cairo_pop_group_to_source(cr_);
        cairo_paint_with_alpha(cr_, alpha);
    }

    // Starting a new path drops any leftover path, so only this shape is filled.
    void fillRect(const Rect& rect, const Color& color, double cornerRadius) override {
        cairo_new_path(cr_);
        roundedRectPath(cr_, rect, cornerRadius);
        setColor(cr_, color);
        cairo_fill(cr_);
    }
    void strokeRect(const Rect& rect, const Color& color, double width, double cornerRadius) override {
        if (width <= 0) return;
        cairo_new_path(cr_);
        // Cairo strokes centred on the path. Insetting by half the width keeps the whole stroke
        // inside rect, and shrinking the radius by the same half keeps the curves concentric. For
        // example, width 2 on a 100x40 rect with radius 10 strokes a 98x38 path with radius 9.
        roundedRectPath(cr_, rect.insetBy(width / 2, width / 2), std::max(0.0, cornerRadius - width / 2));
        setColor(cr_, color);
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    }
    void fillPath(const Path& path, const Color& color) override {
        cairo_new_path(cr_);
        pathFor(cr_, path);
        setColor(cr_, color);
        cairo_fill(cr_);
    }
    void strokePath(const Path& path, const Color& color, double width) override {
        cairo_new_path(cr_);
        pathFor(cr_, path);
        setColor(cr_, color);
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    }
    // Copies the image into a temporary ARGB32 surface on every call. Cairo stores premultiplied
    // alpha in native 32-bit words, so each RGBA channel is scaled by alpha: (200,100,0,128)
    // becomes red 100, green 50, blue 0.
    void drawImage(const Image& image, const Rect& rect) override {
        int width = image.pixelWidth();
        int height = image.pixelHeight();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // If Cairo cannot create the surface, the image is skipped without an error.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return;
        }
        // Cairo requires a flush before its pixel data is written directly and mark_dirty
        // afterwards.
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        const auto& pixels = image.pixels();
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                std::uint32_t a = p[3];
                std::uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        cairo_surface_mark_dirty(surface);
        cairo_save(cr_);
        cairo_translate(cr_, rect.minX(), rect.minY());
        // Scaling maps the pixel grid onto rect. For example, a 200x100 image in a 100x50 rect is
        // drawn at 0.5 on each axis.
        cairo_scale(cr_, rect.width() / width, rect.height() / height);
        cairo_set_source_surface(cr_, surface, 0, 0);
        // The GOOD filter smooths images that are scaled up or down.
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        cairo_rectangle(cr_, 0, 0, width, height);
        cairo_fill(cr_);
        cairo_restore(cr_);
        cairo_surface_destroy(surface);
    }
    void drawText(const TextLayout& layout, Point origin) override {
        for (const auto& line : layout.lines()) {
            std::size_t start = 0;
            const auto& glyphs = line.glyphs;
            // Glyphs are split into runs of equal font and colour so that each run is one
            // cairo_show_glyphs call. For example, two black regular glyphs followed by a red bold
            // one make two runs.
            while (start < glyphs.size()) {
                std::size_t end = start + 1;
                while (end < glyphs.size() && glyphs[end].font == glyphs[start].font &&
                       glyphs[end].color == glyphs[start].color) {
                    ++end;
                }
                showRun(glyphs, start, end, origin.x + line.x, origin.y + line.baseline);
                start = end;
            }
        }
    }

private:
    void showRun(const std::vector<LaidOutGlyph>& glyphs, std::size_t start, std::size_t end, double x, double baseline) {
        const Font& font = glyphs[start].font;
        cairo_font_face_t* face = faceFor(*font.face());
        if (!face) return;
        std::vector<cairo_glyph_t> run;
        for (std::size_t index = start; index < end; ++index) {
            char32_t character = glyphs[index].character;
            // Spaces, tabs and line breaks have no visible glyph, so they are left out. The glyphs
            // after them keep their own measured x.
            if (character == ' ' || character == '\n' || character == '\t') continue;
            run.push_back({glyphs[index].glyph, x + glyphs[index].x, baseline});
        }
        if (run.empty()) return;
        // Cairo draws under the FontFace's own lock, which guards its native face while it is
        // read.
        std::lock_guard guard(font.face()->lock());
        cairo_set_font_face(cr_, face);
        cairo_set_font_size(cr_, font.pointSize());
        cairo_set_font_options(cr_, options_);
        setColor(cr_, glyphs[start].color);
        cairo_show_glyphs(cr_, run.data(), static_cast<int>(run.size()));
    }

    cairo_font_face_t* faceFor(const FontFace& face) {
        auto found = faces_.find(&face);
        if (found != faces_.end()) return found->second;
        // Faces are keyed by FontFace address, so each one is wrapped once per context. A failed
        // wrap is not cached, so it is tried again on the next run.
        cairo_font_face_t* created = cairo_ft_font_face_create_for_ft_face(face.nativeFace(), 0);
        if (cairo_font_face_status(created) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(created);
            return nullptr;
        }
        faces_[&face] = created;
        return created;
    }

    cairo_t* cr_;
    cairo_font_options_t* options_;
    std::map<const FontFace*, cairo_font_face_t*> faces_;
};

void drawLayerTree(CairoContext& context, const Layer& layer, const View* view);

// Draws a layer in its own coordinates in this order: background fill, then clipped contents,
// sublayers and subviews, then the border. The border is drawn after the restore, so masksToBounds
// never cuts it.
void drawLayerBody(CairoContext& context, const Layer& layer, const View* view) {
    Rect bounds = layer.bounds();
    Rect box({0, 0}, bounds.size);
    if (auto color = layer.backgroundColor(); color && !color->isClear()) {
        context.fillRect(box, *color, layer.cornerRadius());
    }
    context.save();
    if (layer.masksToBounds()) context.clipToRect(box, layer.cornerRadius());
    layer.drawContent(context);
    // Shifting by minus the bounds origin lets a layer's bounds scroll its children. A bounds
    // origin of (0,50) moves content and subviews up 50 points while the background stays in
    // place.
    context.translate(-bounds.origin.x, -bounds.origin.y);
    if (view) view->drawContent(context);
    // Plain sublayers are drawn beneath every subview. Layout-helper subviews are not drawn.
    for (const auto& sublayer : layer.sublayers()) drawLayerTree(context, *sublayer, nullptr);
    if (view) {
        for (const auto& subview : view->subviews()) {
            if (!subview->isLayoutHelper()) drawLayerTree(context, subview->layer(), subview.get());
        }
    }
    context.restore();
    if (layer.borderWidth() > 0 && layer.borderColor() && !layer.borderColor()->isClear()) {
        context.strokeRect(box, *layer.borderColor(), layer.borderWidth(), layer.cornerRadius());
    }
}

void drawLayerTree(CairoContext& context, const Layer& layer, const View* view) {
    // A hidden or fully transparent layer is skipped along with everything under it.
    if (layer.isHidden() || layer.opacity() <= 0) return;
    cairo_t* cr = context.cairo();
    context.save();
    Point position = layer.position();
    Size size = layer.bounds().size;
    // Position is the layer's centre in its parent. The code moves there, applies the transform
    // about that centre, then steps back by half the size to draw from the top-left. With no
    // transform, position (50,50) and size 40x20 draw from (30,40).
    context.translate(position.x, position.y);
    if (!layer.transform().isIdentity()) context.concatenate(layer.transform());
    context.translate(-size.width / 2, -size.height / 2);

    // Partial opacity has to apply to the layer as a whole, so the layer is drawn into a group and
    // painted once. Otherwise overlapping children would show through one another. A mask also
    // needs the drawn content as a single pattern.
    bool group = layer.opacity() < 1 || layer.mask();
    if (group) cairo_push_group(cr);
    drawLayerBody(context, layer, view);
    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (auto mask = layer.mask()) {
            cairo_push_group(cr);
            // The mask layer is drawn in the same coordinates as the content, and its alpha
            // decides how much of the content shows.
            drawLayerTree(context, *mask, nullptr);
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            // Masking happens inside a further group so the result is again one pattern, which is
            // then painted with opacity like an unmasked layer.
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, maskPattern);
            cairo_pattern_destroy(content);
            cairo_pattern_destroy(maskPattern);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, layer.opacity());
        cairo_pattern_destroy(content);
    }
    context.restore();
}

}  // namespace

std::shared_ptr<const Image> renderImage(const View& view, double scale) {
    // Written as not-greater-than-zero so that zero, negative and NaN scales all fall back to the
    // main screen's scale.
    if (!(scale > 0)) scale = Screen::main().scale();
    Size size = view.bounds().size;
    // Pixel sizes round up and are at least 1. A 100.3x0 point view at scale 2 gives a 201x1 pixel
    // image.
    int width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    {
        // The context lives in its own scope, so its font faces are destroyed before cairo_destroy
        // releases cr.
        CairoContext context(cr);
        // The root is drawn at the image's origin, whatever its frame.
        const Layer& layer = view.layer();
        // The root is drawn without its position, transform or mask. Only hiding and opacity apply
        // to it.
        if (!layer.isHidden() && layer.opacity() > 0) {
            bool group = layer.opacity() < 1;
            if (group) cairo_push_group(cr);
            drawLayerBody(context, layer, &view);
            if (group) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, layer.opacity());
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t value = row[x];
            std::uint32_t a = value >> 24;
            // Turns premultiplied values back into straight alpha, capped at 255 against rounding.
            // With a=128, a stored red of 100 becomes 199; fully transparent pixels become
            // 0,0,0,0.
            auto unpremultiply = [a](std::uint32_t channel) {
                return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, channel * 255 / a));
            };
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            // Bytes come out in RGBA order: red from bits 16-23, green from 8-15 and blue from 0-7
            // of the native word.
            p[0] = unpremultiply((value >> 16) & 0xFF);
            p[1] = unpremultiply((value >> 8) & 0xFF);
            p[2] = unpremultiply(value & 0xFF);
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return Image::fromPixels(width, height, std::move(pixels), scale);
}

ErrorPtr renderPNG(const View& view, const std::filesystem::path& path, double scale) {
    auto image = renderImage(view, scale);
    if (!image) {
        return makeError(kRendererErrorDomain, 1, {{kLocalizedDescriptionKey, "The view could not be drawn."}});
    }
    // The rendered image has straight alpha, so its bytes are premultiplied again to go back into
    // a Cairo surface for the PNG writer.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->pixelWidth(), image->pixelHeight());
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const auto& pixels = image->pixels();
    cairo_surface_flush(surface);
    for (int y = 0; y < image->pixelHeight(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image->pixelWidth(); ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * image->pixelWidth() + x) * 4];
            std::uint32_t a = p[3];
            row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        // A failed write returns code 2 with the target path attached. An image that could not be
        // drawn returns code 1 with no file written.
        return makeError(kRendererErrorDomain, 2,
                         {{kLocalizedDescriptionKey, "The picture could not be written."}, {"path", path.string()}});
    }
    return nullptr;
}

}  // namespace platform::ui
