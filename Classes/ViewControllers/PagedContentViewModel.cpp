/*
 * Builds the episode pager's view model. The factories accept only an episode, make the model on
 * the main thread and start its load at once. The load chains three steps on the main queue: the
 * device session, then the episode's model, then its series' model. A final step copies the
 * series' episodes into items and fulfills the provider with a weak reference to the model. The
 * chain's token is kept so that destroying the model cancels it. indexOfDefaultItem then finds
 * where the chosen episode sits in the loaded list.
 */
#include "Classes/ViewControllers/PagedContentViewModel.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"
#include "Platform/Dispatch/QueueChecks.hpp"

namespace nqv {

std::shared_ptr<PagedContentViewModel> PagedContentViewModel::initWithItemIdentifier(
    const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    // A null item, or any item that is not an episode, gets no model, so callers must handle
    // nullptr.
    if (!item || !item->isEpisode()) return nullptr;
    return initEpisodeWithItemIdentifier(item, context);
}

std::shared_ptr<PagedContentViewModel> PagedContentViewModel::initEpisodeWithItemIdentifier(
    const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    platform::requireMainThread();
    // Made with new because the constructor is private. It must be owned by a shared_ptr before
    // load runs, since load calls weak_from_this, which is empty until then.
    std::shared_ptr<PagedContentViewModel> model(new PagedContentViewModel(item));
    model->load(context);
    return model;
}

PagedContentViewModel::~PagedContentViewModel() {
    // Ends the registration made in load, so a load still running no longer reports to this model.
    if (loading_) loading_->cancel();
}

void PagedContentViewModel::load(const std::shared_ptr<ApplicationContext>& context) {
    // Without a context or an episode there is nothing to load. The promise is rejected at once
    // with code 1, no chain is started, and loading_ stays empty.
    if (!context || !defaultItem_) {
        provider_.reject(platform::makeError(kQXDataModelErrorDomain, 1,
                                             {{platform::kLocalizedDescriptionKey, "No episode to page through"}}));
        return;
    }
    auto catalog = context->catalog();
    auto episode = defaultItem_;
    auto main = platform::DispatchQueue::main();
    auto seriesLoad =
        context->deviceSession()
            .then([catalog, episode](const QXDeviceSessionPtr& session) { return catalog->loadEpisode(episode, session); },
                  main)
            .then(
                [catalog](const std::shared_ptr<const EpisodeDataModel>& model)
                    -> Promise<std::shared_ptr<const SeriesDataModel>> {
                    // An episode whose model is missing or names no series ends the chain with a
                    // rejection, which reaches the error callback below.
                    if (!model || !model->series()) {
                        return Promise<std::shared_ptr<const SeriesDataModel>>::rejected(platform::makeError(
                            kQXDataModelErrorDomain, 1,
                            {{platform::kLocalizedDescriptionKey, "The episode names no series"}}));
                    }
                    return catalog->loadSeries(model->series());
                },
                main);
    std::weak_ptr<PagedContentViewModel> weak = weak_from_this();
    auto provider = provider_;
    // The chain holds the provider, not the view model; a view model that goes away ends its
    // registration.
    loading_ = seriesLoad.done(
        [weak, provider](const std::shared_ptr<const SeriesDataModel>& series) {
            auto self = weak.lock();
            if (!self) return;
            // A series without an episode list still fulfills the promise, with items_ left
            // absent; indexOfDefaultItem then returns nullopt.
            if (series && series->episodes()) {
                Items items;
                for (const auto& episode : *series->episodes()) items.push_back(episode);
                self->items_ = std::move(items);
            }
            // Fulfilled only after items_ is set, so a listener reading items in its callback sees
            // the list.
            provider.fulfill(weak);
        },
        [provider](const platform::ErrorPtr& error) { provider.reject(error); }, main);
}

std::optional<std::size_t> PagedContentViewModel::indexOfDefaultItem() const {
    // Compares with isEqual, not pointer identity, skips null entries and returns the first match.
    // For example, with episodes A, B, C and a default equal to B, it returns 1.
    if (!items_ || !defaultItem_) return std::nullopt;
    for (std::size_t index = 0; index < items_->size(); ++index) {
        const auto& item = (*items_)[index];
        if (item && item->isEqual(*defaultItem_)) return index;
    }
    return std::nullopt;
}

}  // namespace nqv
