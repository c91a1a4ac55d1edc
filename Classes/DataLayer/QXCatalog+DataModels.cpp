// The catalogue's content-model loads: replies turned into the content and page models, with
// series, seasons, movies and collections kept in the data layer's cache under their content
// keys. Cached loads that miss build their model on the cache's queue; the others on the queue
// of the caller.

#include "Classes/DataLayer/QXCatalog.hpp"

#include "Categories/NSError+NQV.hpp"

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/DataModels/SearchResultsDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/SeriesListDataModel.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Classes/QXResponses/QXSearchResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

namespace {

// The data-model "no result" error, used for every Bundle reply that does not hold a single
// showable season.
platform::ErrorPtr noSeasonError() { return platform::makeError(kQXDataModelErrorDomain, kQXDataModelErrorNoResult); }

// The reply as the record class a builder needs, or the error that rejects the load.
template <typename Record>
std::shared_ptr<Record> recordAs(const QXResponseObjectPtr& reply) {
    // A null reply, or a reply of another record class, gives null; each caller turns that into an
    // unexpected-reply rejection.
    return std::dynamic_pointer_cast<Record>(reply);
}

// A model the builder refused (null) rejects rather than fulfilling with nothing.
template <typename Model>
Outcome<std::shared_ptr<const Model>> modelOrError(std::shared_ptr<const Model> model, std::string_view what) {
    // The builders return null for replies they cannot use, so that case becomes a rejection
    // naming what was expected.
    if (!model) return unexpectedReplyError(what);
    return model;
}

std::string contentKeyOf(const std::shared_ptr<const ItemIdentifier>& item) {
    // The content key is the item's identifier. A null item, or one without an identifier, gives
    // the empty string, and every keyed load here rejects it with missingItemError.
    return item && item->identifier() ? *item->identifier() : std::string();
}

platform::ErrorPtr missingItemError() {
    return platform::makeError(kQXCatalogErrorDomain, kQXCatalogErrorMissingArgument,
                               {{platform::kLocalizedDescriptionKey, "Missing item or content key"}});
}

// The season of a Bundle reply: exactly one result with one bundle record and no features or
// promotions. A reply that breaks this holds no season the screens can show.
Outcome<std::shared_ptr<const SeasonDataModel>> seasonFromBundleReply(const QXResponseObjectPtr& reply) {
    auto browse = recordAs<QXProductBrowseResponse>(reply);
    if (!browse) return unexpectedReplyError("product browse");
    // A reply that states zero results is no season, and nothing is logged. When numResults is
    // absent, the structural checks below decide.
    if (browse->numResults && browse->numResults->integerValue() == 0) return noSeasonError();
    auto products = browse->productResponses.get();
    // Two bundle records, or none, log and reject with noSeasonError.
    if (!products || !products->bundleResponse || products->bundleResponse->size() != 1) {
        platform::logMessage(platform::LogLevel::Error, "Bundle reply does not hold exactly one season");
        return noSeasonError();
    }
    // A non-empty feature or promotion list also rejects, even alongside exactly one bundle.
    if ((products->featureResponse && !products->featureResponse->empty()) ||
        (products->promotionResponse && !products->promotionResponse->empty())) {
        platform::logMessage(platform::LogLevel::Error, "Bundle reply holds more than a season");
        return noSeasonError();
    }
    auto bundle = products->bundleResponse->front().get();
    if (!bundle) return noSeasonError();
    // Built from this reply alone, with no series passed in.
    return modelOrError(SeasonDataModel::initWithQXBundleResponse(*bundle, nullptr), "season");
}


// A movie, episode or extra built from the programme's feature-info reply with the item's own images.
template <typename Model>
Promise<std::shared_ptr<const Model>> featureInfoModel(QXCatalog& catalog, const std::shared_ptr<const ItemIdentifier>& item,
                                                       const QXCatalog::DeviceSessionPtr& deviceSession, std::string_view what) {
    using Result = std::shared_ptr<const Model>;
    // Checked before the request, so no HTTP call is made for an item without a key.
    if (contentKeyOf(item).empty()) return Promise<Result>::rejected(missingItemError());
    return catalog.loadFeature(item->identifier())
        .then([item, deviceSession, what](const QXResponseObjectPtr& reply) -> Outcome<Result> {
            auto feature = recordAs<QXFeatureInfoResponse>(reply);
            if (!feature) return unexpectedReplyError("feature info");
            // The images come from the item rather than the reply; the device session is passed as
            // a raw pointer and may be null.
            return modelOrError(Model::initWithQXFeatureInfoResponse(*feature, item->images(), deviceSession.get()), what);
        });
}

// The model cached under the item's content key, else built by `load` from the catalogue while it
// lives (a catalogue gone by then cancels the load).
template <typename Model, typename Load>
Promise<std::shared_ptr<const Model>> cachedModel(QXCatalog& catalog, const std::shared_ptr<const ItemIdentifier>& item,
                                                  Load load) {
    using Result = std::shared_ptr<const Model>;
    auto key = contentKeyOf(item);
    // A missing key rejects before the cache is consulted, because an empty key would bypass
    // caching and still call the provider.
    if (key.empty()) return Promise<Result>::rejected(missingItemError());
    // Held weakly so that a pending cache miss does not keep the catalogue alive. The provider
    // runs later, on the cache's queue.
    std::weak_ptr<NQVDataLayer> weakCatalog = catalog.weak_from_this();
    return catalog.cacheLookup<Result>(key, [weakCatalog, load = std::move(load)]() -> Promise<Result> {
        auto self = std::static_pointer_cast<QXCatalog>(weakCatalog.lock());
        // A catalogue released before the cache answered ends the load with the cancelled error,
        // and no request is sent.
        if (!self) return Promise<Result>::rejected(nqvErrorCanceled());
        return load(*self);
    });
}

}  // namespace

platform::ErrorPtr unexpectedReplyError(std::string_view expected) {
    // Logged each time the error is made, so every unexpected reply shows in the system log with
    // what was expected.
    platform::logFormat(platform::LogLevel::Error, "Expected a {} reply", expected);
    return platform::makeError(kQXDataModelErrorDomain, kQXDataModelErrorUnexpectedReply,
                               {{platform::kLocalizedDescriptionKey, "Unexpected reply: expected " + std::string(expected)}});
}

Promise<std::shared_ptr<const SeriesDataModel>> QXCatalog::loadSeries(const ItemPtr& item) {
    using Result = std::shared_ptr<const SeriesDataModel>;
    if (contentKeyOf(item).empty()) return Promise<Result>::rejected(missingItemError());
    // A season item is resolved to its series. The season is loaded first, from the cache or a
    // Bundle request, and its series item then goes through this method again and so takes the
    // cached path below.
    if (item->dataType() && *item->dataType() == "season") {
        std::weak_ptr<NQVDataLayer> weakSelf = weak_from_this();
        // The weak reference lets a catalogue released meanwhile end the chain with the cancelled
        // error instead of starting the second load.
        return loadSeason(item).then([weakSelf](const std::shared_ptr<const SeasonDataModel>& season) -> Outcome<Result> {
            auto self = std::static_pointer_cast<QXCatalog>(weakSelf.lock());
            if (!self) return nqvErrorCanceled();
            if (!season || !season->series()) return unexpectedReplyError("season with its series");
            return self->loadSeries(season->series());
        });
    }
    std::weak_ptr<NQVDataLayer> weakSelf = weak_from_this();
    return cachedModel<SeriesDataModel>(*this, item, [weakSelf, item](QXCatalog& self) {
        // On a cache miss, the series is built from the category reply for the item's content key.
        return self.loadCategory(item->identifier()).then([weakSelf, item](const QXResponseObjectPtr& reply) -> Outcome<Result> {
            auto browse = recordAs<QXProductBrowseResponse>(reply);
            if (!browse) return unexpectedReplyError("product browse");
            auto catalog = weakSelf.lock();
            auto products = browse->productResponses.get();
            // Each season in the category reply is cached under its own content key. A later
            // loadSeason for any of them then answers from the cache without a Bundle request.
            // When the catalogue is already gone, this step is skipped but the series is still
            // built.
            if (catalog && products && products->bundleResponse) {
                for (const auto& entry : *products->bundleResponse) {
                    auto bundle = entry.get();
                    if (!bundle) continue;
                    auto season = SeasonDataModel::initWithQXBundleResponse(*bundle, nullptr);
                    auto seasonItem = itemIdentifier(*bundle);
                    if (season && seasonItem && seasonItem->identifier()) {
                        // addToCache stores on the global high-priority queue and replaces any
                        // season already cached under that key.
                        catalog->addToCache(*seasonItem->identifier(), std::shared_ptr<const SeasonDataModel>(season));
                    }
                }
            }
            return modelOrError(SeriesDataModel::initWithIdentifier(item, *browse), "series");
        });
    });
}

Promise<std::shared_ptr<const SeasonDataModel>> QXCatalog::loadSeason(const ItemPtr& item) {
    return cachedModel<SeasonDataModel>(*this, item, [item](QXCatalog& self) {
        // seasonFromBundleReply alone decides whether the Bundle reply yields a season; any
        // rejection it returns is not cached.
        return self.loadBundle(item->identifier()).then(seasonFromBundleReply);
    });
}

Promise<std::shared_ptr<const MovieDataModel>> QXCatalog::loadMovie(const ItemPtr& item,
                                                                    const DeviceSessionPtr& deviceSession) {
    // Movies are cached by key only. The device session of the load that misses shapes the cached
    // model, and later callers with another session get that same model.
    return cachedModel<MovieDataModel>(*this, item, [item, deviceSession](QXCatalog& self) {
        return featureInfoModel<MovieDataModel>(self, item, deviceSession, "movie");
    });
}

Promise<std::shared_ptr<const CollectionDataModel>> QXCatalog::loadCollection(const ItemPtr& item,
                                                                              const DeviceSessionPtr& deviceSession) {
    using Result = std::shared_ptr<const CollectionDataModel>;
    return cachedModel<CollectionDataModel>(*this, item, [item, deviceSession](QXCatalog& self) {
        // A collection item that carries a URL loads its package from that URL; otherwise the
        // package is loaded by identifier.
        auto reply = item->url() ? self.loadPackageFromURL(item->url()) : self.loadPackage(item->identifier());
        return reply.then([deviceSession](const QXResponseObjectPtr& reply) -> Outcome<Result> {
            auto package = recordAs<QXAdminPackageElementResponse>(reply);
            if (!package) return unexpectedReplyError("package");
            return modelOrError(CollectionDataModel::initWithQXAdminPackageElementResponse(*package, deviceSession.get()),
                                "collection");
        });
    });
}

Promise<std::shared_ptr<const EpisodeDataModel>> QXCatalog::loadEpisode(const ItemPtr& item,
                                                                        const DeviceSessionPtr& deviceSession) {
    // Episodes and extras are not cached, so each call fetches the feature info again.
    return featureInfoModel<EpisodeDataModel>(*this, item, deviceSession, "episode");
}

Promise<std::shared_ptr<const ExtraDataModel>> QXCatalog::loadExtra(const ItemPtr& item,
                                                                    const DeviceSessionPtr& deviceSession) {
    return featureInfoModel<ExtraDataModel>(*this, item, deviceSession, "extra");
}

Promise<std::shared_ptr<const FeatureDataModel>> QXCatalog::loadFeature(const ItemPtr& item,
                                                                        const DeviceSessionPtr& deviceSession) {
    using Result = std::shared_ptr<const FeatureDataModel>;
    // The feature model is also uncached and, unlike the movie, episode and extra builders, is
    // built without the item's images.
    if (contentKeyOf(item).empty()) return Promise<Result>::rejected(missingItemError());
    return loadFeature(item->identifier()).then([deviceSession](const QXResponseObjectPtr& reply) -> Outcome<Result> {
        auto feature = recordAs<QXFeatureInfoResponse>(reply);
        if (!feature) return unexpectedReplyError("feature info");
        return modelOrError(FeatureDataModel::dataModelWithQXFeatureInfoResponse(*feature, deviceSession.get()), "feature");
    });
}

Promise<std::shared_ptr<const SearchResultsDataModel>> QXCatalog::loadSearchResultsForTerm(
    const std::optional<std::string>& term, const DeviceSessionPtr& deviceSession) {
    using Result = std::shared_ptr<const SearchResultsDataModel>;
    // The term may be absent; it is passed on as is.
    return loadSearchQueryForTerm(term).then([deviceSession](const QXResponseObjectPtr& reply) -> Outcome<Result> {
        auto search = recordAs<QXSearchQueryResponse>(reply);
        if (!search) return unexpectedReplyError("search");
        return modelOrError(SearchResultsDataModel::initWithQXSearchQueryResponse(*search, deviceSession.get()),
                            "search results");
    });
}

Promise<std::shared_ptr<const NavigationMenuDataModel>> QXCatalog::loadSubMenu(
    const ItemPtr& item, const std::shared_ptr<const UserDataModel>& user) {
    using Result = std::shared_ptr<const NavigationMenuDataModel>;
    // Comparing with an optional also rejects an item that has no data type at all.
    if (!item || item->dataType() != std::optional<std::string>("navigationMenuResponse")) {
        // A caller's mistake; the screen still gets a settled promise.
        platform::logMessage(platform::LogLevel::Error,
                             "can only load navigation menu responses (typically submenu viewtypes)");
        return Promise<Result>::rejected(
            platform::makeError(kQXCatalogErrorDomain, kQXCatalogErrorMissingArgument,
                                {{platform::kLocalizedDescriptionKey,
                                  "can only load navigation menu responses (typically submenu viewtypes)"}}));
    }
    // Only whether a user exists reaches the menu model, not which user it is.
    const bool loggedIn = user != nullptr;
    return loadMenuFromURL(item->url()).then([loggedIn](const std::shared_ptr<QXNavigationMenu>& menu) -> Outcome<Result> {
        // A null menu from the URL load rejects as an unexpected reply.
        if (!menu) return unexpectedReplyError("navigation menu");
        return modelOrError(NavigationMenuDataModel::initWithQXNavigationMenu(*menu, loggedIn), "navigation menu");
    });
}

Promise<std::shared_ptr<const SeriesListDataModel>> QXCatalog::loadSeriesList(const ItemPtr& item) {
    using Result = std::shared_ptr<const SeriesListDataModel>;
    // Only WEVNavigationMenuItem items load. Any other item, including null, rejects with code 0
    // in the series-list domain.
    if (!std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item)) {
        platform::logMessage(platform::LogLevel::Error, "TODO Implement");
        return Promise<Result>::rejected(platform::makeError(kQXSeriesListNotAMenuItemErrorDomain, 0));
    }
    // The category browse is read from the item's URL, and the series list is built with the item
    // as its identifier.
    return loadCategoryBrowseFromURL(item->url()).then([item](const QXResponseObjectPtr& reply) -> Outcome<Result> {
        auto browse = recordAs<QXCategoryBrowseResponse>(reply);
        if (!browse) return unexpectedReplyError("category browse");
        return modelOrError(SeriesListDataModel::initWithinitWithIdentifier(item, *browse), "series list");
    });
}

}  // namespace nqv
