#pragma once
// One picture of an item as this device knows it: its kind identifier (such as "DETAILS_768x432"),
// the kind's type ("SERIES", "SEASON", "THUMB", "DETAILS", "STAGE", "HOME"), the kind's nominal
// size from the image-kind table (never measured), its stored address and an address template.
// Immutable once built and shared as std::shared_ptr<const ImageAsset>; any thread may read it.
// Equality, hash, copy (field by field, sharing the texts and the URL) and archiving come from the
// model mechanism over the five fields.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/DataModels/ModelSerialization.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace nqv {

class QXImageResponse;

class ImageAsset : public ModelObject {
    NQV_MODEL_CLASS(ImageAsset, ModelObject)
public:
    using Size = platform::ui::Size;

    // An asset of a kind made from its table row ({"type", "width", "height"}), without address.
    static std::shared_ptr<const ImageAsset> initWithIdentifier(std::optional<std::string> identifier,
                                                                const nlohmann::json& options);
    // An asset with every field given (the builders of derived sizes, copies and tests).
    static std::shared_ptr<const ImageAsset> imageAssetWithIdentifier(std::optional<std::string> identifier,
                                                                      std::optional<std::string> type, Size size,
                                                                      std::optional<platform::URL> url,
                                                                      std::optional<std::string> urlTemplate);
    // The asset of an image record: the record's kind with the table's type and size and the
    // record's address; absent for a kind this device class does not know ("Missing image for %@"
    // is logged by the table lookup).
    static std::shared_ptr<const ImageAsset> initWithImageResponse(const QXImageResponse& record);

    const std::optional<std::string>& identifier() const { return identifier_; }
    const std::optional<std::string>& type() const { return type_; }
    Size size() const { return size_; }
    // The address as stored, without the template rule of `url`.
    const std::optional<platform::URL>& storedURL() const { return url_; }
    const std::optional<std::string>& urlTemplate() const { return urlTemplate_; }

    // The stored address; else the template with its whole query replaced by
    // "size=<width>x<height>&format=jpeg" (each truncated to a whole number); else absent.
    std::optional<platform::URL> url() const;

    // A new asset with this one's identifier, type, stored address and template, and `size`.
    std::shared_ptr<const ImageAsset> copyWithSize(Size size) const;

    // "<ImageAsset: 0x...> type=<type> size={w, h} url=<url>", for diagnostics.
    std::string description() const;

protected:
    ImageAsset() = default;
    ImageAsset(const ImageAsset&) = default;

private:
    std::optional<std::string> identifier_;
    std::optional<std::string> type_;
    Size size_;
    std::optional<platform::URL> url_;
    std::optional<std::string> urlTemplate_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("identifier", identifier_), NQV_MODEL_FIELD("type", type_),
                     NQV_MODEL_FIELD("size", size_), NQV_MODEL_FIELD("url", url_),
                     NQV_MODEL_FIELD("urlTemplate", urlTemplate_))
};

using ImageAssetPtr = std::shared_ptr<const ImageAsset>;

}  // namespace nqv
