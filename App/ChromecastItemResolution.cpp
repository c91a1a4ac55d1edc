/*
 * Builds the two callbacks of a ChromecastItemResolver. Each call locks the weak context, so a
 * resolver that outlives the context answers with empty results and does not keep the context
 * alive.
 */
#include "App/ChromecastItemResolution.hpp"

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/Views/AggregateViewModel.hpp"

namespace nqv {

ChromecastItemResolver makeChromecastItemResolver(std::weak_ptr<ApplicationContext> weakContext) {
    using ItemPtrConst = std::shared_ptr<const ItemIdentifier>;
    using Titles = std::pair<std::optional<std::string>, std::optional<std::string>>;
    ChromecastItemResolver resolver;
    resolver.loadItem = [weakContext](const std::string& featureTkey) -> Promise<ItemPtrConst> {
        auto context = weakContext.lock();
        // With the context gone, the item resolves to nullptr instead of failing.
        if (!context) return Promise<ItemPtrConst>::fulfilled(nullptr);
        return context->catalog()->loadFeature(std::optional<std::string>(featureTkey)).then(
            [](const QXResponseObjectPtr& reply) -> ItemPtrConst {
                // A reply that is not a QXAssetResponse also gives nullptr. The conversion runs on
                // the main queue.
                auto asset = std::dynamic_pointer_cast<QXAssetResponse>(reply);
                return asset ? ItemPtrConst(itemIdentifier(*asset)) : nullptr;
            },
            platform::DispatchQueue::main());
    };
    resolver.loadTitles = [weakContext](const ItemPtrConst& item) -> Promise<Titles> {
        auto context = weakContext.lock();
        auto model = context ? AggregateViewModel::initWithItemIdentifier(item, context, nullptr) : nullptr;
        // No model (a missing context, or an item the view model rejects) or a model without a
        // promise yields a pair of empty titles at once.
        if (!model || !model->promise()) return Promise<Titles>::fulfilled(Titles{});
        return model->promise()->then(
            [model](const None&) { return Titles{model->title(), model->subtitle()}; }, platform::DispatchQueue::main());
    };
    return resolver;
}

}  // namespace nqv
