#pragma once
// The episodes of an episode's series, for the episode pager: made for the chosen episode, it
// loads at once (device session, then the episode's model, then its series' model) and keeps the
// series' episodes in series order. Its promise is fulfilled once `items` is set, or rejected
// with the error of the step that failed.
//
// Made and read on the main queue; the last step runs there. The promise's value refers to the
// view model weakly, so that the view model may keep its own promise.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/ViewControllers/ItemSelectionDelegate.hpp"

namespace nqv {

class ApplicationContext;

class PagedContentViewModel : public std::enable_shared_from_this<PagedContentViewModel> {
public:
    using Items = std::vector<ItemPtr>;
    using LoadPromise = Promise<std::weak_ptr<PagedContentViewModel>>;

    // None unless the item is an episode.
    static std::shared_ptr<PagedContentViewModel> initWithItemIdentifier(const ItemPtr& item,
                                                                        const std::shared_ptr<ApplicationContext>& context);
    // Keeps the episode as the default item and starts the load.
    static std::shared_ptr<PagedContentViewModel> initEpisodeWithItemIdentifier(
        const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context);
    ~PagedContentViewModel();

    const ItemPtr& defaultItem() const { return defaultItem_; }
    // Every episode of the series; absent until loaded (or when the series has no episode list).
    const std::optional<Items>& items() const { return items_; }
    const LoadPromise& promise() const { return promise_; }

    // The position of the default item among the items, if it is there.
    std::optional<std::size_t> indexOfDefaultItem() const;

private:
    explicit PagedContentViewModel(ItemPtr item) : defaultItem_(std::move(item)) {}
    void load(const std::shared_ptr<ApplicationContext>& context);

    ItemPtr defaultItem_;
    std::optional<Items> items_;
    PromiseProvider<std::weak_ptr<PagedContentViewModel>> provider_;
    LoadPromise promise_ = provider_.promise();
    NQVPromiseCancelablePtr loading_;
};

}  // namespace nqv
