#pragma once
// What an index-based pager asks of its owner: the page for an index (none: there is no page
// there, and paging skips the index), the number of indexes, and, optionally, the index of the
// page shown after every page turn. The pager holds its data source weakly. Main thread only.

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace nqv {

class NQVPageViewController;

class PagedContentDataSource {
public:
    virtual ~PagedContentDataSource() = default;
    // `pageViewController:viewControllerForIndex:`. Each call may make a new page.
    virtual std::shared_ptr<platform::ui::ViewController> viewControllerForIndex(NQVPageViewController& pager,
                                                                                unsigned index) = 0;
    // Indexes run from 0 to the count - 1.
    virtual unsigned numberOfPagesForPageViewController(NQVPageViewController& pager) = 0;
    // Told after every page-turn animation, also one the viewer abandoned, with the index shown.
    virtual void didChangeToIndex(NQVPageViewController& /*pager*/, unsigned /*index*/) {}
};

}  // namespace nqv
