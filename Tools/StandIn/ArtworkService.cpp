#include "Tools/StandIn/ArtworkService.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace nqv::standin {

namespace {

struct Colour {
    double red, green, blue;
};

// A colour of the hue (0..1) at a fixed saturation and the given lightness (0..1).
Colour colourOfHue(double hue, double lightness) {
    constexpr double kSaturation = 0.55;
    auto channel = [&](double shift) {
        double k = std::fmod(shift + hue * 12.0, 12.0);
        double a = kSaturation * std::min(lightness, 1.0 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return {channel(0), channel(8), channel(4)};
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool isImageName(std::string_view name) {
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

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string drawPicture(std::string_view name) {
    const std::uint64_t hash = fnv1a(name);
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

    std::string png;
    cairo_surface_flush(surface.get());
    cairo_surface_write_to_png_stream(surface.get(), appendToString, &png);
    return png;
}

}  // namespace

std::optional<std::string> ArtworkService::pictureForPath(std::string_view path) {
    const std::string_view prefix = kImagePath;
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view name = path.substr(prefix.size());
    if (!isImageName(name)) return std::nullopt;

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
