/*
 * The search screen base. searchControllerForDevice picks the phone or tablet subclass, and a
 * search bar in the navigation title starts a new search on each text change, withdrawing the
 * previous one. Results go into searchResults_ and reach the subclass through newResultsAvaliable.
 * Failures show a notice that fades in and out. The searching_ flag drives the spinner through a
 * subscription, and a search in flight is withdrawn on disappear and on destruction.
 */
#include "Classes/ViewControllers/WEVSearchViewController.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Metrics/NQVMetrics.hpp"
#include "Classes/ViewControllers/PhoneSearchViewController.hpp"
#include "Classes/ViewControllers/TabletSearchViewController.hpp"
#include "Classes/Views/NQVFonts.hpp"
#include "Classes/Views/UIView+Additions.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Foundation/Error.hpp"
#include "Platform/Foundation/StringTable.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/Animation.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/BarButtonItem.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/NavigationItem.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

const ui::Color kSearchTint = ui::Color::rgba(0, 122.0 / 255, 1);

// The error's own text for the viewer: the localized-description entry of its user info, empty
// when it has none.
std::string searchNoticeText(const platform::ErrorPtr& error) {
    // A null error, or user info that is not an object, gives empty text.
    if (!error || !error->userInfo.is_object()) return {};
    auto found = error->userInfo.find(platform::kLocalizedDescriptionKey);
    // A missing or non-string description also gives empty text.
    return found != error->userInfo.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

std::shared_ptr<WEVSearchViewController> WEVSearchViewController::searchControllerForDevice(platform::UserInterfaceIdiom idiom) {
    switch (idiom) {
    case platform::UserInterfaceIdiom::Pad: return std::make_shared<TabletSearchViewController>();
    case platform::UserInterfaceIdiom::Phone: return std::make_shared<PhoneSearchViewController>();
    // An unspecified idiom falls through to the phone screen, with an error logged.
    case platform::UserInterfaceIdiom::Unspecified: break;
    }
    platform::logMessage(platform::LogLevel::Error, "You must supply a valid device type");
    return std::make_shared<PhoneSearchViewController>();
}

WEVSearchViewController::~WEVSearchViewController() {
    if (activeSearch_) activeSearch_->cancel();
    // Unhooks the screen as the bar's delegate as it goes away.
    if (searchBar_) searchBar_->setDelegate(nullptr);
}

void WEVSearchViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Dark like every screen: the result cells' texts are light.
    view()->setBackgroundColor(ui::Color::black());
    if (auto* navigation = navigationController()) navigation->navigationBar().setHairlineHidden(true);

    std::weak_ptr<WEVSearchViewController> weak = sharedAs<WEVSearchViewController>();
    // The weak capture keeps the Cancel button from holding the screen alive.
    navigationItem().setRightBarButtonItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->hide();
    })});

    searchBar_ = std::make_shared<ui::SearchBar>();
    searchBar_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchBar_->setEnablesReturnKeyAutomatically(true);
    searchBar_->setTintColor(kSearchTint);
    const std::string placeholder = platform::localizedString("Search NQV QX");
    searchBar_->setPlaceholder(placeholder);
    // Aliasing constructor: it shares ownership with the screen while pointing at its
    // SearchBarDelegate base.
    searchBar_->setDelegate(std::shared_ptr<ui::SearchBarDelegate>(sharedAs<WEVSearchViewController>(),
                                                                   static_cast<ui::SearchBarDelegate*>(this)));
    auto& field = *searchBar_->textField();
    if (auto light = ui::Font::named(kNQVFontName_Light, 15)) field.setFont(*light);
    field.setTextColor(ui::Color::black());
    field.setTintColor(kSearchTint);
    field.setPlaceholderColor(ui::Color::gray());
    navigationItem().setTitleView(searchBar_);

    // Made once here, but added to the bar only while a search runs.
    loadingIndicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);

    noTitlesFoundLabel_ = ui::makeAutoLayoutView<NQVLabel>();
    noTitlesFoundLabel_->setLabelType(1);
    noTitlesFoundLabel_->setText(platform::localizedString("Your search did not return any results."));
    noTitlesFoundLabel_->setBackgroundColor(ui::Color::rgba(1, 0, 0));
    noTitlesFoundLabel_->setAlpha(0);
    view()->addSubview(noTitlesFoundLabel_);
    ui::alignAxisToSuperviewAxis(*noTitlesFoundLabel_, ui::Axis::Vertical);
    ui::pinToTopLayoutGuide(*noTitlesFoundLabel_, topLayoutGuide(), kNoResultsTopInset);

    // The subscription is kept in a member; each change of searching_ shows or hides the spinner.
    searchingSubscription_ = searching_.signal().subscribe([weak](const bool& searching) {
        if (auto self = weak.lock()) self->showSearching(searching);
    });
}

void WEVSearchViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (context_ && context_->metrics()) context_->metrics()->onPage(metricsPathItems());
}

void WEVSearchViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Focusing the bar on appear opens the keyboard right away.
    if (searchBar_) searchBar_->becomeFirstResponder();
}

void WEVSearchViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Leaving the screen withdraws the search, which also stops the spinner.
    cancelActiveSearch();
}

void WEVSearchViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    // A text of blanks is searched; an empty one, or the last term that found rows, is not.
    if (text.empty() || (previousSearch_ && *previousSearch_ == text)) return;
    cancelActiveSearch();
    // The search-started metric is sent at most once per screen instance.
    if (!searchStartedMetricSent_ && context_ && context_->metrics()) {
        context_->metrics()->searchStarted();
        searchStartedMetricSent_ = true;
    }
    startSearch(text);
}

void WEVSearchViewController::startSearch(const std::string& term) {
    if (!context_) return;
    std::weak_ptr<WEVSearchViewController> weak = sharedAs<WEVSearchViewController>();
    // Set before the request so the spinner shows while it runs.
    searching_.set(true);
    // Both outcomes are handled on the main queue and only while the screen is still alive.
    activeSearch_ = SearchViewModel::searchForTerm(term, context_)
                        .done(
                            [weak, term](const SearchRows& rows) {
                                if (auto self = weak.lock()) self->searchSucceeded(term, rows);
                            },
                            [weak](const platform::ErrorPtr& error) {
                                if (auto self = weak.lock()) self->searchFailed(error);
                            },
                            platform::DispatchQueue::main());
}

void WEVSearchViewController::searchSucceeded(const std::string& term, const SearchRows& rows) {
    // New rows replace the previous results wholesale.
    previousSearch_ = term;
    searchResults_ = rows;
    activeSearch_.reset();
    searching_.set(false);
    newResultsAvaliable();
    // The no-results label is visible only when the search found nothing.
    if (noTitlesFoundLabel_) noTitlesFoundLabel_->setAlpha(rows.empty() ? 1 : 0);
}

void WEVSearchViewController::searchFailed(const platform::ErrorPtr& error) {
    activeSearch_.reset();
    searching_.set(false);
    // The notice is added to the view, so it is shown only once the view exists.
    if (isViewLoaded()) showErrorNotice(searchNoticeText(error));
}

void WEVSearchViewController::showErrorNotice(const std::string& text) {
    auto notice = ui::makeAutoLayoutView<ui::Label>();
    notice->setText(text);
    // Zero lines lets the error text wrap without a limit.
    notice->setNumberOfLines(0);
    notice->setAlpha(0);
    view()->addSubview(notice);
    ui::centerInSuperview(*notice);
    ui::pinEdgeToSuperviewEdge(*notice, ui::Edge::Left, kErrorNoticeInset);
    ui::pinEdgeToSuperviewEdge(*notice, ui::Edge::Right, kErrorNoticeInset);
    // Every failure adds a new label; errorNotice_ points at the latest one.
    errorNotice_ = notice;
    std::weak_ptr<ui::Label> weakNotice = notice;
    // In, a second on screen, out, then gone.
    ui::animate(
        kErrorNoticeFade, 0, 0,
        [weakNotice] {
            if (auto shown = weakNotice.lock()) shown->setAlpha(1);
        },
        [weakNotice](bool) {
            ui::animate(
                kErrorNoticeFade, kErrorNoticeShown, 0,
                [weakNotice] {
                    if (auto shown = weakNotice.lock()) shown->setAlpha(0);
                },
                [weakNotice](bool) {
                    if (auto shown = weakNotice.lock()) shown->removeFromSuperview();
                });
        });
}

void WEVSearchViewController::showSearching(bool searching) {
    if (!searchBar_ || !loadingIndicator_) return;
    if (!searching) {
        loadingIndicator_->stopAnimating();
        loadingIndicator_->removeFromSuperview();
        return;
    }
    // Added to the search bar so it can be placed over the bar's own subviews.
    searchBar_->addSubview(loadingIndicator_);
    // Over the magnifier: the first image view whose superview is a text field.
    auto* icon = subviewOf(*searchBar_, [](ui::View& candidate) {
        return candidate.className() == "ImageView" && candidate.superview() &&
               dynamic_cast<ui::TextField*>(candidate.superview()) != nullptr;
    });
    // If no such icon is found, the spinner keeps its current frame.
    if (icon) loadingIndicator_->setFrame(icon->convertRectTo(icon->bounds(), searchBar_.get()));
    loadingIndicator_->startAnimating();
}

void WEVSearchViewController::cancelActiveSearch() {
    // With no search in flight, the spinner state is left as it is.
    if (!activeSearch_) return;
    activeSearch_->cancel();
    activeSearch_.reset();
    // A withdrawn search never settles, so the spinner goes with it.
    searching_.set(false);
}

void WEVSearchViewController::userSelectedItem(const SearchViewModelPtr& row) {
    // A null row is ignored; otherwise the metric records the bar's current text and the row's
    // title.
    if (!row) return;
    if (context_ && context_->metrics()) {
        context_->metrics()->searchResultSelected(row, searchBar_ ? std::optional<std::string>(searchBar_->text()) : std::nullopt,
                                                  row->title());
    }
    if (searchBar_) searchBar_->resignFirstResponder();
    // Search results have no parent item, so null is passed as the item the selection came from.
    if (auto selection = delegate()) selection->itemSelected(row, nullptr);
}

void WEVSearchViewController::hide() {
    if (searchBar_) searchBar_->resignFirstResponder();
    // Dismisses through the navigation controller when there is one, otherwise dismisses this
    // screen itself.
    if (auto* navigation = navigationController()) {
        navigation->dismissViewController(ui::Animated::Yes);
    } else {
        dismissViewController(ui::Animated::Yes);
    }
}

void WEVSearchViewController::newResultsAvaliable() {
    // Subclasses override this to show searchResults_; the base only logs an error.
    platform::logMessage(platform::LogLevel::Error, "This method must be overridden in subclasses");
}

void WEVSearchViewController::resultsDidScroll() {
    // Scrolling the results closes the keyboard only while the bar is being edited.
    if (searchBar_ && searchBar_->isEditing()) searchBar_->resignFirstResponder();
}

}  // namespace nqv
