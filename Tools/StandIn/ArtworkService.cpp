#include "Tools/StandIn/ArtworkService.hpp"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace nqv::standin {

namespace {

struct Colour {
    double red, green, blue;
};

// A colour of the hue (0..1) at a fixed saturation and the given lightness (0..1).
Colour colourOfHue(double hue, double lightness) {
    constexpr double kSaturation = 0.55;
    auto channel = [&](double shift) {
        // HSL-to-RGB with channel shifts 0, 8 and 4 for red, green and blue. With hue 0 and
        // lightness 0.5, `a` is 0.275. Red has k=0, so the clamp gives -1 and red is 0.775. Green
        // has k=8 and blue has k=4, both clamp to 1, so each is 0.225, a red shade.
        double k = std::fmod(shift + hue * 12.0, 12.0);
        double a = kSaturation * std::min(lightness, 1.0 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

// XORs each byte into the hash and then multiplies. The unsigned arithmetic wraps modulo 2^64.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool isImageName(std::string_view name) {
    // `ends` needs at least one character before the suffix, so `.png` alone is refused.
    // `MZ01.gif` fails the suffix test, `a b.png` fails the character set, and `../x.png` fails
    // the `..` test.
    if (name.empty() || name.size() > 200 || name.find("..") != std::string_view::npos) return false;
    auto ends = [&](std::string_view suffix) {
        return name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    };
    if (!ends(".jpg") && !ends(".png")) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-' || c == '/';
    });
}

// libpng's write callback: it appends each chunk to the std::string registered as the io pointer
// at the `png_set_write_fn` call.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// The surface as an RGB PNG. Written for loopback: zlib's fastest level without row filters
// encodes a picture several times faster than cairo's own writer (zlib's default level), and
// the pictures are drawn while a screen waits for them.
std::string encodePNG(cairo_surface_t* surface) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    // An empty result means no picture. `pictureForPath` turns it into nullopt and caches nothing.
    if (!pixels) return {};

    std::string png;
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        return {};
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // libpng reports errors by jumping back here, which frees the structures and yields an empty
    // string.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return {};
    }
    png_set_write_fn(writer, &png, appendToString, flushNothing);
    png_set_compression_level(writer, 1);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(writer, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        // CAIRO_FORMAT_RGB24: one native-endian 32-bit word per pixel, the top byte unused.
        const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Red, green and blue sit in bits 16–23, 8–15 and 0–7 of each word.
            row[3 * x] = static_cast<png_byte>(source[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(source[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(source[x]);
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return png;
}

std::string drawPicture(std::string_view name) {
    const std::uint64_t hash = fnv1a(name);
    // The hash picks one of 360 hues. A remainder of 90 gives hue 0.25.
    const double hue = static_cast<double>(hash % 360) / 360.0;
    const double width = ArtworkService::kWidth;
    const double height = ArtworkService::kHeight;

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, ArtworkService::kWidth, ArtworkService::kHeight),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);

    // A diagonal wash from a dark to a lighter shade of the name's hue.
    auto* wash = cairo_pattern_create_linear(0, 0, width, height);
    auto dark = colourOfHue(hue, 0.18);
    auto light = colourOfHue(std::fmod(hue + 0.08, 1.0), 0.46);
    cairo_pattern_add_color_stop_rgb(wash, 0, dark.red, dark.green, dark.blue);
    cairo_pattern_add_color_stop_rgb(wash, 1, light.red, light.green, light.blue);
    cairo_set_source(cr.get(), wash);
    cairo_paint(cr.get());
    cairo_pattern_destroy(wash);

    // A few soft discs placed by the name, so that pictures of one hue still differ.
    for (int disc = 0; disc < 3; ++disc) {
        // Each disc reads a 16-bit-shifted slice of the hash. Its low three decimal digits place x
        // and the next three place y. A remainder of 500 puts x at 240 of 480. The radii grow by
        // disc, to 67.5, 94.5 and 121.5 pixels.
        const std::uint64_t bits = hash >> (disc * 16);
        const double x = static_cast<double>(bits % 1000) / 1000.0 * width;
        const double y = static_cast<double>((bits / 1000) % 1000) / 1000.0 * height;
        const double radius = height * (0.25 + 0.1 * disc);
        auto glow = colourOfHue(std::fmod(hue + 0.5 + 0.05 * disc, 1.0), 0.6);
        auto* halo = cairo_pattern_create_radial(x, y, 0, x, y, radius);
        cairo_pattern_add_color_stop_rgba(halo, 0, glow.red, glow.green, glow.blue, 0.45);
        cairo_pattern_add_color_stop_rgba(halo, 1, glow.red, glow.green, glow.blue, 0.0);
        cairo_set_source(cr.get(), halo);
        cairo_arc(cr.get(), x, y, radius, 0, 2 * M_PI);
        cairo_fill(cr.get());
        cairo_pattern_destroy(halo);
    }

    // Darker at the foot, where screens set titles over the art.
    auto* foot = cairo_pattern_create_linear(0, height * 0.55, 0, height);
    cairo_pattern_add_color_stop_rgba(foot, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(foot, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr.get(), foot);
    cairo_paint(cr.get());
    cairo_pattern_destroy(foot);

    // Flushes cairo's pending drawing into the pixel buffer before `encodePNG` reads it.
    cairo_surface_flush(surface.get());
    return encodePNG(surface.get());
}

}  // namespace

std::optional<std::string> ArtworkService::pictureForPath(std::string_view path) {
    const std::string_view prefix = kImagePath;
    // `substr` clips at the end, so a path shorter than the prefix simply fails the comparison.
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view name = path.substr(prefix.size());
    if (!isImageName(name)) return std::nullopt;

    // The cache is shared by every caller and guarded by the mutex. The lock is released while
    // drawing, so two threads may both draw a name. `emplace` keeps the first entry and returns
    // it, so both threads get the stored bytes.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> drawn;
    {
        std::lock_guard lock(mutex);
        if (auto found = drawn.find(name); found != drawn.end()) return found->second;
    }
    std::string picture = drawPicture(name);
    if (picture.empty()) return std::nullopt;
    std::lock_guard lock(mutex);
    return drawn.emplace(std::string(name), std::move(picture)).first->second;
}

}  // namespace nqv::standin
