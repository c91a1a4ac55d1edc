#pragma once
// The model behind a tile, row or slide that shows one catalogue item: the item, the template
// image that fixes the tile's proportions, whether a rating shows, and the texts and images taken
// from the item's content model (title, subtitle, rating text, offering key, image list).
//
// FIXME: only what the carousel slides read is here (the fields, their setters and the title as
// an attributed string in one font); choosing the kind of an item, loading its content model
// through the catalogue, the fills from each kind of model and the two-font titles of seasons and
// episodes come with the browse screens. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Font.hpp"

namespace nqv {

class AggregateViewModel {
public:
    AggregateViewModel() = default;
    AggregateViewModel(std::shared_ptr<const ItemIdentifier> item, std::shared_ptr<const ItemIdentifier> parentItem)
        : item_(std::move(item)), parentItem_(std::move(parentItem)) {}
    virtual ~AggregateViewModel() = default;

    const std::shared_ptr<const ItemIdentifier>& item() const { return item_; }
    const std::shared_ptr<const ItemIdentifier>& parentItem() const { return parentItem_; }

    const std::shared_ptr<const ImageAsset>& templateImage() const { return templateImage_; }
    void setTemplateImage(std::shared_ptr<const ImageAsset> image) { templateImage_ = std::move(image); }
    bool showRating() const { return showRating_; }
    void setShowRating(bool show) { showRating_ = show; }
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    void setImages(std::shared_ptr<const ImageList> images) { images_ = std::move(images); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    const std::optional<std::string>& rating() const { return rating_; }
    void setRating(std::optional<std::string> rating) { rating_ = std::move(rating); }
    const std::optional<std::string>& offeringTKey() const { return offeringTKey_; }
    void setOfferingTKey(std::optional<std::string> key) { offeringTKey_ = std::move(key); }
    const std::optional<std::string>& urn() const { return urn_; }
    void setUrn(std::optional<std::string> urn) { urn_ = std::move(urn); }

    // The title in the font (an absent title gives the empty text); a font is required.
    virtual platform::ui::AttributedString attributedStringForTitleWithFont(const std::optional<platform::ui::Font>& font) const;

private:
    std::shared_ptr<const ItemIdentifier> item_;
    std::shared_ptr<const ItemIdentifier> parentItem_;
    std::shared_ptr<const ImageAsset> templateImage_;
    bool showRating_ = false;
    std::shared_ptr<const ImageList> images_;
    std::optional<std::string> title_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> rating_;
    std::optional<std::string> offeringTKey_;
    std::optional<std::string> urn_;
};

}  // namespace nqv
