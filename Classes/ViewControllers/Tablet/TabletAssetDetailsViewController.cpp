#include "Classes/ViewControllers/Tablet/TabletAssetDetailsViewController.hpp"

#include <algorithm>
#include <cctype>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/DataModels/VideoList.hpp"
#include "Classes/Views/UIView+NQVLayout.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/TextFormat.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Image.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

constexpr double kTabletLanguageButtonMinimumWidth = 200;
constexpr double kTabletLanguagePopoverWidth = 320;
constexpr double kTabletDetailsMargin = 20;
constexpr double kTabletDetailsHeroShare = 0.6180339887498948;
constexpr double kTabletDetailsButtonHeight = 44;

std::string tabletDetailsUppercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void TabletAssetDetailsViewController::placeViews() {
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Top, NQVLayout::assetDetailMarginTop());
    ui::pinEdgeToSuperviewEdge(*thumbnailContainer_, ui::Edge::Left, kTabletDetailsMargin);
    ui::matchDimension(*thumbnailContainer_, ui::Dimension::Width, ui::Dimension::Width, *contentView_, 0, kTabletDetailsHeroShare);
    ui::setAspectRatio(*thumbnailContainer_, 9.0 / 16.0);
    ui::pinEdge(*progressView_, ui::Edge::Bottom, ui::Edge::Bottom, *thumbnailContainer_, 0);
    ui::pinEdge(*progressView_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0);
    ui::pinEdge(*progressView_, ui::Edge::Right, ui::Edge::Right, *thumbnailContainer_, 0);

    ui::pinEdge(*previewButton_, ui::Edge::Top, ui::Edge::Bottom, *thumbnailContainer_, NQVLayout::assetDetailButtonMarginTop());
    ui::pinEdge(*previewButton_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0);
    ui::pinEdge(*watchlistButton_, ui::Edge::Top, ui::Edge::Bottom, *thumbnailContainer_, NQVLayout::assetDetailButtonMarginTop());
    ui::setDimension(*previewButton_, ui::Dimension::Height, kTabletDetailsButtonHeight);
    ui::setDimension(*watchlistButton_, ui::Dimension::Height, kTabletDetailsButtonHeight);

    ui::pinEdge(*titleCell_, ui::Edge::Top, ui::Edge::Top, *thumbnailContainer_, 0);
    ui::pinEdge(*titleCell_, ui::Edge::Left, ui::Edge::Right, *thumbnailContainer_, kTabletDetailsMargin);
    ui::pinEdgeToSuperviewEdge(*titleCell_, ui::Edge::Right, kTabletDetailsMargin);
    ui::pinEdge(*summaryCell_, ui::Edge::Top, ui::Edge::Bottom, *titleCell_, NQVLayout::assetDetailSummaryMarginTop());
    ui::pinEdge(*summaryCell_, ui::Edge::Left, ui::Edge::Left, *titleCell_, 0);
    ui::pinEdge(*summaryCell_, ui::Edge::Right, ui::Edge::Right, *titleCell_, 0);

    // An empty line below both columns, as low as the lower of them.
    columnGuide_ = ui::makeAutoLayoutView<ui::View>();
    contentView_->addSubview(columnGuide_);
    ui::pinEdgeToSuperviewEdge(*columnGuide_, ui::Edge::Left, 0);
    ui::setDimension(*columnGuide_, ui::Dimension::Height, 0);
    ui::setDimension(*columnGuide_, ui::Dimension::Width, 0);
    ui::pinEdge(*columnGuide_, ui::Edge::Top, ui::Edge::Bottom, *watchlistButton_, 0, ui::LayoutRelation::GreaterOrEqual);
    ui::pinEdge(*columnGuide_, ui::Edge::Top, ui::Edge::Bottom, *summaryCell_, 0, ui::LayoutRelation::GreaterOrEqual);
    ui::withPriority(250, [this] { ui::pinEdge(*columnGuide_, ui::Edge::Top, ui::Edge::Bottom, *watchlistButton_, 0); });
}

void TabletAssetDetailsViewController::placeButtons(bool hasPreview) {
    if (hasPreview) {
        loadConstraints_.push_back(ui::pinEdge(*watchlistButton_, ui::Edge::Left, ui::Edge::Right, *previewButton_, kTabletDetailsMargin));
    } else {
        loadConstraints_.push_back(ui::pinEdge(*watchlistButton_, ui::Edge::Left, ui::Edge::Left, *thumbnailContainer_, 0));
    }
}

void TabletAssetDetailsViewController::viewWillAppear(bool animated) {
    WEVViewController::viewWillAppear(animated);
    NQV_REQUIRE_PARAMETER(context() && item());
    // A load cancelled by an earlier disappearance never completes; without a fresh one the page
    // would stay empty for good.
    if (!viewModel_ || !loadCompleted_) {
        std::weak_ptr<TabletAssetDetailsViewController> weak = sharedAs<TabletAssetDetailsViewController>();
        startLoad();
        viewModel_->promise().done(
            [weak](const AssetDetailViewModel::FeaturePtr&) {
                if (auto self = weak.lock()) self->loadCompleted_ = true;
            },
            platform::DispatchQueue::main());
        return;
    }
    if (auto metrics = context()->metrics()) metrics->detailSelectedFor(item(), collectMetricsPathItems());
}

void TabletAssetDetailsViewController::viewWillDisappear(bool animated) {
    PhoneAssetDetailsViewController::viewWillDisappear(animated);
    if (viewModel_ && !loadCompleted_) viewModel_->promise().cancel();
}

void TabletAssetDetailsViewController::modelLoaded(const std::shared_ptr<const FeatureDataModel>& model) {
    PhoneAssetDetailsViewController::modelLoaded(model);
    // The hero plays the details model's asset: the one the language list switches.
    if (viewModel_ && viewModel_->assetViewModel()) videoAssetViewModel_ = viewModel_->assetViewModel();
}

void TabletAssetDetailsViewController::showLanguageChoice() {
    if (!dataModel_ || !dataModel_->videos() || dataModel_->videos()->mediaVersions().size() <= 1) return;
    if (!availableVersionsButton_) {
        availableVersionsButton_ = ui::makeAutoLayoutView<ui::Button>();
        availableVersionsButton_->setStyleClass("languageSelectionButton");
        availableVersionsButton_->setImage(ui::Image::named("arrowDown"), ui::ControlState::kNormal);
        std::weak_ptr<TabletAssetDetailsViewController> weak = sharedAs<TabletAssetDetailsViewController>();
        ui::addControlAction(*availableVersionsButton_, ui::ControlEvent::kTouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->languageButtonTapped();
        });
        contentView_->addSubview(availableVersionsButton_);
        ui::alignAxis(*availableVersionsButton_, ui::Axis::Horizontal, *watchlistButton_);
        ui::pinEdge(*availableVersionsButton_, ui::Edge::Right, ui::Edge::Right, *thumbnailContainer_, 0);
        ui::setDimension(*availableVersionsButton_, ui::Dimension::Width, kTabletLanguageButtonMinimumWidth,
                         ui::LayoutRelation::GreaterOrEqual);
        ui::setDimension(*availableVersionsButton_, ui::Dimension::Height, 44);
    }
}

std::shared_ptr<ui::View> TabletAssetDetailsViewController::addCreditsSection(const std::string& type,
                                                                            const FeatureDataModel::Credits::mapped_type& credits,
                                                                            ui::View& above, double spacing) {
    auto block = std::make_shared<WEVTabletCreditsViewController>();
    // Given its credits before its view goes on screen, where it builds its columns.
    block->credits(credits, CreditDataModel::displayTitleForCreditType(type));
    auto blockView = block->view();
    blockView->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(blockView);
    (void)spacing;
    loadConstraints_.push_back(ui::pinEdge(*blockView, ui::Edge::Top, ui::Edge::Bottom, above, kTabletDetailsMargin));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Left, kTabletDetailsMargin));
    loadConstraints_.push_back(ui::pinEdgeToSuperviewEdge(*blockView, ui::Edge::Right, kTabletDetailsMargin));
    block->buildContent();
    tabletCreditsViewControllers_.push_back(block);
    return blockView;
}

void TabletAssetDetailsViewController::removeLoadedSections() {
    PhoneAssetDetailsViewController::removeLoadedSections();
    tabletCreditsViewControllers_.clear();
}

void TabletAssetDetailsViewController::observeViewModel() {
    PhoneAssetDetailsViewController::observeViewModel();
    if (!viewModel_) return;
    std::weak_ptr<TabletAssetDetailsViewController> weak = sharedAs<TabletAssetDetailsViewController>();
    modelObservations_ += viewModel_->selectedLanguageProperty().observe([weak](const std::optional<std::string>& language) {
        auto self = weak.lock();
        if (!self || !language) return;
        if (self->availableVersionsButton_) {
            self->availableVersionsButton_->setTitle(
                platform::formatText(platform::localizedString("PLAYS IN: %@"), {tabletDetailsUppercased(*language)}));
        }
        if (self->languagePopover_ && self->languagePopover_->isPopoverVisible()) self->languagePopover_->dismiss(ui::Animated::Yes);
    });
}

void TabletAssetDetailsViewController::languageButtonTapped() {
    if (!availableVersionsButton_ || !viewModel_) return;
    if (!languagePicker_) {
        languagePicker_ = std::make_shared<LanguageSelectionViewController>();
        languagePicker_->setViewModel(viewModel_);
        languagePopover_ = std::make_shared<ui::Popover>(languagePicker_);
        languagePopover_->setPopoverContentSize(
            ui::Size(kTabletLanguagePopoverWidth,
                     static_cast<double>(viewModel_->availableLanguages().size()) * LanguageSelectionViewController::estimatedRowHeight()));
    }
    if (languagePopover_->isPopoverVisible()) {
        languagePopover_->dismiss(ui::Animated::Yes);
        return;
    }
    languagePopover_->presentFromRect(availableVersionsButton_->frame(), *contentView_, ui::PopoverArrowDirection::kUp,
                                      ui::Animated::Yes);
}

}  // namespace nqv
