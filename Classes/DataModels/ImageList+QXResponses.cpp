// Image lists built from the image records of replies.

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/QXResponses/QXMediaResponses.hpp"

namespace nqv {

namespace {

// Rounds each dimension to a whole number, the way kind identifiers spell sizes: {768, 432} gives
// "768x432".
std::string sizeText(platform::ui::Size size) { return fmt::format("{:.0f}x{:.0f}", size.width, size.height); }

std::string replacingAll(std::string text, const std::string& old, const std::string& replacement) {
    if (old.empty()) return text;
    // The search resumes after the inserted text, so a replacement that itself contains the old
    // text is not rewritten again.
    for (auto position = text.find(old); position != std::string::npos;
         position = text.find(old, position + replacement.size())) {
        text.replace(position, old.size(), replacement);
    }
    return text;
}

// Appends assets derived from the first asset of a kind at the given sizes.
bool appendDerivedSizes(ImageList::Images& images, const char* kind, std::initializer_list<platform::ui::Size> sizes) {
    auto found = std::find_if(images.begin(), images.end(),
                              [&](const auto& asset) { return asset->identifier() && *asset->identifier() == kind; });
    // Reports whether the kind was found, so the caller can fall back to another kind.
    if (found == images.end()) return false;
    // The pointer is copied out because push_back below can reallocate the vector and invalidate
    // the iterator.
    auto templateAsset = *found;
    for (auto size : sizes) images.push_back(ImageList::imageWithSize(size, *templateAsset));
    return true;
}

}  // namespace

std::shared_ptr<const ImageAsset> ImageList::imageWithSize(Size size, const ImageAsset& templateAsset) {
    const std::string oldText = sizeText(templateAsset.size());
    const std::string newText = sizeText(size);
    // The address changes only where the service spells the size the way the table does.
    std::optional<platform::URL> address = templateAsset.storedURL();
    // url() yields the stored address or the template-derived one; deriving "DETAILS_768x432" at
    // {1280, 720} replaces "768x432" with "1280x720" in both address and identifier.
    if (auto templateAddress = templateAsset.url()) {
        address = platform::URL::fromString(replacingAll(templateAddress->absoluteString(), oldText, newText));
    }
    std::optional<std::string> identifier = templateAsset.identifier();
    if (identifier) identifier = replacingAll(*identifier, oldText, newText);
    return ImageAsset::imageAssetWithIdentifier(std::move(identifier), templateAsset.type(), size, std::move(address),
                                                templateAsset.urlTemplate());
}

std::shared_ptr<const ImageList> ImageList::initWithImageResponses(const std::optional<ImageResponses>& records) {
    if (!records) return nullptr;
    // Wraps the one record list so both entry points share the same filtering and derivation.
    return initWithImageResponsesArray({*records});
}

std::shared_ptr<const ImageList> ImageList::initWithImageResponsesArray(const std::vector<ImageResponses>& recordLists) {
    Images images;
    for (const auto& records : recordLists) {
        for (const auto& reference : records) {
            auto record = reference.get();
            if (!record || !record->resourceUrl) continue;
            // Placeholder pictures are never shown.
            if (record->resourceUrl->absoluteString().find(".default.") != std::string::npos) continue;
            if (auto asset = ImageAsset::initWithImageResponse(*record)) images.push_back(std::move(asset));
        }
    }
    // With no usable record the list holds no images at all rather than an empty vector; isEmpty
    // treats both alike.
    if (images.empty()) return imageListWithImages(std::nullopt);

    // The 640x360 details kind serves as template only when no 768x432 one exists, so derived
    // detail sizes come from one source; the series step runs either way.
    if (!appendDerivedSizes(images, "DETAILS_768x432",
                            {{1920, 1080}, {640, 360}, {320, 180}, {1280, 720}, {1600, 900}})) {
        appendDerivedSizes(images, "DETAILS_640x360", {{1920, 1080}, {768, 432}, {1280, 720}, {1600, 900}});
    }
    appendDerivedSizes(images, "SERIES_354x199", {{600, 338}, {300, 169}});
    return imageListWithImages(std::move(images));
}

}  // namespace nqv
