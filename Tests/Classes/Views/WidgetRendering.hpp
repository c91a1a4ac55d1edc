#pragma once
// Renders one widget alone and looks at its pixels: the widget is laid out in a plain host of a
// chosen background colour, drawn at 2x, and a rectangle of it is asked how many pixels differ
// from that background (text, bars and layers show as such pixels). With NQV_KEEP_RENDERINGS set
// the PNG stays in the temporary folder under the given name, for a person to look at.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/Renderer.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv::testing {

struct Rendering {
    std::shared_ptr<const platform::ui::Image> image;
    platform::ui::Color background;

    // Pixels of a rectangle (points of the host) that differ from the background by more than a
    // small tolerance in any channel.
    std::size_t inkIn(const platform::ui::Rect& rect) const {
        if (!image) return 0;
        const double scale = image->scale();
        const int x0 = std::max(0, static_cast<int>(std::floor(rect.origin.x * scale)));
        const int y0 = std::max(0, static_cast<int>(std::floor(rect.origin.y * scale)));
        const int x1 = std::min(image->pixelWidth(), static_cast<int>(std::ceil(rect.maxX() * scale)));
        const int y1 = std::min(image->pixelHeight(), static_cast<int>(std::ceil(rect.maxY() * scale)));
        const int expected[3] = {static_cast<int>(std::lround(background.red * 255)),
                                 static_cast<int>(std::lround(background.green * 255)),
                                 static_cast<int>(std::lround(background.blue * 255))};
        std::size_t count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto* pixel = &image->pixels()[(static_cast<std::size_t>(y) * image->pixelWidth() + x) * 4];
                for (int channel = 0; channel < 3; ++channel) {
                    if (std::abs(pixel[channel] - expected[channel]) > 24) {
                        ++count;
                        break;
                    }
                }
            }
        }
        return count;
    }
    // The same for a rectangle of a view inside the rendered tree.
    std::size_t inkIn(const platform::ui::View& view, const platform::ui::View& host) const {
        return inkIn(view.convertRectTo(view.bounds(), &host));
    }
};

// Hosts the widget at `frame` in a view of `hostSize` painted `background`, lays it out and
// renders the host. The widget stays in the host afterwards.
inline Rendering renderAlone(const std::shared_ptr<platform::ui::View>& widget, platform::ui::Rect frame,
                             platform::ui::Color background, const std::string& name,
                             std::shared_ptr<platform::ui::View>* hostOut = nullptr) {
    auto host = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, frame.maxX(), frame.maxY()));
    host->setBackgroundColor(background);
    widget->setTranslatesAutoresizingMaskIntoConstraints(true);
    widget->setFrame(frame);
    host->addSubview(widget);
    host->layoutIfNeeded();
    widget->layoutIfNeeded();
    Rendering rendering{platform::ui::renderImage(*host, 2), background};
    if (std::getenv("NQV_KEEP_RENDERINGS")) {
        auto path = std::filesystem::temp_directory_path() / ("nqv-widget-" + name + ".png");
        platform::ui::renderPNG(*host, path, 2);
    }
    if (hostOut) *hostOut = host;
    return rendering;
}

}  // namespace nqv::testing
