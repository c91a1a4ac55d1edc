/*
 * Builds a catalogue tile's display fields from an item identifier. start settles the kind-derived
 * fields, and outside templates startLoad chains a catalogue load into one of the set…DataModel
 * fills; episode, movie, collection and extra loads wait for the device session first. Each fill
 * writes images filtered to the kind's image type, the title and subtitle, and for some kinds the
 * rating, offering key and feature_. feature_ later drives the two-face title in
 * attributedStringForTitleWithFont. setDataModel reaches the same fills from a model already at
 * hand by testing its dynamic class.
 */
#include "Classes/Views/AggregateViewModel.hpp"

#include "Categories/NSError+NQV.hpp"
#include "Categories/NSNumber+ViewModel.hpp"
#include "Categories/NSString+Additions.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/RatingDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextFormat.hpp"

namespace nqv {

namespace {

// Joins "Season", "Ep" or "Sn" to its number so that wrapping in the attributed title cannot split
// them.
constexpr const char* kNoBreakSpace = "\u00A0";

// What the kind alone decides: the master-list image type used as the template image, and whether
// the rating shows.
struct Kind {
    const char* templateType;
    bool showRating;
};

// The first matching test wins. An identifier matching none yields nullopt, which makes start fail
// and the factory return null.
std::optional<Kind> kindOf(const ItemIdentifier& item) {
    if (item.isEpisode()) return Kind{"DETAILS", true};
    if (item.isSeries()) return Kind{"SERIES", false};
    if (item.isMovie()) return Kind{"DETAILS", true};
    if (item.isSeason()) return Kind{"SEASON", false};
    if (item.isCollection()) return Kind{"STAGE", false};
    if (item.isExtra()) return Kind{"DETAILS", false};
    return std::nullopt;
}

// A null list stays null, so a model without images leaves images_ null.
std::shared_ptr<const ImageList> imagesOfType(const std::shared_ptr<const ImageList>& images, const char* type) {
    return images ? images->filteredByType(type) : nullptr;
}

// A model with no rating object leaves the rating text empty.
std::optional<std::string> ratingText(const VideoAssetDataModel& model) {
    return model.rating() ? model.rating()->ratingDisplay() : std::nullopt;
}

// A missing asset or duration is formatted as a duration of 0 rather than skipped.
std::string runtimeOf(const VideoAssetDataModel& model) {
    auto video = model.videoAsset();
    return runtimeDisplay(video && video->duration() ? video->duration()->doubleValue() : 0);
}

// "%u Season" / "%u Seasons" and the like from the string table; no count leaves the text as it was.
std::optional<std::string> countText(std::size_t count, const char* one, const char* many, std::optional<std::string> current) {
    if (count == 0) return current;
    // Example: a count of 1 picks the singular key and 3 the plural, and formatText puts 3 in
    // place of the %u.
    auto format = platform::localizedString(count == 1 ? one : many);
    // The count goes in as a signed 64-bit argument for the formatter.
    return platform::formatText(format, {static_cast<std::int64_t>(count)});
}

// A null parent counts as neither, so an episode with no parent gets the subtitle that starts with
// the series name.
bool isSeasonOrSeries(const std::shared_ptr<const ItemIdentifier>& item) { return item && (item->isSeason() || item->isSeries()); }

}  // namespace

bool AggregateViewModel::start(const std::shared_ptr<ApplicationContext>& context, bool isTemplate) {
    if (!item_) return false;
    // urn_ is recorded before the kind check, so a start that fails still sets it.
    urn_ = item_->assetURN();
    auto kind = kindOf(*item_);
    if (!kind) return false;
    showRating_ = kind->showRating;
    auto master = ImageList::masterList();
    // A missing master list only leaves no template image; it does not fail start.
    templateImage_ = master ? master->assetOfType(std::string(kind->templateType)) : nullptr;
    // Templates and models without a context stop here with the kind-derived fields only: no load
    // and no promise.
    if (isTemplate || !context) return true;

    // Copied into locals so that the lambdas capture shared pointers rather than this.
    auto catalog = context->catalog();
    auto item = item_;
    auto parent = parentItem_;
    // The device session first, then the catalogue's model of the item with it.
    auto withDeviceSession = [context, catalog, item](auto loadModel) {
        // Returns a thunk, so the session is only requested when startLoad calls load().
        return [context, catalog, item, loadModel] {
            return context->deviceSession().then(
                [catalog, item, loadModel](const QXDeviceSessionPtr& session) { return loadModel(*catalog, item, session); });
        };
    };
    // Series and season loads need no device session; the other four kinds wait for it.
    if (item_->isEpisode()) {
        startLoad<EpisodeDataModel>(
            withDeviceSession([](QXCatalog& c, const auto& i, const auto& s) { return c.loadEpisode(i, s); }),
            [parent](AggregateViewModel& self, const std::shared_ptr<const EpisodeDataModel>& model) { self.setEpisodeDataModel(model, parent); });
    } else if (item_->isSeries()) {
        startLoad<SeriesDataModel>([catalog, item] { return catalog->loadSeries(item); },
                                   [](AggregateViewModel& self, const std::shared_ptr<const SeriesDataModel>& model) { self.setSeriesDataModel(model); });
    } else if (item_->isMovie()) {
        startLoad<MovieDataModel>(withDeviceSession([](QXCatalog& c, const auto& i, const auto& s) { return c.loadMovie(i, s); }),
                                  [](AggregateViewModel& self, const std::shared_ptr<const MovieDataModel>& model) { self.setMovieDataModel(model); });
    } else if (item_->isSeason()) {
        startLoad<SeasonDataModel>([catalog, item] { return catalog->loadSeason(item); },
                                   [](AggregateViewModel& self, const std::shared_ptr<const SeasonDataModel>& model) { self.setSeasonDataModel(model); });
    } else if (item_->isCollection()) {
        startLoad<CollectionDataModel>(
            withDeviceSession([](QXCatalog& c, const auto& i, const auto& s) { return c.loadCollection(i, s); }),
            [](AggregateViewModel& self, const std::shared_ptr<const CollectionDataModel>& model) { self.setCollectionDataModel(model); });
    } else {
        // Only an extra can reach here, because kindOf accepted only the six kinds and the five
        // others are tested above.
        startLoad<ExtraDataModel>(withDeviceSession([](QXCatalog& c, const auto& i, const auto& s) { return c.loadExtra(i, s); }),
                                  [](AggregateViewModel& self, const std::shared_ptr<const ExtraDataModel>& model) { self.setExtraDataModel(model); });
    }
    return true;
}

template <typename Model, typename Load, typename Fill>
void AggregateViewModel::startLoad(Load load, Fill fill) {
    // Weak: a view model that its cell dropped is not filled, and its load is not kept for it.
    std::weak_ptr<AggregateViewModel> weakSelf = weak_from_this();
    // Overwrites promise_ with the new chain, so whoever reads promise() afterwards waits for this
    // load.
    promise_ = load().then([weakSelf, fill](const std::shared_ptr<const Model>& model) -> Outcome<None> {
        auto self = weakSelf.lock();
        // Once the model has been dropped, the chain ends in a cancel error instead of success.
        if (!self) return nqvErrorCanceled();
        // A null model is reported as an unexpected reply instead of being filled with nothing.
        if (!model) return unexpectedReplyError("content model");
        fill(*self, model);
        return None{};
    });
}

// Each class is tried in turn and the first cast that succeeds wins; parent matters only to the
// episode branch.
void AggregateViewModel::setDataModel(const std::shared_ptr<const ItemDataModel>& model,
                                      const std::shared_ptr<const ItemIdentifier>& parent) {
    if (auto extra = std::dynamic_pointer_cast<const ExtraDataModel>(model)) return setExtraDataModel(extra);
    if (auto movie = std::dynamic_pointer_cast<const MovieDataModel>(model)) return setMovieDataModel(movie);
    if (auto season = std::dynamic_pointer_cast<const SeasonDataModel>(model)) return setSeasonDataModel(season);
    if (auto series = std::dynamic_pointer_cast<const SeriesDataModel>(model)) return setSeriesDataModel(series);
    if (auto collection = std::dynamic_pointer_cast<const CollectionDataModel>(model)) return setCollectionDataModel(collection);
    if (auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(model)) return setEpisodeDataModel(episode, parent);
    // Null or unknown models are only logged, and no field changes.
    platform::logFormat(platform::LogLevel::Error, "Unknown data model class: {}", model ? std::string(model->modelClassName()) : std::string("(null)"));
}

// Precondition: episode is non-null. It and the other setters dereference their model without
// checking.
void AggregateViewModel::setEpisodeDataModel(const std::shared_ptr<const EpisodeDataModel>& episode, const std::shared_ptr<const ItemIdentifier>& parent) {
    images_ = imagesOfType(episode->images(), "DETAILS");
    title_ = episode->name();
    auto number = std::to_string(episode->episodeNumber());
    // Under a season or series the series is already known, so episode 4 reads "Ep 4". Elsewhere
    // it reads "<series name> Ep 4", and a missing name leaves " Ep 4".
    subtitle_ = isSeasonOrSeries(parent) ? "Ep " + number : episode->seriesName().value_or("") + " Ep " + number;
    rating_ = ratingText(*episode);
    offeringTKey_ = episode->offeringTkey();
    // Kept so that attributedStringForTitleWithFont can build the two-part title later.
    feature_ = episode;
}

void AggregateViewModel::setExtraDataModel(const std::shared_ptr<const ExtraDataModel>& extra) {
    images_ = imagesOfType(extra->images(), "DETAILS");
    title_ = extra->name();
    // Extras and movies show their runtime as the subtitle.
    subtitle_ = runtimeOf(*extra);
    rating_ = ratingText(*extra);
    offeringTKey_ = extra->offeringTkey();
    feature_ = extra;
}

void AggregateViewModel::setMovieDataModel(const std::shared_ptr<const MovieDataModel>& movie) {
    images_ = imagesOfType(movie->images(), "DETAILS");
    // Movies take shortName for the title, where the other kinds take name.
    title_ = movie->shortName();
    subtitle_ = runtimeOf(*movie);
    rating_ = ratingText(*movie);
    offeringTKey_ = movie->offeringTkey();
    feature_ = movie;
}

// Series set no rating or offering key, so earlier values of those fields stay.
void AggregateViewModel::setSeriesDataModel(const std::shared_ptr<const SeriesDataModel>& series) {
    images_ = imagesOfType(series->images(), "SERIES");
    title_ = series->name();
    // With 0 seasons the previous subtitle is kept; with 2 it becomes the plural text with 2.
    subtitle_ = countText(series->seasons() ? series->seasons()->size() : 0, "%u Season", "%u Seasons", subtitle_);
    feature_ = series;
}

void AggregateViewModel::setSeasonDataModel(const std::shared_ptr<const SeasonDataModel>& season) {
    images_ = imagesOfType(season->images(), "SEASON");
    title_ = season->name();
    subtitle_ = season->seriesName();
    feature_ = season;
}

// Collections leave feature_ as it was.
void AggregateViewModel::setCollectionDataModel(const std::shared_ptr<const CollectionDataModel>& collection) {
    images_ = imagesOfType(collection->images(), "STAGE");
    title_ = collection->name();
    subtitle_ = countText(collection->assets() ? collection->assets()->size() : 0, "%u Item", "%u Items", subtitle_);
}

const std::optional<std::string>& AggregateViewModel::titleForComparison() const {
    // Worked out on a const read, hence the mutable field. A later title change does not update
    // it; only setTitleForComparison replaces it.
    if (!titleForComparison_ && title_) titleForComparison_ = stringForComparison(*title_);
    return titleForComparison_;
}

platform::ui::AttributedString AggregateViewModel::attributedStringForTitleWithFont(
    const std::optional<platform::ui::Font>& font) const {
    // font must be set, because it is dereferenced below.
    NQV_REQUIRE_PARAMETER(font);
    using platform::ui::AttributedString;
    using platform::ui::TextAttributes;

    const std::string& face = font->fontName();
    // Steps one weight lighter: bold becomes medium, medium becomes light, and any other face
    // becomes thin.
    const char* lighterName = face == kNQVFontName_Bold     ? kNQVFontName_Medium
                              : face == kNQVFontName_Medium ? kNQVFontName_Light
                                                            : kNQVFontName_Thin;
    // A missing lighter face falls back to the font itself.
    auto lighter = platform::ui::Font::named(lighterName, font->pointSize()).value_or(*font);

    TextAttributes strong;
    strong.font = *font;
    TextAttributes light;
    light.font = lighter;
    // joint only fixes a 20-point line height, and is used for the gap between the two parts.
    TextAttributes joint;
    platform::ui::ParagraphStyle paragraph;
    paragraph.minimumLineHeight = 20;
    paragraph.maximumLineHeight = 20;
    joint.paragraphStyle = paragraph;

    auto twoParts = [&](const std::string& first, const TextAttributes& firstAttributes, const std::string& second,
                        const TextAttributes& secondAttributes) {
        AttributedString text(first, firstAttributes);
        // Two spaces in the joint style separate the parts.
        text.append("  ", joint);
        text.append(second, secondAttributes);
        return text;
    };

    // The two-part forms need both the matching kind and a loaded model of that class; until the
    // load fills feature_, the plain title is used.
    if (item_ && item_->isSeason()) {
        if (auto season = std::dynamic_pointer_cast<const SeasonDataModel>(feature_)) {
            // Example: the series name in the font, then "Season 2" in the lighter face with a
            // no-break space.
            return twoParts(season->seriesName().value_or(""), strong,
                            std::string("Season") + kNoBreakSpace + std::to_string(season->seasonNumber()), light);
        }
    }
    if (item_ && item_->isEpisode()) {
        if (auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(feature_)) {
            auto number = std::to_string(episode->episodeNumber());
            // Under a season or series: "Ep 4" in the font, then the episode name light.
            // Elsewhere: the series name in the font, then "Sn 1 Ep 4" light.
            if (isSeasonOrSeries(parentItem_)) {
                return twoParts(std::string("Ep") + kNoBreakSpace + number, strong, episode->name().value_or(""), light);
            }
            auto part = std::string("Sn") + kNoBreakSpace + std::to_string(episode->seasonNumber()) + " Ep" + kNoBreakSpace + number;
            return twoParts(episode->seriesName().value_or(""), strong, part, light);
        }
    }
    // With no title this is an empty string in the strong style.
    return AttributedString(title_.value_or(""), strong);
}

}  // namespace nqv
