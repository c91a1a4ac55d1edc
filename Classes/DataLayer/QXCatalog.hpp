#pragma once
// The catalogue client: every read of the service's catalogue (landing pages, category and
// series browses, season bundles, features, packages, offerings, search, navigation menus, the
// free-preview video) and the business-intelligence post. Each operation makes exactly one HTTP
// request on the data layer's networking object and returns its promise at once; nothing is
// retried or cached here. Typed replies are parsed on the global default-priority queue; the
// menu record is read on the queue of the caller. Cancelling a returned promise cancels its
// request. The content-model loads (QXCatalog+DataModels.cpp) build models from these replies
// and keep series, seasons, movies and collections in the data layer's cache.
//
// URLs carried by items and menus come from replies: only http, https and "mock:" URLs are
// fetched; any other rejects with kQXCatalogErrorDomain / kQXCatalogErrorUnsupportedURL. A missing
// content key, search text or URL rejects with kQXCatalogErrorMissingArgument.
//
// Any thread; no mutable state of its own. One instance per process, owned by the application
// context.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/DataLayer/NQVDataLayer.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"
#include "Platform/Foundation/URL.hpp"

namespace nqv {

class CollectionDataModel;
class EpisodeDataModel;
class ExtraDataModel;
class FeatureDataModel;
class ItemIdentifier;
class MovieDataModel;
class NavigationMenuDataModel;
class QXDeviceSession;
class QXNavigationMenu;
class SearchResultsDataModel;
class SeasonDataModel;
class SeriesDataModel;
class SeriesListDataModel;
class UserDataModel;

inline constexpr const char* kQXCatalogErrorDomain = "com.nqv.datalayer";
inline constexpr std::int64_t kQXCatalogErrorMissingArgument = 1;
inline constexpr std::int64_t kQXCatalogErrorUnsupportedURL = 2;
// The season reply that holds no season (1), a reply of another kind than the load expects (2).
inline constexpr const char* kQXDataModelErrorDomain = "com.nqv.datalayer.datamodel";
inline constexpr std::int64_t kQXDataModelErrorNoResult = 1;
inline constexpr std::int64_t kQXDataModelErrorUnexpectedReply = 2;
// A series list asked for an item that is not a menu item: domain "TODO", code 0, as callers expect.
inline constexpr const char* kQXSeriesListNotAMenuItemErrorDomain = "TODO";

// Logs and makes the error of a reply that is not the `expected` kind (kQXDataModelErrorUnexpectedReply).
platform::ErrorPtr unexpectedReplyError(std::string_view expected);

class QXCatalog : public NQVDataLayer {
public:
    using Record = QXResponseObjectPtr;
    using ItemPtr = std::shared_ptr<const ItemIdentifier>;
    using DeviceSessionPtr = std::shared_ptr<QXDeviceSession>;

    QXCatalog() = default;

    // ---- typed calls on a named service (reply record classes in the comments) ---------------
    // FreeVideoService: QXVideoPlaybackInfoResponse. Fills NETWORK_CODE afresh at each call.
    Promise<Record> loadAdaptiveVideo(const std::optional<std::string>& previewKey);
    // Bundle: QXProductBrowseResponse holding one season bundle.
    Promise<Record> loadBundle(const std::optional<std::string>& contentKey);
    // ProductBrowse-Category: QXProductBrowseResponse with the series' bundles.
    Promise<Record> loadCategory(const std::optional<std::string>& contentKey);
    // ProductInfoService-Feature: QXFeatureInfoResponse.
    Promise<Record> loadFeature(const std::optional<std::string>& contentKey);
    // PackageService-Package: QXAdminPackageElementResponse.
    Promise<Record> loadPackage(const std::optional<std::string>& contentKey);
    // Search: QXSearchQueryResponse; the text is sent as given.
    Promise<Record> loadSearchQueryForTerm(const std::optional<std::string>& term);
    // Offerings (POST, JSON body): QXTrayInfoResponse. "offeringIds" is the keys joined with ":"
    // in list order, then upper-cased.
    Promise<Record> loadOfferings(const std::vector<std::string>& offeringKeys);

    // ---- typed calls on an item's URL: a GET of the URL, no parameters ------------------------
    Promise<Record> loadLandingResponseFromURL(const std::optional<platform::URL>& url);
    Promise<Record> loadProductBrowseResponseFromURL(const std::optional<platform::URL>& url);
    Promise<Record> loadCategoryBrowseFromURL(const std::optional<platform::URL>& url);
    Promise<Record> loadPackagesFromURL(const std::optional<platform::URL>& url);
    Promise<Record> loadPackageFromURL(const std::optional<platform::URL>& url);

    // ---- off the typed road -------------------------------------------------------------------
    // The menu record of "navigationMenuResponse"."navigationMenu", read on the caller's queue;
    // a reply without them gives an empty record. No error conversion.
    Promise<std::shared_ptr<QXNavigationMenu>> loadMenuFromURL(const std::optional<platform::URL>& url);
    // Posts the finished XML body to BusinessLogic; the raw result.
    Promise<NQVNetworkingResponsePtr> logBusinessIntelligenceMetric(const std::string& body);

    // ---- content-model loads (QXCatalog+DataModels.cpp) ---------------------------------------
    // Cached under the series' content key; fills the cache with its seasons. An item of data
    // type "season" loads its season first and answers with that season's series.
    Promise<std::shared_ptr<const SeriesDataModel>> loadSeries(const ItemPtr& item);
    // Cached; a reply with no result rejects with kQXDataModelErrorDomain / 1, as does a reply
    // that does not hold exactly one season.
    Promise<std::shared_ptr<const SeasonDataModel>> loadSeason(const ItemPtr& item);
    Promise<std::shared_ptr<const MovieDataModel>> loadMovie(const ItemPtr& item, const DeviceSessionPtr& deviceSession);
    Promise<std::shared_ptr<const CollectionDataModel>> loadCollection(const ItemPtr& item,
                                                                       const DeviceSessionPtr& deviceSession);
    Promise<std::shared_ptr<const EpisodeDataModel>> loadEpisode(const ItemPtr& item, const DeviceSessionPtr& deviceSession);
    Promise<std::shared_ptr<const ExtraDataModel>> loadExtra(const ItemPtr& item, const DeviceSessionPtr& deviceSession);
    // The movie or episode model of the feature.
    Promise<std::shared_ptr<const FeatureDataModel>> loadFeature(const ItemPtr& item, const DeviceSessionPtr& deviceSession);
    Promise<std::shared_ptr<const SearchResultsDataModel>> loadSearchResultsForTerm(const std::optional<std::string>& term,
                                                                                    const DeviceSessionPtr& deviceSession);
    // Menu items only ("navigationMenuResponse"); logged in exactly when a viewer is given.
    Promise<std::shared_ptr<const NavigationMenuDataModel>> loadSubMenu(const ItemPtr& item,
                                                                        const std::shared_ptr<const UserDataModel>& user);
    // Navigation-menu items only; another item rejects with kQXSeriesListNotAMenuItemErrorDomain, code 0.
    Promise<std::shared_ptr<const SeriesListDataModel>> loadSeriesList(const ItemPtr& item);

    // The URL of an item or reply when it may be fetched (http, https, "mock:"), else the error.
    static platform::ErrorPtr checkFetchableURL(const std::optional<platform::URL>& url);

private:
    Promise<Record> getTypedService(const std::string& serviceName, const std::optional<std::string>& contentKey);
    Promise<Record> getTypedURL(const std::optional<platform::URL>& url);
};

using QXCatalogPtr = std::shared_ptr<QXCatalog>;

}  // namespace nqv
