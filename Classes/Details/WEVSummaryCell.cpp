/*
 * Lays out a synopsis text and, on phones, an optional language row above it. setViewModel styles
 * the text and nudges its first line up. setVideoAssetViewModel decides whether the row is needed,
 * and buildLanguageRow builds it, re-pins the text beneath it and subscribes to the asset model's
 * current video for the row's label. A tap on the row shows an option list over the key window,
 * and a choice sets the asset model's video for that language.
 */
#include "Classes/Details/WEVSummaryCell.hpp"

#include <algorithm>
#include <cctype>

#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Video/VideoAssetViewModel.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Classes/Views/WEVListSelectionViewController.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/Window.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

constexpr double kSummaryLineSpacing = 5;
constexpr double kLanguageRowHeight = 44;
constexpr double kLanguageRowToTextSpacing = 20;

std::string summaryCellUppercased(std::string text) {
    // Works byte by byte; the cast to unsigned char keeps bytes above 127 a valid argument to
    // toupper.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

WEVSummaryCell::WEVSummaryCell() {
    summary_ = ui::makeAutoLayoutView<ui::TextView>();
    summary_->setBackgroundColor(std::nullopt);
    summary_->setScrollEnabled(false);
    summary_->setEditable(false);
    summary_->setStyleClass(kStyleNameSummary);
    addSubview(summary_);
    ui::pinEdgesToSuperviewEdges(*summary_);
}

ui::AttributedString WEVSummaryCell::attributedStringForSummaryText(const std::string& text, const std::optional<ui::Font>& font) {
    // A missing font fails the precondition; otherwise the Book face is used at the given font's
    // size, falling back to the given font when that face cannot be loaded.
    NQV_REQUIRE_PARAMETER(font);
    ui::TextAttributes attributes;
    attributes.font = ui::Font::named(kNQVFontName_Book, font->pointSize()).value_or(*font);
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = kSummaryLineSpacing;
    attributes.paragraphStyle = paragraph;
    return ui::AttributedString(text, attributes);
}

void WEVSummaryCell::setViewModel(std::shared_ptr<WEVSummaryViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    // The stylesheet's font is read before the style class is cleared, so the text keeps that
    // font's size.
    const ui::Font styledFont = summary_->font();
    // Later stylesheet passes must not replace the attributes set here.
    summary_->setStyleClass("");
    summary_->setAttributedText(attributedStringForSummaryText(viewModel_ ? viewModel_->summary() : std::string(), styledFont));
    // The first line's leading would push the text below the block's top; pull it up by half.
    if (summary_->attributedText() && summary_->attributedText()->length() >= 2) {
        // A first line starting 6 points down gives a top inset of -3; texts under two characters
        // keep the default inset.
        const ui::Rect firstLine = summary_->rectForCharacterRange(ui::TextRange{0, 2});
        if (firstLine.origin.y > 0) summary_->setTextContainerInset(ui::EdgeInsets{-firstLine.origin.y / 2, 0, 0, 0});
    }
    setNeedsUpdateConstraints();
}

void WEVSummaryCell::setVideoAssetViewModel(std::shared_ptr<VideoAssetViewModel> model) {
    videoAssetViewModel_ = std::move(model);
    // Tablets and a null model get no row; a row built earlier stays either way.
    if (!videoAssetViewModel_ || PlatformUtilities::isTablet()) return;
    auto video = videoAssetViewModel_->videoAsset();
    const auto names = videoAssetViewModel_->avaliableMediaVersionDisplayNamesForAssetType(video ? video->type() : std::nullopt);
    // A row with nothing to choose would only mislead.
    if (names.size() < 2) return;
    buildLanguageRow();
}

void WEVSummaryCell::buildLanguageRow() {
    // Built at most once per cell, so a later model does not replace the existing observation.
    if (languageSelectionTapView_) return;
    languageSelectionTapView_ = ui::makeAutoLayoutView<ui::View>();
    addSubview(languageSelectionTapView_);
    ui::pinEdgeToSuperviewEdge(*languageSelectionTapView_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*languageSelectionTapView_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*languageSelectionTapView_, ui::Edge::Top, 0);
    // The row spans the cell's width at 44 points; the text sits 20 points below it, so it begins
    // 64 points down.
    ui::setDimension(*languageSelectionTapView_, ui::Dimension::Height, kLanguageRowHeight);
    std::weak_ptr<WEVSummaryCell> weak = std::static_pointer_cast<WEVSummaryCell>(shared_from_this());
    ui::addGestureRecognizer(*languageSelectionTapView_, std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
                                 if (auto self = weak.lock()) self->languageSelectorTapped();
                             }));

    currentLanguageLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    currentLanguageLabel_->setTextColor(ui::Color::whiteColor());
    // Label and arrow take no touches, so a tap anywhere on the row reaches the tap view's
    // recognizer.
    currentLanguageLabel_->setUserInteractionEnabled(false);
    languageSelectionTapView_->addSubview(currentLanguageLabel_);
    ui::pinEdgeToSuperviewEdge(*currentLanguageLabel_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*currentLanguageLabel_, ui::Edge::Top, 0);
    ui::pinEdgeToSuperviewEdge(*currentLanguageLabel_, ui::Edge::Bottom, 0);

    languageOptionExpandImage_ = ui::makeAutoLayoutView<ui::ImageView>(ui::Image::named("arrowDown"));
    languageOptionExpandImage_->setUserInteractionEnabled(false);
    languageSelectionTapView_->addSubview(languageOptionExpandImage_);
    ui::pinEdgeToSuperviewEdge(*languageOptionExpandImage_, ui::Edge::Right, 0);
    ui::alignAxisToSuperviewAxis(*languageOptionExpandImage_, ui::Axis::Horizontal);
    ui::setDimensionsToSize(*languageOptionExpandImage_, ui::Size(19, 10));

    // The constructor pinned the text's top to the cell's top; those pins must go before the text
    // is pinned below the row, or the two tops would conflict.
    removeConstraints(constraintsAffecting(summary_.get()));
    ui::pinEdgeToSuperviewEdge(*summary_, ui::Edge::Left, 0);
    ui::pinEdgeToSuperviewEdge(*summary_, ui::Edge::Right, 0);
    ui::pinEdgeToSuperviewEdge(*summary_, ui::Edge::Bottom, 0);
    ui::pinEdge(*summary_, ui::Edge::Top, ui::Edge::Bottom, *languageSelectionTapView_, kLanguageRowToTextSpacing);

    // Kept on the cell; the handler holds the cell weakly and ignores a null video.
    videoObservation_ = videoAssetViewModel_->videoAssetProperty().observe([weak](const std::shared_ptr<const VideoAsset>& video) {
        auto self = weak.lock();
        if (!self || !video) return;
        const auto name = VideoAssetViewModel::displayNameForMediaVersion(video->mediaVersion());
        self->currentLanguageLabel_->setText(
            platform::formatText(platform::localizedString("PLAYS IN: %@"), {summaryCellUppercased(name)}));
    });
    setNeedsUpdateConstraints();
}

void WEVSummaryCell::languageSelectorTapped() {
    if (!videoAssetViewModel_) return;
    auto video = videoAssetViewModel_->videoAsset();
    const auto names = videoAssetViewModel_->avaliableMediaVersionDisplayNamesForAssetType(video ? video->type() : std::nullopt);
    if (names.size() < 2) return;
    auto overlay = std::make_shared<WEVListSelectionViewController>();
    overlay->view()->setAlpha(0);
    long highlighted = 0;
    if (video) {
        const auto current = VideoAssetViewModel::displayNameForMediaVersion(video->mediaVersion());
        // The highlight is the current name's index; a name missing from the list gives
        // names.size(), one past the end, and no video gives 0.
        highlighted = static_cast<long>(std::find(names.begin(), names.end(), current) - names.begin());
    }
    std::weak_ptr<WEVSummaryCell> weak = std::static_pointer_cast<WEVSummaryCell>(shared_from_this());
    std::weak_ptr<WEVListSelectionViewController> weakOverlay = overlay;
    overlay->configureWithOptions(names, highlighted, static_cast<long>(WEVListSelectionLocation::Center),
                                  [weak, weakOverlay](long, const std::string& title) {
                                      auto self = weak.lock();
                                      if (!self) return;
                                      self->didSelectedLanguage(title);
                                      if (auto shown = weakOverlay.lock()) shown->hide();
                                      self->languageSelectionVC_.reset();
                                  });
    if (auto* window = ui::Application::shared().keyWindow()) {
        window->addSubview(overlay->view());
        overlay->view()->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::pinEdgesToSuperviewEdges(*overlay->view());
    }
    overlay->show();
    // This member keeps the overlay alive after the function returns, since the callback holds it
    // only weakly.
    languageSelectionVC_ = overlay;
}

void WEVSummaryCell::didSelectedLanguage(const std::string& displayName) {
    if (!videoAssetViewModel_) return;
    auto video = videoAssetViewModel_->videoAsset();
    // The display name is mapped back to a media version and applied to the current video's type;
    // if that changes the current video, the subscription updates the label.
    videoAssetViewModel_->setVideoForType(video ? video->type() : std::nullopt,
                                          VideoAssetViewModel::mediaVersionForDisplayValue(displayName));
}

}  // namespace nqv
