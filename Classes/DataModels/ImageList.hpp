#pragma once
// The pictures of an item for this device: an ordered list of ImageAssets ("first" always means
// first in this order) with the choices the screens make from it (by kind, by type, by a desired
// width, height or size), and the image-kind table of this device class.
//
// The device class is the platform's interface idiom (platform::Device, as PlatformUtilities::isPhone / isTablet read it),
// which the application sets once at launch; tests switch it with the test kit's ScopedDevice. Each class's table and master list are built
// once per process on first use (thread-safe), and the lookups use the current class's.
//
// Lists are immutable once built and shared as std::shared_ptr<const ImageList>; any thread may
// read them. Equality, hash, copy and archiving come from the model mechanism.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ModelSerialization.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

class QXImageResponse;

// The desired dimension of the choice by type (`assetOfType:desiredWidth:` and
// `assetOfType:desiredHeight:`).
struct DesiredWidth {
    double value;
};
struct DesiredHeight {
    double value;
};

class ImageList : public ModelObject, public std::enable_shared_from_this<ImageList> {
    NQV_MODEL_CLASS(ImageList, ModelObject)
public:
    using Images = std::vector<std::shared_ptr<const ImageAsset>>;
    using ImageResponses = std::vector<RecordRef<QXImageResponse>>;
    using Size = platform::ui::Size;

    // A list of the given assets (absent: an empty list).
    static std::shared_ptr<const ImageList> imageListWithImages(std::optional<Images> images);

    // The image-kind table of this device class: kind identifier -> {"type", "width", "height"}.
    // Null on a device of neither class.
    static const nlohmann::json* getImageTypeLookup();
    // One asset per row of this device class's table, without addresses: layout templates.
    static std::shared_ptr<const ImageList> masterList();
    // A new asset from the table row of a kind; absent for an absent identifier (silently) or an
    // unknown kind (logging "Missing image for %@").
    static std::shared_ptr<const ImageAsset> templateAssetFromId(const std::optional<std::string>& identifier);

    // The list of image records, dropping placeholder pictures (".default."), records without
    // address and kinds this device class does not know, then appending the derived detail and
    // series sizes. Absent records give no list at all.
    static std::shared_ptr<const ImageList> initWithImageResponses(const std::optional<ImageResponses>& records);
    // One list from several record lists, in turn (always a list, possibly empty).
    static std::shared_ptr<const ImageList> initWithImageResponsesArray(const std::vector<ImageResponses>& recordLists);
    // The template copied at another size, its size text replaced in the identifier and address.
    static std::shared_ptr<const ImageAsset> imageWithSize(Size size, const ImageAsset& templateAsset);

    // Absent counts as empty.
    const std::optional<Images>& images() const { return images_; }
    bool isEmpty() const { return !images_ || images_->empty(); }

    std::shared_ptr<const ImageAsset> assetWithIdentifier(const std::optional<std::string>& identifier) const;
    std::shared_ptr<const ImageAsset> assetOfType(const std::optional<std::string>& type) const;
    // The first asset of the type of exactly the width if there is one; else the narrowest wider
    // than desired; else (all narrower) the widest. Assets after the first exact match are not
    // considered.
    std::shared_ptr<const ImageAsset> assetOfType(const std::optional<std::string>& type, DesiredWidth width) const;
    std::shared_ptr<const ImageAsset> assetOfType(const std::optional<std::string>& type, DesiredHeight height) const;
    // The same rule over every asset, without the cut at an exact match.
    std::shared_ptr<const ImageAsset> assetOfDesiredWidth(double width) const;
    std::shared_ptr<const ImageAsset> assetOfDesiredHeight(double height) const;
    // A one-asset list gives a copy of its asset at the desired size; otherwise the choice by width.
    std::shared_ptr<const ImageAsset> assetOfDesiredSize(Size size) const;
    std::shared_ptr<const ImageList> filteredByType(const std::optional<std::string>& type) const;
    // `other`'s assets followed by this list's; this list itself when `other` is absent or empty.
    std::shared_ptr<const ImageList> imageListByMergingImageList(const std::shared_ptr<const ImageList>& other) const;

protected:
    ImageList() = default;
    ImageList(const ImageList& other) : ModelObject(other), std::enable_shared_from_this<ImageList>(), images_(other.images_) {}

private:
    std::optional<Images> images_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("images", images_))
};

using ImageListPtr = std::shared_ptr<const ImageList>;

}  // namespace nqv
