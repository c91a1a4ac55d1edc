#pragma once
// The model behind a tile, row or slide that shows one catalogue item. From the item's kind alone
// (episode, series, movie, season, collection, extra) it knows before any load which template
// image fixes the tile's proportions and whether a rating shows; unless made as a template it then
// loads the item's content model through the context's catalogue and takes from it the title,
// subtitle, rating text, offering key, images and the two-font title.
//
// Main thread in practice: the load's steps deliver on the queue that was current when the model
// was made. The pending load holds the model weakly, so a model nobody keeps is not filled; the
// context is held only by the pending steps. `promise` is fulfilled (with nothing: whoever waits
// already holds the model, and carrying it would make the model own itself) once a fill has set
// the fields.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/UIKit/AttributedString.hpp"
#include "Platform/UIKit/Font.hpp"

namespace nqv {

class ApplicationContext;
class CollectionDataModel;
class EpisodeDataModel;
class ExtraDataModel;
class ItemDataModel;
class MovieDataModel;
class SeasonDataModel;
class SeriesDataModel;

class AggregateViewModel : public std::enable_shared_from_this<AggregateViewModel> {
public:
    AggregateViewModel() = default;
    AggregateViewModel(std::shared_ptr<const ItemIdentifier> item, std::shared_ptr<const ItemIdentifier> parentItem)
        : item_(std::move(item)), parentItem_(std::move(parentItem)) {}
    virtual ~AggregateViewModel() = default;

    // A template (nothing requested) when there is no context. Null for an item of no known kind.
    template <typename Model = AggregateViewModel>
    static std::shared_ptr<Model> initWithItemIdentifier(std::shared_ptr<const ItemIdentifier> item,
                                                         const std::shared_ptr<ApplicationContext>& context,
                                                         std::shared_ptr<const ItemIdentifier> parent) {
        return initWithItemIdentifier<Model>(std::move(item), context, std::move(parent), !context);
    }
    template <typename Model = AggregateViewModel>
    static std::shared_ptr<Model> initWithItemIdentifier(std::shared_ptr<const ItemIdentifier> item,
                                                         const std::shared_ptr<ApplicationContext>& context,
                                                         std::shared_ptr<const ItemIdentifier> parent, bool isTemplate) {
        if (!item) return nullptr;
        auto model = std::make_shared<Model>(std::move(item), std::move(parent));
        if (!model->start(context, isTemplate)) return nullptr;
        return model;
    }

    const std::shared_ptr<const ItemIdentifier>& item() const { return item_; }
    const std::shared_ptr<const ItemIdentifier>& parentItem() const { return parentItem_; }

    // Fills from a content model at hand, chosen by its class (extra, movie, season, series,
    // collection, episode); "Unknown data model class: %@" is logged for any other.
    void setDataModel(const std::shared_ptr<const ItemDataModel>& model, const std::shared_ptr<const ItemIdentifier>& parent);
    void setEpisodeDataModel(const std::shared_ptr<const EpisodeDataModel>& episode, const std::shared_ptr<const ItemIdentifier>& parent);
    void setExtraDataModel(const std::shared_ptr<const ExtraDataModel>& extra);
    void setMovieDataModel(const std::shared_ptr<const MovieDataModel>& movie);
    void setSeriesDataModel(const std::shared_ptr<const SeriesDataModel>& series);
    void setSeasonDataModel(const std::shared_ptr<const SeasonDataModel>& season);
    void setCollectionDataModel(const std::shared_ptr<const CollectionDataModel>& collection);

    const std::optional<Promise<None>>& promise() const { return promise_; }
    void setPromise(std::optional<Promise<None>> promise) { promise_ = std::move(promise); }
    const std::shared_ptr<const ImageAsset>& templateImage() const { return templateImage_; }
    void setTemplateImage(std::shared_ptr<const ImageAsset> image) { templateImage_ = std::move(image); }
    bool showRating() const { return showRating_; }
    void setShowRating(bool show) { showRating_ = show; }
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    void setImages(std::shared_ptr<const ImageList> images) { images_ = std::move(images); }
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    // The title's sort key, worked out on the first read that finds a title, then kept.
    const std::optional<std::string>& titleForComparison() const;
    void setTitleForComparison(std::optional<std::string> key) { titleForComparison_ = std::move(key); }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    const std::optional<std::string>& rating() const { return rating_; }
    void setRating(std::optional<std::string> rating) { rating_ = std::move(rating); }
    const std::optional<std::string>& offeringTKey() const { return offeringTKey_; }
    void setOfferingTKey(std::optional<std::string> key) { offeringTKey_ = std::move(key); }
    const std::optional<std::string>& urn() const { return urn_; }
    void setUrn(std::optional<std::string> urn) { urn_ = std::move(urn); }
    const std::shared_ptr<const ItemDataModel>& feature() const { return feature_; }
    void setFeature(std::shared_ptr<const ItemDataModel> feature) { feature_ = std::move(feature); }

    // The title in two faces for seasons and episodes (the name in the font, the season or
    // episode part in a lighter face of the same size), else the plain title in the font.
    virtual platform::ui::AttributedString attributedStringForTitleWithFont(const std::optional<platform::ui::Font>& font) const;

protected:
    // Sets what the kind decides and, unless a template, starts the load; false for no known kind.
    bool start(const std::shared_ptr<ApplicationContext>& context, bool isTemplate);

private:
    template <typename Model, typename Load, typename Fill>
    void startLoad(Load load, Fill fill);

    std::shared_ptr<const ItemIdentifier> item_;
    std::shared_ptr<const ItemIdentifier> parentItem_;
    std::optional<Promise<None>> promise_;
    std::shared_ptr<const ImageAsset> templateImage_;
    bool showRating_ = false;
    std::shared_ptr<const ImageList> images_;
    std::optional<std::string> title_;
    mutable std::optional<std::string> titleForComparison_;
    std::optional<std::string> subtitle_;
    std::optional<std::string> rating_;
    std::optional<std::string> offeringTKey_;
    std::optional<std::string> urn_;
    std::shared_ptr<const ItemDataModel> feature_;
};

// The model of a slide of the slideshow and the tablet carousel.
class WEVSlideViewModel : public AggregateViewModel {
public:
    using AggregateViewModel::AggregateViewModel;
};

}  // namespace nqv
