#pragma once
// A pager that thinks in page numbers. The platform pager asks for the neighbours of a page; this
// one answers by asking its PagedContentDataSource for the page of the next index that has one,
// lets its owner jump to a page by number, reports the index reached after every page turn, and
// can forget a page so that its index is asked for again.
//
// Every page handed out carries the index it was asked for, as a tag kept beside the page (one
// tag per page, dropped when the page goes or is forgotten); the pager keeps no list of pages and
// caches nothing. It is its own platform data source and delegate: setting another data source
// is a programming error. Holds the paged-content data source weakly. Main thread only.

#include <memory>
#include <optional>

#include "Classes/ViewControllers/PagedContentDataSource.hpp"
#include "Platform/UIKit/PageViewController.hpp"

namespace nqv {

class NQVPageViewController : public platform::ui::PageViewController,
                              public platform::ui::PageViewControllerDataSource,
                              public platform::ui::PageViewControllerDelegate {
public:
    using ScreenPtr = std::shared_ptr<platform::ui::ViewController>;

    // `initWithTransitionStyle:navigationOrientation:options:`; the pager is then its own platform
    // data source and delegate.
    static std::shared_ptr<NQVPageViewController> make(platform::ui::PageViewControllerTransitionStyle style,
                                                       platform::ui::PageViewControllerNavigationOrientation orientation,
                                                       nlohmann::json options = nullptr);
    NQVPageViewController(platform::ui::PageViewControllerTransitionStyle style,
                          platform::ui::PageViewControllerNavigationOrientation orientation, nlohmann::json options);

    std::string className() const override { return "NQVPageViewController"; }

    // Accepts only the pager itself ("Can't override the data source").
    void setDataSource(const std::shared_ptr<platform::ui::PageViewControllerDataSource>& dataSource) override;

    std::shared_ptr<PagedContentDataSource> pagedContentDataSource() const { return pagedContentDataSource_.lock(); }
    void setPagedContentDataSource(std::weak_ptr<PagedContentDataSource> dataSource);

    // The page of an index from the data source, tagged with the index; none when it has none.
    ScreenPtr viewControllerForIndex(unsigned index);
    // Shows the page of an index alone, turning back when it lies before the page shown. Nothing
    // happens when that index is already shown or has no page.
    void setCurrentPage(unsigned index, platform::ui::Animated animated);
    void setCurrentPage(unsigned index) { setCurrentPage(index, platform::ui::Animated::No); }
    // The index of the first page shown; 0 when none is shown.
    unsigned currentPage() const;
    // Drops the page's tag and shows the shown pages again, so that the platform asks for the
    // neighbours anew and a forgotten page is not reused.
    void removePageForViewController(const ScreenPtr& page);

    // The index a page carries, if any.
    static std::optional<unsigned> pageIndex(const platform::ui::ViewController& page);

    // ---- platform data source and delegate ---------------------------------------------------
    ScreenPtr viewControllerBeforeViewController(platform::ui::PageViewController&, platform::ui::ViewController& page) override;
    ScreenPtr viewControllerAfterViewController(platform::ui::PageViewController&, platform::ui::ViewController& page) override;
    void didFinishAnimating(platform::ui::PageViewController&, bool finished, const Pages& previousViewControllers,
                            bool completed) override;

private:
    std::weak_ptr<PagedContentDataSource> pagedContentDataSource_;
};

}  // namespace nqv
