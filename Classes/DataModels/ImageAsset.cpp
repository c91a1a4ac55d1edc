/*
 * Builds and reads ImageAsset values. One factory fills type and size from a kind-table row, and
 * the other takes every field as given. copyWithSize clones through the model mechanism and
 * replaces only the size. url derives an address from the template when none is stored.
 * description calls url, so an asset with only a template prints its derived address.
 */
#include "Classes/DataModels/ImageAsset.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace nqv {

NQV_MODEL_IMPLEMENTATION(ImageAsset)

namespace {

// The truncation of a size to the whole number the template's query spells; sizes outside the
// unsigned range are pinned to it.
unsigned int truncatedDimension(double value) {
    // The negated test also sends NaN to zero, since every comparison with NaN is false.
    if (!(value >= 0)) return 0;
    // Doubles at or above the unsigned maximum would overflow the cast, so they are pinned; for
    // example 1e12 gives the maximum.
    if (value >= static_cast<double>(std::numeric_limits<unsigned int>::max())) {
        return std::numeric_limits<unsigned int>::max();
    }
    return static_cast<unsigned int>(value);
}

}  // namespace

std::shared_ptr<const ImageAsset> ImageAsset::initWithIdentifier(std::optional<std::string> identifier,
                                                                 const nlohmann::json& options) {
    auto asset = ModelAccess::make<ImageAsset>();
    asset->identifier_ = std::move(identifier);
    // A non-object row leaves type and size at their defaults, and each member is taken only when
    // it has the right kind, so a width given as a string is ignored.
    if (options.is_object()) {
        auto type = options.find("type");
        if (type != options.end() && type->is_string()) asset->type_ = type->get<std::string>();
        auto width = options.find("width");
        if (width != options.end() && width->is_number()) asset->size_.width = width->get<double>();
        auto height = options.find("height");
        if (height != options.end() && height->is_number()) asset->size_.height = height->get<double>();
    }
    return asset;
}

std::shared_ptr<const ImageAsset> ImageAsset::imageAssetWithIdentifier(std::optional<std::string> identifier,
                                                                       std::optional<std::string> type, Size size,
                                                                       std::optional<platform::URL> url,
                                                                       std::optional<std::string> urlTemplate) {
    auto asset = ModelAccess::make<ImageAsset>();
    asset->identifier_ = std::move(identifier);
    asset->type_ = std::move(type);
    asset->size_ = size;
    asset->url_ = std::move(url);
    asset->urlTemplate_ = std::move(urlTemplate);
    return asset;
}

std::optional<platform::URL> ImageAsset::url() const {
    if (url_) return url_;
    if (!urlTemplate_) return std::nullopt;
    auto parsed = platform::URL::fromString(*urlTemplate_);
    if (!parsed) return std::nullopt;
    const std::string& text = parsed->absoluteString();
    std::string withoutQuery = text.substr(0, text.find_first_of("?#"));
    std::string rewritten = fmt::format("{}?size={}x{}&format=jpeg", withoutQuery, truncatedDimension(size_.width),
                                        truncatedDimension(size_.height));
    if (parsed->fragment()) rewritten += "#" + *parsed->fragment();
    return platform::URL::fromString(rewritten);
}

std::shared_ptr<const ImageAsset> ImageAsset::copyWithSize(Size size) const {
    auto copy = ModelAccess::copy(*this);
    copy->size_ = size;
    return copy;
}

std::string ImageAsset::description() const {
    auto address = url();
    return fmt::format("<ImageAsset: {}> type={} size={{{}, {}}} url={}", static_cast<const void*>(this), type_.value_or("(null)"),
                       size_.width, size_.height, address ? address->absoluteString() : "(null)");
}

}  // namespace nqv
