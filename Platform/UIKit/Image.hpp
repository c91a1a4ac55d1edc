#pragma once
// A bitmap image: pixels (8-bit RGBA, not premultiplied) with a scale, so that its size in points
// is pixels / scale. Named images are PNG or JPEG files among the application's resources
// ("name.png", "name@2x.png", also under "Images/"), read with stb_image and cached by name.
// Immutable once made; any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/UIKit/Geometry.hpp"

namespace platform::ui {

class Image {
public:
    // The resource image of that name, or none.
    static std::shared_ptr<const Image> named(const std::string& name);
    // The image in a file, or none when it cannot be read.
    static std::shared_ptr<const Image> fromFile(const std::filesystem::path& file, double scale = 1);
    // The PNG or JPEG in the bytes, or none when they hold no image or one larger than
    // kMaxDecodedSide on a side (a reply must not make us allocate without bound).
    static std::shared_ptr<const Image> fromData(std::string_view bytes, double scale = 1, std::string name = {});
    static constexpr int kMaxDecodedSide = 8192;
    static std::shared_ptr<const Image> fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba,
                                                   double scale = 1, std::string name = {});
    // Forgets the named images read so far (tests that switch the resource directory).
    static void clearCache();

    Size size() const { return {pixelWidth_ / scale_, pixelHeight_ / scale_}; }
    double scale() const { return scale_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const std::string& name() const { return name_; }

private:
    Image() = default;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double scale_ = 1;
    std::vector<std::uint8_t> pixels_;
    std::string name_;
};

}  // namespace platform::ui
