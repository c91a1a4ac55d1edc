#pragma once
// The search screen: a search bar as the navigation title, and under it the rows of the last
// search that succeeded. Every accepted change of the text (not empty, not the last successful
// term) starts a catalogue search at once and cancels the one still running, so only the newest
// query's rows are ever shown. The base class owns the bar, the running search, the progress
// spinner over the magnifier, the no-results label, the error notice, the metrics and the hand-over
// of a chosen row to its delegate; the phone and tablet subclasses own only the results view and
// refresh it in `newResultsAvaliable`.
//
// The root presents it in a navigation controller of its own, a fresh screen for each opening.
// The delegate (the root) is held weakly; the context strongly. Search callbacks and the spinner's
// observation hold the screen weakly. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/NQVPromise/NQVPromise.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"
#include "Classes/ViewModels/SearchViewModel.hpp"
#include "Classes/Views/NQVLabel.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Reactive/Property.hpp"
#include "Platform/UIKit/ActivityIndicatorView.hpp"
#include "Platform/UIKit/SearchBar.hpp"
#include "Platform/UIKit/ViewController.hpp"

namespace nqv {

class ApplicationContext;

class WEVSearchViewController : public platform::ui::ViewController, public platform::ui::SearchBarDelegate {
public:
    static constexpr double kNoResultsTopInset = 20;
    static constexpr double kErrorNoticeInset = 15;
    static constexpr double kErrorNoticeFade = 0.2;
    static constexpr double kErrorNoticeShown = 1.0;

    // A phone screen for the phone idiom, a tablet screen for the pad idiom; an unspecified idiom
    // is logged and gets a phone screen.
    static std::shared_ptr<WEVSearchViewController> searchControllerForDevice(platform::UserInterfaceIdiom idiom);

    ~WEVSearchViewController() override;
    std::string className() const override { return "WEVSearchViewController"; }

    std::shared_ptr<ItemSelectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ItemSelectionDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ApplicationContext>& context() const { return context_; }
    void setContext(std::shared_ptr<ApplicationContext> context) { context_ = std::move(context); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // ---- inputs ---------------------------------------------------------------------------
    void textDidChange(platform::ui::SearchBar& bar, const std::string& text) override;
    // A row or tile was chosen.
    void userSelectedItem(const SearchViewModelPtr& row);
    // The Cancel button.
    void hide();

    // ---- outputs --------------------------------------------------------------------------
    const std::optional<SearchRows>& searchResults() const { return searchResults_; }
    const std::optional<std::string>& previousSearch() const { return previousSearch_; }
    bool isSearching() const { return searching_.value(); }
    const std::shared_ptr<platform::ui::SearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& loadingIndicator() const { return loadingIndicator_; }
    const std::shared_ptr<NQVLabel>& noTitlesFoundLabel() const { return noTitlesFoundLabel_; }
    // The notice of the last failed search while it is on screen (whoever still holds the label
    // once it has faded out does not keep it on screen).
    std::shared_ptr<platform::ui::Label> errorNotice() const {
        auto notice = errorNotice_.lock();
        return notice && notice->superview() ? notice : nullptr;
    }
    std::vector<std::string> metricsPathItems() const { return {"Search"}; }

protected:
    // Called after `searchResults` was replaced: the subclass refreshes its results view.
    virtual void newResultsAvaliable();
    // Resigns the keyboard when the results scroll under it.
    void resultsDidScroll();

private:
    void startSearch(const std::string& term);
    void searchSucceeded(const std::string& term, const SearchRows& rows);
    void searchFailed(const platform::ErrorPtr& error);
    void showErrorNotice(const std::string& text);
    void showSearching(bool searching);
    void cancelActiveSearch();

    std::weak_ptr<ItemSelectionDelegate> delegate_;
    std::shared_ptr<ApplicationContext> context_;
    std::optional<SearchRows> searchResults_;
    std::optional<std::string> previousSearch_;
    std::shared_ptr<platform::ui::SearchBar> searchBar_;
    NQVPromiseCancelablePtr activeSearch_;
    platform::Property<bool> searching_{false};
    platform::Subscription searchingSubscription_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> loadingIndicator_;
    std::shared_ptr<NQVLabel> noTitlesFoundLabel_;
    std::weak_ptr<platform::ui::Label> errorNotice_;
    bool searchStartedMetricSent_ = false;
};

}  // namespace nqv
