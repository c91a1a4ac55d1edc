/*
 * Turns the platform pager's requests for neighbouring pages into numbered pages from a
 * PagedContentDataSource. Each page fetched through viewControllerForIndex is tagged with its
 * index in a single process-wide PageTags table keyed by page address. The before and after
 * callbacks read the current page's tag and walk down or up to the nearest index whose data-source
 * answer is not null. setCurrentPage, currentPage and didFinishAnimating read the tag of the first
 * shown page. removePageForViewController drops a tag and sets the shown pages again.
 */
#include "Classes/ViewControllers/NQVPageViewController.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "Platform/Dispatch/QueueChecks.hpp"
#include "Platform/Foundation/Precondition.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {

// The index tags of pages, kept beside them. An entry whose page has gone (or whose address a
// new page now has) counts as no tag; such entries are swept as the table grows.
class PageTags {
public:
    // One table shared by every pager, created on first use; it holds no lock of its own.
    static PageTags& shared() {
        static PageTags tags;
        return tags;
    }

    std::optional<unsigned> tagOf(const ui::ViewController& page) const {
        auto found = entries_.find(&page);
        // The weak pointer guards against address reuse: if the page has died and another object
        // now has its address, the lock yields null or that other object, and the entry counts as
        // no tag.
        if (found == entries_.end() || found->second.page.lock().get() != &page) return std::nullopt;
        return found->second.index;
    }

    void setTag(const std::shared_ptr<ui::ViewController>& page, unsigned index) {
        // Sweeps happen only when the table reaches the threshold, which afterwards is twice the
        // surviving entries and at least 64; for example, 100 live entries after a sweep put the
        // next one at 200.
        if (entries_.size() >= sweepAt_) sweep();
        // Overwrites any earlier tag for the same page, so a page handed out again carries the
        // latest index.
        entries_[page.get()] = Entry{page, index};
    }

    // Erases by address, even while the page is still alive.
    void removeTag(const ui::ViewController& page) { entries_.erase(&page); }

private:
    struct Entry {
        std::weak_ptr<ui::ViewController> page;
        unsigned index = 0;
    };

    void sweep() {
        std::erase_if(entries_, [](const auto& entry) { return entry.second.page.expired(); });
        sweepAt_ = std::max<std::size_t>(64, entries_.size() * 2);
    }

    std::unordered_map<const ui::ViewController*, Entry> entries_;
    std::size_t sweepAt_ = 64;
};

}  // namespace

NQVPageViewController::NQVPageViewController(ui::PageViewControllerTransitionStyle style,
                                             ui::PageViewControllerNavigationOrientation orientation,
                                             nlohmann::json options)
    : ui::PageViewController(style, orientation, std::move(options)) {}

std::shared_ptr<NQVPageViewController> NQVPageViewController::make(ui::PageViewControllerTransitionStyle style,
                                                                   ui::PageViewControllerNavigationOrientation orientation,
                                                                   nlohmann::json options) {
    auto pager = std::make_shared<NQVPageViewController>(style, orientation, std::move(options));
    // Both are set after construction because they take a shared pointer to the pager;
    // setDataSource accepts only this one.
    pager->setDataSource(pager);
    pager->setDelegate(pager);
    return pager;
}

void NQVPageViewController::setDataSource(const std::shared_ptr<ui::PageViewControllerDataSource>& dataSource) {
    // Compares against this pager's data-source base, so any other object, or nullptr, fails the
    // precondition.
    if (dataSource.get() != static_cast<ui::PageViewControllerDataSource*>(this)) {
        platform::preconditionFailure("Can't override the data source");
    }
    ui::PageViewController::setDataSource(dataSource);
}

void NQVPageViewController::setPagedContentDataSource(std::weak_ptr<PagedContentDataSource> dataSource) {
    platform::requireMainThread();
    // Held weakly: once the owner has gone, lookups give no page and the page count is never
    // asked.
    pagedContentDataSource_ = std::move(dataSource);
}

std::optional<unsigned> NQVPageViewController::pageIndex(const ui::ViewController& page) {
    return PageTags::shared().tagOf(page);
}

NQVPageViewController::ScreenPtr NQVPageViewController::viewControllerForIndex(unsigned index) {
    platform::requireMainThread();
    auto source = pagedContentDataSource();
    if (!source) return nullptr;
    // The data source is asked anew on every call; the result is tagged but not cached.
    auto page = source->viewControllerForIndex(*this, index);
    if (page) PageTags::shared().setTag(page, index);
    return page;
}

NQVPageViewController::ScreenPtr NQVPageViewController::viewControllerBeforeViewController(ui::PageViewController&,
                                                                                            ui::ViewController& page) {
    auto tag = pageIndex(page);
    // A page without a tag has no position to step back from, which is a precondition failure
    // rather than a silent none.
    if (!tag) platform::preconditionFailure("No Associated Object");
    // A run of indexes without pages is walked one at a time.
    for (unsigned index = *tag; index > 0;) {
        --index;
        if (auto before = viewControllerForIndex(index)) return before;
    }
    return nullptr;
}

NQVPageViewController::ScreenPtr NQVPageViewController::viewControllerAfterViewController(ui::PageViewController&,
                                                                                           ui::ViewController& page) {
    auto tag = pageIndex(page);
    // An untagged page counts as lying before index 0.
    unsigned index = tag ? *tag + 1 : 0;
    auto source = pagedContentDataSource();
    if (!source) return nullptr;
    const unsigned count = source->numberOfPagesForPageViewController(*this);
    for (; index < count; ++index) {
        if (auto after = viewControllerForIndex(index)) return after;
    }
    return nullptr;
}

void NQVPageViewController::setCurrentPage(unsigned index, ui::Animated animated) {
    platform::requireMainThread();
    const auto& shown = viewControllers();
    // A shown page without a tag reads as 0. With nothing shown the largest value is used, so a
    // request for index 0 is never taken for the current page.
    const unsigned current = shown.empty() ? std::numeric_limits<unsigned>::max() : pageIndex(*shown.front()).value_or(0);
    if (current == index) return;
    auto page = viewControllerForIndex(index);
    // An index without a page leaves the shown page unchanged.
    if (!page) return;
    // With nothing shown yet the current index is the largest, so the first jump turns back.
    auto direction = current > index ? ui::PageViewControllerNavigationDirection::Reverse
                                     : ui::PageViewControllerNavigationDirection::Forward;
    setViewControllers({page}, direction, animated);
}

unsigned NQVPageViewController::currentPage() const {
    const auto& shown = viewControllers();
    if (shown.empty()) return 0;
    return pageIndex(*shown.front()).value_or(0);
}

void NQVPageViewController::removePageForViewController(const ScreenPtr& page) {
    platform::requireMainThread();
    if (page) PageTags::shared().removeTag(*page);
    // Sets the same pages again without animation, so the neighbours are asked for anew; a
    // forgotten page that is among the shown ones stays shown.
    setViewControllers(viewControllers(), ui::PageViewControllerNavigationDirection::Reverse, ui::Animated::No);
}

// Reports after every animation, finished and completed or not, so an abandoned swipe reports the
// page still shown; an untagged page reports 0.
void NQVPageViewController::didFinishAnimating(ui::PageViewController&, bool, const Pages&, bool) {
    auto source = pagedContentDataSource();
    const auto& shown = viewControllers();
    if (!source || shown.empty()) return;
    source->didChangeToIndex(*this, pageIndex(*shown.front()).value_or(0));
}

}  // namespace nqv
