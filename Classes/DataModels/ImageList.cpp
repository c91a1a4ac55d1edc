/*
 * Holds the per-device image-kind tables and the choices made over an ImageList. Two static row
 * lists, one per device class, feed a JSON lookup keyed by kind identifier and a master list of
 * assets without addresses; the device idiom picks which pair the static accessors return, and
 * templateAssetFromId turns one lookup row into an asset. The instance queries scan images_ in
 * order, taking the first match by identifier or type, or hand candidates to chooseByDimension,
 * which sorts by the wanted dimension. Filtering and merging build new lists and leave this one
 * untouched.
 */
#include "Classes/DataModels/ImageList.hpp"

#include <algorithm>

#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(ImageList)

namespace {

// One row of a device class's kind table; width and height are nominal sizes, not measured ones.
struct ImageKindRow {
    const char* identifier;
    const char* type;
    double width;
    double height;
};

// The rows in the order the master list yields them, so that a choice by type on the master list
// gives the first row listed here.
const std::vector<ImageKindRow>& phoneRows() {
    // Allocated and never freed, like the lookup tables below, so it outlives static destruction.
    static const auto& rows = *new std::vector<ImageKindRow>{
        {"SERIES_300x169", "SERIES", 300, 169},     {"SERIES_600x338", "SERIES", 600, 338},
        {"SEASON_640x420", "SEASON", 640, 420},     {"SEASON_320x210", "SEASON", 320, 210},
        {"THUMB_145x81", "THUMB", 145, 81},         {"THUMB_290x162", "THUMB", 290, 162},
        {"DETAILS_640x360", "DETAILS", 640, 360},   {"DETAILS_1280x720", "DETAILS", 1280, 720},
        {"DETAILS_320x180", "DETAILS", 320, 180},   {"IPHONE_STAGE_V4", "STAGE", 600, 338},
        {"IPHONE_STAGE_V13", "STAGE", 300, 169},
    };
    return rows;
}

const std::vector<ImageKindRow>& tabletRows() {
    static const auto& rows = *new std::vector<ImageKindRow>{
        {"SERIES_354x199", "SERIES", 354, 199},     {"SEASON_768x308", "SEASON", 768, 308},
        {"SEASON_1024x347", "SEASON", 1024, 347},   {"IPAD_STAGE", "STAGE", 864, 348},
        {"IPAD_HOME", "HOME", 430, 242},            {"THUMB_230x129", "THUMB", 230, 129},
        {"DETAILS_768x432", "DETAILS", 768, 432},   {"DETAILS_640x360", "DETAILS", 640, 360},
        {"DETAILS_1920x1080", "DETAILS", 1920, 1080}, {"DETAILS_1280x720", "DETAILS", 1280, 720},
        {"DETAILS_384x216", "DETAILS", 384, 216},   {"DETAILS_320x180", "DETAILS", 320, 180},
        {"SERIES_300x169", "SERIES", 300, 169},
    };
    return rows;
}

nlohmann::json lookupOf(const std::vector<ImageKindRow>& rows) {
    auto table = nlohmann::json::object();
    // A repeated identifier would overwrite the earlier row; the identifiers in each table are
    // distinct.
    for (const auto& row : rows) table[row.identifier] = {{"type", row.type}, {"width", row.width}, {"height", row.height}};
    return table;
}

// Each class's table is built once per process, on first use, and never destroyed: replies are
// read on worker threads that may still run while the process exits.
const nlohmann::json& phoneLookup() {
    static const auto& table = *new nlohmann::json(lookupOf(phoneRows()));
    return table;
}

const nlohmann::json& tabletLookup() {
    static const auto& table = *new nlohmann::json(lookupOf(tabletRows()));
    return table;
}

std::shared_ptr<const ImageList> masterListOf(const std::vector<ImageKindRow>& rows, const nlohmann::json& lookup) {
    ImageList::Images images;
    // Iterates the rows, not the lookup, whose keys nlohmann::json keeps sorted, so the master
    // list follows row order.
    for (const auto& row : rows) images.push_back(ImageAsset::initWithIdentifier(row.identifier, lookup.at(row.identifier)));
    return ImageList::imageListWithImages(std::move(images));
}

enum class DeviceClass { Phone, Tablet, Neither };

DeviceClass currentDeviceClass() {
    // The device identity directly: the models stand below the configuration that forwards it.
    auto idiom = platform::Device::current().userInterfaceIdiom();
    if (idiom == platform::UserInterfaceIdiom::Phone) return DeviceClass::Phone;
    if (idiom == platform::UserInterfaceIdiom::Pad) return DeviceClass::Tablet;
    return DeviceClass::Neither;
}

// The choice by one dimension among candidates: widest first, the last one passed before the
// first narrower than desired; the narrowest when none is narrower.
template <typename Dimension>
std::shared_ptr<const ImageAsset> chooseByDimension(std::vector<std::shared_ptr<const ImageAsset>> candidates,
                                                    double desired, Dimension dimension) {
    if (candidates.empty()) return nullptr;
    // The stable sort keeps list order among equal dimensions, so the earlier of two same-width
    // assets stays first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const auto& left, const auto& right) { return dimension(*left) > dimension(*right); });
    std::shared_ptr<const ImageAsset> passed;
    for (const auto& candidate : candidates) {
        // Widths 1920, 1280, 768, 640 with desired 1000: 1920 and 1280 pass, 768 is narrower, so
        // 1280 returns; desired 2000 stops at 1920 with nothing passed and returns 1920; desired
        // 500 never stops and returns 640 from the last line.
        if (dimension(*candidate) < desired) return passed ? passed : candidate;
        passed = candidate;
    }
    return candidates.back();
}

double widthOf(const ImageAsset& asset) { return asset.size().width; }
double heightOf(const ImageAsset& asset) { return asset.size().height; }

bool matches(const std::optional<std::string>& value, const std::optional<std::string>& wanted) {
    // Absent on either side never matches, so asking for an absent type or identifier finds
    // nothing.
    return value && wanted && *value == *wanted;
}

}  // namespace

std::shared_ptr<const ImageList> ImageList::imageListWithImages(std::optional<Images> images) {
    auto list = ModelAccess::make<ImageList>();
    list->images_ = std::move(images);
    return list;
}

// A device of neither class has no table, which makes every templateAssetFromId lookup log and
// give null.
const nlohmann::json* ImageList::getImageTypeLookup() {
    switch (currentDeviceClass()) {
        case DeviceClass::Phone: return &phoneLookup();
        case DeviceClass::Tablet: return &tabletLookup();
        case DeviceClass::Neither: break;
    }
    return nullptr;
}

std::shared_ptr<const ImageList> ImageList::masterList() {
    switch (currentDeviceClass()) {
        case DeviceClass::Phone: {
            // Each class caches its own list, so a device switch uses the other cache rather than
            // rebuilding.
            static const auto& list = *new std::shared_ptr<const ImageList>(masterListOf(phoneRows(), phoneLookup()));
            return list;
        }
        case DeviceClass::Tablet: {
            static const auto& list = *new std::shared_ptr<const ImageList>(masterListOf(tabletRows(), tabletLookup()));
            return list;
        }
        case DeviceClass::Neither: break;
    }
    // A device of neither class gets one shared list without images.
    static const auto& empty = *new std::shared_ptr<const ImageList>(imageListWithImages(std::nullopt));
    return empty;
}

std::shared_ptr<const ImageAsset> ImageList::templateAssetFromId(const std::optional<std::string>& identifier) {
    if (!identifier) return nullptr;
    const nlohmann::json* table = getImageTypeLookup();
    // The default iterator is used only when there is no table, and it is never compared then
    // because the !table test comes first.
    auto row = table ? table->find(*identifier) : nlohmann::json::const_iterator();
    if (!table || row == table->end()) {
        platform::logFormat(platform::LogLevel::Warning, "Missing image for {}", *identifier);
        return nullptr;
    }
    // Each call builds a new asset from the row; nothing is cached.
    return ImageAsset::initWithIdentifier(identifier, *row);
}

std::shared_ptr<const ImageAsset> ImageList::assetWithIdentifier(const std::optional<std::string>& identifier) const {
    if (!images_) return nullptr;
    for (const auto& asset : *images_) {
        if (matches(asset->identifier(), identifier)) return asset;
    }
    return nullptr;
}

std::shared_ptr<const ImageAsset> ImageList::assetOfType(const std::optional<std::string>& type) const {
    if (!images_) return nullptr;
    for (const auto& asset : *images_) {
        if (matches(asset->type(), type)) return asset;
    }
    return nullptr;
}

namespace {

template <typename Dimension>
std::shared_ptr<const ImageAsset> chooseOfType(const std::optional<ImageList::Images>& images,
                                               const std::optional<std::string>& type, double desired,
                                               Dimension dimension) {
    if (!images) return nullptr;
    ImageList::Images candidates;
    for (const auto& asset : *images) {
        if (!matches(asset->type(), type)) continue;
        candidates.push_back(asset);
        // The first asset of exactly the desired size ends the candidates.
        if (dimension(*asset) == desired) break;
    }
    return chooseByDimension(std::move(candidates), desired, dimension);
}

}  // namespace

std::shared_ptr<const ImageAsset> ImageList::assetOfType(const std::optional<std::string>& type, DesiredWidth width) const {
    return chooseOfType(images_, type, width.value, widthOf);
}

std::shared_ptr<const ImageAsset> ImageList::assetOfType(const std::optional<std::string>& type,
                                                         DesiredHeight height) const {
    return chooseOfType(images_, type, height.value, heightOf);
}

std::shared_ptr<const ImageAsset> ImageList::assetOfDesiredWidth(double width) const {
    return images_ ? chooseByDimension(*images_, width, widthOf) : nullptr;
}

std::shared_ptr<const ImageAsset> ImageList::assetOfDesiredHeight(double height) const {
    return images_ ? chooseByDimension(*images_, height, heightOf) : nullptr;
}

std::shared_ptr<const ImageAsset> ImageList::assetOfDesiredSize(Size size) const {
    // A single asset is resized rather than chosen, keeping its stored address and template, so a
    // template-derived url() then carries the new size.
    if (images_ && images_->size() == 1) return images_->front()->copyWithSize(size);
    return assetOfDesiredWidth(size.width);
}

std::shared_ptr<const ImageList> ImageList::filteredByType(const std::optional<std::string>& type) const {
    Images kept;
    if (images_) {
        for (const auto& asset : *images_) {
            if (matches(asset->type(), type)) kept.push_back(asset);
        }
    }
    return imageListWithImages(std::move(kept));
}

std::shared_ptr<const ImageList> ImageList::imageListByMergingImageList(const std::shared_ptr<const ImageList>& other) const {
    // Returns this very list rather than a copy; shared_from_this needs the list to be owned by a
    // shared_ptr.
    if (!other || other->isEmpty()) return shared_from_this();
    // The other list's assets come first, so lookups by type or identifier on the merged list find
    // its assets before this list's.
    Images merged = *other->images_;
    if (images_) merged.insert(merged.end(), images_->begin(), images_->end());
    return imageListWithImages(std::move(merged));
}

}  // namespace nqv
