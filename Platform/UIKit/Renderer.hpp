#pragma once
// Draws a view tree with Cairo: background colours, borders, rounded corners, clipping, alpha,
// transforms, layer contents and sublayers (with masks), images, and text with the registered
// fonts, exactly as measured. The tree is drawn as it is; lay it out first. Main thread only.

#include <filesystem>
#include <memory>

#include "Platform/Foundation/Error.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

inline constexpr const char* kRendererErrorDomain = "com.nqv.platform.renderer";

// The view's bounds at `scale` pixels per point (0: the main screen's scale).
std::shared_ptr<const Image> renderImage(const View& view, double scale = 0);
// Writes that image as a PNG file; an error when it cannot be written.
ErrorPtr renderPNG(const View& view, const std::filesystem::path& path, double scale = 0);

}  // namespace platform::ui
