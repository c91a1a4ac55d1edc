/*
 * Builds immutable RGBA images from raw pixels, files or in-memory bytes; each path ends in
 * fromPixels, which checks the buffer size and fixes the scale. The stb_image decoder is compiled
 * into this file for PNG and JPEG only. named() first looks in a process-wide cache guarded by
 * cacheMutex. On a miss it searches the main bundle and stores the result under the requested
 * name.
 */
#include "Platform/UIKit/Image.hpp"

#include <limits>
#include <map>
#include <mutex>

#include "Platform/Foundation/Bundle.hpp"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO_DEPRECATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::ui {

namespace {
// Guards cache(). It is held only around lookups and stores, not while files are decoded.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const Image>>& cache() {
    static std::map<std::string, std::shared_ptr<const Image>> images;
    return images;
}
}  // namespace

std::shared_ptr<const Image> Image::fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint8_t> rgba,
                                               double scale, std::string name) {
    // The buffer must hold exactly four bytes per pixel: 2 by 3 pixels needs 24 bytes, and any
    // other length gives nullptr.
    if (pixelWidth <= 0 || pixelHeight <= 0 || rgba.size() != static_cast<std::size_t>(pixelWidth) * pixelHeight * 4) {
        return nullptr;
    }
    std::shared_ptr<Image> image(new Image());
    image->pixelWidth_ = pixelWidth;
    image->pixelHeight_ = pixelHeight;
    // A zero or negative scale falls back to 1, so size() never divides by it.
    image->scale_ = scale > 0 ? scale : 1;
    image->pixels_ = std::move(rgba);
    image->name_ = std::move(name);
    return image;
}

std::shared_ptr<const Image> Image::fromFile(const std::filesystem::path& file, double scale) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image expand every source format to RGBA, which is why the copy takes
    // width * height * 4 bytes.
    stbi_uc* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) return nullptr;
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return fromPixels(width, height, std::move(pixels), scale, file.stem().string());
}

std::shared_ptr<const Image> Image::fromData(std::string_view bytes, double scale, std::string name) {
    // stb_image takes the length as int, so larger inputs are rejected before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
    const auto* start = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the header to learn the dimensions, so an oversized image is refused before any
    // pixel memory is allocated.
    if (!stbi_info_from_memory(start, length, &width, &height, &channels)) return nullptr;
    if (width <= 0 || height <= 0 || width > kMaxDecodedSide || height > kMaxDecodedSide) return nullptr;
    stbi_uc* data = stbi_load_from_memory(start, length, &width, &height, &channels, 4);
    if (!data) return nullptr;
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return fromPixels(width, height, std::move(pixels), scale, std::move(name));
}

std::shared_ptr<const Image> Image::named(const std::string& name) {
    if (name.empty()) return nullptr;
    {
        std::lock_guard guard(cacheMutex);
        auto found = cache().find(name);
        if (found != cache().end()) return found->second;
    }
    auto& bundle = Bundle::main();
    std::shared_ptr<const Image> image;
    // For each extension, png before jpg, the order is bundle @2x, bundle plain, Images/@2x, then
    // Images/plain; the first hit ends the search.
    for (const char* extension : {"png", "jpg"}) {
        if (auto path = bundle.pathForResource(name + "@2x", extension)) image = fromFile(*path, 2);
        if (!image) {
            if (auto path = bundle.pathForResource(name, extension)) image = fromFile(*path, 1);
        }
        // Names with a slash or ".." are looked up only through the bundle, never joined onto the
        // Images folder.
        if (!image && name.find('/') == std::string::npos && name.find("..") == std::string::npos) {
            auto folder = bundle.resourceDirectory() / "Images";
            std::error_code error;
            if (auto doubled = folder / (name + "@2x." + extension); std::filesystem::is_regular_file(doubled, error)) {
                image = fromFile(doubled, 2);
            } else if (auto single = folder / (name + "." + extension); std::filesystem::is_regular_file(single, error)) {
                image = fromFile(single, 1);
            }
        }
        if (image) break;
    }
    if (!image) return nullptr;
    // fromFile names the image after the file stem, such as "icon@2x". This copy carries the
    // requested name instead, and it is the copy that gets cached.
    std::shared_ptr<Image> named(new Image(*image));
    named->name_ = name;
    std::lock_guard guard(cacheMutex);
    cache()[name] = named;
    return named;
}

void Image::clearCache() {
    std::lock_guard guard(cacheMutex);
    cache().clear();
}

}  // namespace platform::ui
