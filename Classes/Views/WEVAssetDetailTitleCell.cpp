/*
 * Builds the title block of a details page from one feature: setFeature stores it and calls
 * updateFields, which makes each label through its lazy getter, adds the labels and chains their
 * constraints top to bottom. Each getter reads feature_ only when it first makes its label, so
 * later changes to feature_ leave the texts as they were. The title is an attributed string whose
 * ranges count decoded code points.
 */
#include "Classes/Views/WEVAssetDetailTitleCell.hpp"

#include "Categories/NSNumber+ViewModel.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AutoLayout.hpp"

namespace nqv {

using namespace platform::ui;

namespace {

// Ranges here count decoded code points rather than UTF-8 bytes: "Café" is 4, not 5.
std::size_t codePoints(const std::string& text) { return decodeUTF8(text).size(); }

// Attributes carrying only a font, used to restyle one range of the title.
TextAttributes fontAttributes(const Font& font) {
    TextAttributes attributes;
    attributes.font = font;
    return attributes;
}

}  // namespace

void WEVAssetDetailTitleCell::setFeature(std::shared_ptr<const FeatureDataModel> feature,
                                         std::shared_ptr<const FeatureDataModel> parentFeature) {
    NQV_REQUIRE_PARAMETER(feature);
    feature_ = std::move(feature);
    parentFeature_ = std::move(parentFeature);
    updateFields();
}

std::optional<std::string> WEVAssetDetailTitleCell::parentFeatureTitle() const {
    auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(feature_);
    // Only an episode has a parent title; parentFeature_ is not consulted.
    if (!episode) return std::nullopt;
    return seasonTitleForEpisode(*episode);
}

std::string WEVAssetDetailTitleCell::seasonTitleForEpisode(const EpisodeDataModel& episode) {
    // The series name (empty if absent) and season number fill the localized format, e.g. "Foo"
    // and 2 giving "Foo SN 2".
    return platform::formatText(platform::localizedString("%@ SN %d"),
                                {episode.seriesName().value_or(""), static_cast<std::int64_t>(episode.seasonNumber())});
}

std::string WEVAssetDetailTitleCell::lighterFaceName(const std::string& faceName) {
    if (faceName == kNQVFontName_Bold) return kNQVFontName_Medium;
    if (faceName == kNQVFontName_Medium) return kNQVFontName_Book;
    // Bold becomes Medium and Medium becomes Book; any other face, Book and Thin included, becomes
    // Thin.
    return kNQVFontName_Thin;
}

AttributedString WEVAssetDetailTitleCell::attributedStringTitleForFeature(
    const std::shared_ptr<const FeatureDataModel>& feature, const std::shared_ptr<const FeatureDataModel>&,
    const std::optional<Font>& font) const {
    NQV_REQUIRE_PARAMETER(font);
    const Font& titleFont = *font;
    // Falls back to the title font itself when the lighter face cannot be loaded.
    const Font lighter = Font::named(lighterFaceName(titleFont.fontName()), titleFont.pointSize()).value_or(titleFont);
    ParagraphStyle paragraph;
    paragraph.minimumLineHeight = 20;
    paragraph.maximumLineHeight = 20;

    auto episode = std::dynamic_pointer_cast<const EpisodeDataModel>(feature);
    // Only an episode model whose item reports itself an episode gets the numbered two-font form;
    // anything else shows its name alone in the title font.
    if (episode && episode->item() && episode->item()->isEpisode()) {
        const std::string number = platform::formatText("Ep %u", {static_cast<std::int64_t>(episode->episodeNumber())});
        const std::string name = episode->name().value_or("");
        TextAttributes paragraphAttributes;
        paragraphAttributes.paragraphStyle = paragraph;
        // E.g. "Ep 4" and "Pilot" make "Ep 4  Pilot": range {0,4} gets the title font, {6,5} the
        // lighter one, and the +2 skips the two spaces.
        AttributedString title(platform::formatText("%@  %@", {number, name}), paragraphAttributes);
        const std::size_t numberLength = codePoints(number);
        title.setAttributes(fontAttributes(titleFont), TextRange{0, numberLength});
        title.setAttributes(fontAttributes(lighter), TextRange{numberLength + 2, codePoints(name)});
        return title;
    }
    // A null feature gives empty text.
    const std::string name = feature ? feature->name().value_or("") : "";
    return AttributedString(name, fontAttributes(titleFont));
}

std::string WEVAssetDetailTitleCell::additionalInfoText(const FeatureDataModel& feature) {
    std::string runningTime;
    if (feature.videoAsset() && feature.videoAsset()->duration()) {
        runningTime = runtimeDisplay(feature.videoAsset()->duration()->doubleValue());
    }
    std::string rating = feature.rating() ? feature.rating()->ratingDisplay().value_or("") : "";
    std::string year = feature.year() ? std::to_string(feature.year()->integerValue()) : "";
    // Absent parts become empty text while the separators stay: only a year of 2019 gives "  |
    // |  2019".
    return platform::formatText("%@  |  %@  |  %@", {runningTime, rating, year});
}

const std::shared_ptr<NQVLabel>& WEVAssetDetailTitleCell::titleView() {
    if (!titleView_) {
        titleView_ = makeAutoLayoutView<NQVLabel>();
        titleView_->setStyleClass(kStyleNameAssetTitleLabel);
        titleView_->setLineBreakMode(LineBreakMode::WordWrap);
        titleView_->setNumberOfLines(0);
        // The stylesheet's font for the title class, read once; the class is then taken off so
        // that restyling leaves the two-font title alone.
        Font font = titleView_->font();
        titleView_->setStyleClass("");
        // The font is always passed, so the title builder's precondition holds here.
        titleView_->setAttributedText(attributedStringTitleForFeature(feature_, parentFeature_, font));
    }
    return titleView_;
}

const std::shared_ptr<NQVLabel>& WEVAssetDetailTitleCell::parentTitleView() {
    if (!parentTitleView_) {
        // Stays null for a non-episode, so each later call tries again and again returns null.
        if (auto title = parentFeatureTitle()) {
            parentTitleView_ = makeAutoLayoutView<NQVLabel>();
            parentTitleView_->setNumberOfLines(0);
            parentTitleView_->setLineBreakMode(LineBreakMode::WordWrap);
            parentTitleView_->setStyleClass(kStyleNameAssetParentTitleLabel);
            parentTitleView_->setAttributedText(AttributedString(*title));
        }
    }
    return parentTitleView_;
}

const std::shared_ptr<NQVLabel>& WEVAssetDetailTitleCell::additionalInfoView() {
    if (!additionalInfoView_) {
        additionalInfoView_ = makeAutoLayoutView<NQVLabel>();
        additionalInfoView_->setStyleClass(kStyleNameAssetAdditionalInfoLabel);
        additionalInfoView_->setTextColor(Color::whiteColor());
        additionalInfoView_->setFont(Font::named(kNQVFontName_Book, 14));
        // The explicit colour and font are set after the style class.
        additionalInfoView_->setText(feature_ ? additionalInfoText(*feature_) : "");
    }
    return additionalInfoView_;
}

void WEVAssetDetailTitleCell::updateFields() {
    // Each getter makes its label on first use; calling updateFields again re-adds the same labels
    // and adds another set of constraints.
    auto& title = titleView();
    addSubview(title);
    auto& parent = parentTitleView();
    if (parent) addSubview(parent);
    auto& info = additionalInfoView();
    addSubview(info);

    if (parent) {
        // Greater-or-equal at the top, so only the chain below holds the parent line in place.
        pinEdgeToSuperviewEdge(*parent, Edge::Top, 0, LayoutRelation::GreaterOrEqual);
        pinEdgeToSuperviewEdge(*parent, Edge::Left);
        pinEdgeToSuperviewEdge(*parent, Edge::Right);
        pinEdge(*title, Edge::Top, Edge::Bottom, *parent, 8);
    } else {
        pinEdgeToSuperviewEdge(*title, Edge::Top);
    }
    pinEdgeToSuperviewEdge(*title, Edge::Left);
    pinEdgeToSuperviewEdge(*title, Edge::Right);

    pinEdge(*info, Edge::Top, Edge::Bottom, *title, 8);
    pinEdgeToSuperviewEdge(*info, Edge::Left);
    pinEdgeToSuperviewEdge(*info, Edge::Right);
    // The info line's bottom is the block's bottom, so the block's height follows the stacked
    // labels.
    pinEdgeToSuperviewEdge(*info, Edge::Bottom);
    setNeedsUpdateConstraints();
}

}  // namespace nqv
