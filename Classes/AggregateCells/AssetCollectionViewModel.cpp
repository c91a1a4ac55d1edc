/*
 * Loads the contents of a list screen and shapes them into sections. assetCollectionWithIdentifier
 * picks a loader by the item's data type or season flag, creates an empty model carrying the
 * item's identity, and chains a grouping step onto the loader's promise. Each loader asks the
 * application context or its catalog for records, turns them into entries with
 * AssetCollectionItemViewModel, and writes sections into the model, which it then resolves with;
 * landing pages also write titles. The grouping step then leaves the sections as served, merges
 * them into one, or regroups them by collation letter.
 */
#include "Classes/AggregateCells/AssetCollectionViewModel.hpp"

#include <algorithm>

#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/LandingSectionDataModel.hpp"
#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/DataModels/ProductBrowseDataModel.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/DataModels/SeriesListDataModel.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/IndexedCollation.hpp"

namespace nqv {

namespace {

using platform::DispatchQueue;
using Model = AssetCollectionViewModelPtr;
using ItemPtr = std::shared_ptr<const ItemIdentifier>;
using Section = AssetCollectionViewModel::Section;

// Models that yield no entry are skipped, so a section can be shorter than its source list; source
// order is kept.
template <typename Models>
Section entriesOf(const Models& models) {
    Section section;
    for (const auto& model : models) {
        if (auto entry = AssetCollectionItemViewModel::initWithItemDataModel(model)) section.push_back(std::move(entry));
    }
    return section;
}

bool isOfDataType(const ItemIdentifier& item, std::initializer_list<const char*> types) {
    // An item without a data type matches nothing; each listed type is compared by exact string
    // equality.
    if (!item.dataType()) return false;
    return std::any_of(types.begin(), types.end(), [&](const char* type) { return *item.dataType() == type; });
}

Promise<Model> loadLanding(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    return context->loadLandingDataModel(item).then(
        [model](const std::shared_ptr<const LandingDataModel>& landing) {
            AssetCollectionViewModel::Sections sections;
            std::vector<std::string> titles;
            if (landing && landing->sections()) {
                for (const auto& section : *landing->sections()) {
                    if (!section) continue;
                    // A section without assets still adds an empty section, and an unnamed one
                    // adds "" as its title, so sections and titles stay paired by index. Null
                    // sections are skipped in both lists.
                    sections.push_back(section->assets() ? entriesOf(*section->assets()) : Section{});
                    titles.push_back(section->name().value_or(""));
                }
            }
            model->setSections(std::move(sections));
            model->setTitles(std::move(titles));
            return model;
        },
        DispatchQueue::global());
}

Promise<Model> loadProductBrowse(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    return context->loadProductBrowseDataModel(item).then(
        [model](const std::shared_ptr<const ProductBrowseDataModel>& page) {
            AssetCollectionViewModel::Sections sections;
            // Features, promos and bundles become up to three untitled sections in that order; a
            // missing list adds no section, so a given kind has no fixed position.
            if (page && page->features()) sections.push_back(entriesOf(*page->features()));
            if (page && page->promos()) sections.push_back(entriesOf(*page->promos()));
            if (page && page->bundles()) sections.push_back(entriesOf(*page->bundles()));
            model->setSections(std::move(sections));
            return model;
        },
        DispatchQueue::global());
}

Promise<Model> loadNavigationMenu(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    // Only menu items can be expanded here; the cast fails for any other item class.
    auto entry = std::dynamic_pointer_cast<const WEVNavigationMenuItem>(item);
    if (!entry) {
        // Reported and answered with an error rather than thrown: the caller's screen stays empty.
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("[item isKindOfClass:[WEVNavigationMenuItem class]]"));
        return Promise<Model>::rejected(platform::makeError("NQV", 0));
    }
    // The catalog is fetched before the chain, so later steps do not need the context.
    auto catalog = context->catalog();
    return context->loadUser()
        .then([catalog, entry](const QXSessionPtr& session) {
            // Without a session, the submenu is requested with no user.
            return catalog->loadSubMenu(entry, session ? session->currentUser() : nullptr);
        })
        .then([model](const std::shared_ptr<const NavigationMenuDataModel>& menu) {
            Section section;
            if (menu && menu->menuItems()) {
                for (const auto& menuItem : *menu->menuItems()) {
                    if (!menuItem) continue;
                    // Menu rows carry only the menu item's identity and title, with no content
                    // model behind them.
                    auto row = std::make_shared<AssetCollectionItemViewModel>(*menuItem);
                    row->setTitle(menuItem->title());
                    section.push_back(std::move(row));
                }
            }
            // There is always exactly one section, which is empty when the menu has no items.
            model->setSections({std::move(section)});
            return model;
        });
}

Promise<Model> loadSeason(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    auto catalog = context->catalog();
    // The device session has to resolve before the season and its episodes are requested.
    return context->deviceSession().then([model, item, catalog](const QXDeviceSessionPtr& deviceSession) {
        return catalog->loadSeason(item).then([model, catalog, deviceSession](const std::shared_ptr<const SeasonDataModel>& season) {
            // Every episode is asked for at once; the join keeps the season's order.
            std::vector<Promise<std::shared_ptr<const EpisodeDataModel>>> loads;
            if (season && season->episodes()) {
                for (const auto& episode : *season->episodes()) loads.push_back(catalog->loadEpisode(episode, deviceSession));
            }
            return join(loads).then([model](const std::vector<std::shared_ptr<const EpisodeDataModel>>& episodes) {
                Section section;
                for (const auto& episode : episodes) {
                    // Episodes that come back null are dropped by initWithEpisode.
                    if (auto entry = AssetCollectionItemViewModel::initWithEpisode(episode)) section.push_back(std::move(entry));
                }
                model->setSections({std::move(section)});
                return model;
            });
        });
    });
}

Promise<Model> loadPackage(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    auto catalog = context->catalog();
    return context->deviceSession().then([model, item, catalog](const QXDeviceSessionPtr& deviceSession) {
        return catalog->loadCollection(item, deviceSession).then([model](const std::shared_ptr<const CollectionDataModel>& collection) {
            // A null collection, or one without assets, gives a single empty section.
            model->setSections({collection && collection->assets() ? entriesOf(*collection->assets()) : Section{}});
            return model;
        });
    });
}

Promise<Model> loadPackages(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    auto catalog = context->catalog();
    // Packages are fetched by the item's URL, not by its identity; the caller has already checked
    // that the item is not null.
    auto url = item->url();
    return context->deviceSession().then([model, url, catalog](const QXDeviceSessionPtr& deviceSession) {
        return catalog->loadPackagesFromURL(url).then([model, catalog, deviceSession](const QXResponseObjectPtr& reply) {
            Section section;
            // A reply of another type, or one without a package list, leaves a single empty
            // section.
            auto list = std::dynamic_pointer_cast<QXAdminPackageResponse>(reply);
            if (list && list->packages) {
                for (const auto& reference : *list->packages) {
                    auto package = reference.get();
                    if (!package) continue;
                    // Null package elements, and elements that cannot be converted into a
                    // collection model, are skipped.
                    auto collection = CollectionDataModel::initWithQXAdminPackageElementResponse(*package, deviceSession.get());
                    if (!collection) continue;
                    // Opening the package later is served from here without a request.
                    if (collection->item() && collection->item()->identifier()) {
                        catalog->addToCache(*collection->item()->identifier(), collection);
                    }
                    if (auto entry = AssetCollectionItemViewModel::initWithCollection(collection)) section.push_back(std::move(entry));
                }
            }
            model->setSections({std::move(section)});
            return model;
        });
    });
}

Promise<Model> loadCategoryBrowse(Model model, const ItemPtr& item, const std::shared_ptr<ApplicationContext>& context) {
    // Each series becomes one entry in a single section; the conversion runs on the global queue,
    // as for landing and product-browse pages.
    return context->catalog()->loadSeriesList(item).then(
        [model](const std::shared_ptr<const SeriesListDataModel>& list) {
            Section section;
            if (list && list->series()) {
                for (const auto& series : *list->series()) {
                    if (auto entry = AssetCollectionItemViewModel::initWithSeries(series)) section.push_back(std::move(entry));
                }
            }
            model->setSections({std::move(section)});
            return model;
        },
        DispatchQueue::global());
}

Promise<Model> loadContinueWatching(Model model, const std::shared_ptr<ApplicationContext>& context) {
    auto catalog = context->catalog();
    // The context is held weakly while the device session is awaited; if it is gone by then, the
    // load is rejected with an error instead of continuing.
    auto weakContext = std::weak_ptr<ApplicationContext>(context);
    return context->deviceSession().then([model, catalog, weakContext](const QXDeviceSessionPtr& deviceSession) {
        auto context = weakContext.lock();
        if (!context) return Promise<Model>::rejected(platform::makeError("NQV", 0));
        return context->loadUser()
            .then([](const QXSessionPtr& session) -> Promise<QXResponseObjectPtr> {
                // Nobody signed in: nothing to resume and nothing to ask the offerings service for.
                if (!session) return Promise<QXResponseObjectPtr>::fulfilled(nullptr);
                return session->loadContinueWatching();
            })
            .then([model, catalog, deviceSession](const QXResponseObjectPtr& reply) -> Promise<Model> {
                // Collects the offering keys of started items, skipping null items and absent or
                // empty keys.
                std::vector<std::string> cutIds;
                if (auto started = std::dynamic_pointer_cast<QXTrayInfoResponse>(reply); started && started->trayItems) {
                    for (const auto& reference : *started->trayItems) {
                        auto item = reference.get();
                        if (item && item->offeringTkey && !item->offeringTkey->empty()) cutIds.push_back(*item->offeringTkey);
                    }
                }
                // With no keys, the offerings service is not called and the model resolves with
                // one empty section.
                if (cutIds.empty()) {
                    model->setSections({Section{}});
                    return Promise<Model>::fulfilled(model);
                }
                return catalog->loadOfferings(cutIds).then([model, deviceSession](const QXResponseObjectPtr& offerings) {
                    Section section;
                    auto tray = std::dynamic_pointer_cast<QXTrayInfoResponse>(offerings);
                    if (tray && tray->trayItems) {
                        for (const auto& reference : *tray->trayItems) {
                            auto item = reference.get();
                            auto asset = item ? item->assetResponse.get() : nullptr;
                            if (!asset) continue;
                            // Entries are built with no image list; records that cannot become an
                            // entry are skipped.
                            auto entry = AssetCollectionItemViewModel::initWithAsset(*asset, nullptr, deviceSession.get());
                            if (!entry) continue;
                            // The percentage is divided by 100, so 45 becomes 0.45; a missing
                            // value gives 0 rather than an absent progress.
                            entry->setProgress(item->percentComplete ? item->percentComplete->doubleValue() / 100.0 : 0.0);
                            section.push_back(std::move(entry));
                        }
                    }
                    model->setSections({std::move(section)});
                    return model;
                });
            });
    });
}

}  // namespace

std::optional<Promise<Model>> AssetCollectionViewModel::assetCollectionWithIdentifier(
    const std::shared_ptr<const ItemIdentifier>& item, const std::shared_ptr<ApplicationContext>& context, long grouping) {
    // Returns no promise, rather than a rejected one, when loading cannot start: on missing input,
    // on a grouping outside Flat to Alphabetical, or on an unknown data type.
    if (!item || !context) {
        platform::logMessage(platform::LogLevel::Error, "Missing Application Context");
        return std::nullopt;
    }
    if (grouping < Flat || grouping > Alphabetical) return std::nullopt;
    // Every loader fills and resolves with this same object, which already carries the item's
    // identity.
    auto model = std::make_shared<AssetCollectionViewModel>(*item);
    std::optional<Promise<Model>> loaded;
    // The tests run in this order and the first match wins, so the data-type checks above the
    // season test take precedence over an item's season flag.
    if (isOfDataType(*item, {"landingResponse"})) {
        loaded = loadLanding(model, item, context);
    } else if (isOfDataType(*item, {"continueWatching"})) {
        loaded = loadContinueWatching(model, context);
    } else if (isOfDataType(*item, {"productBrowseResponse"})) {
        loaded = loadProductBrowse(model, item, context);
    } else if (isOfDataType(*item, {"navigationMenuResponse"})) {
        loaded = loadNavigationMenu(model, item, context);
    } else if (item->isSeason()) {
        loaded = loadSeason(model, item, context);
    } else if (isOfDataType(*item, {"packageResponse", "package"})) {
        loaded = loadPackage(model, item, context);
    } else if (isOfDataType(*item, {"adminPackageResponse"})) {
        loaded = loadPackages(model, item, context);
    } else if (isOfDataType(*item, {"categoryBrowseResponse"})) {
        loaded = loadCategoryBrowse(model, item, context);
    } else {
        // A non-season item without a data type ends here and is logged as "(null)".
        platform::logFormat(platform::LogLevel::Error, "Unknown data type {}", item->dataType().value_or("(null)"));
        return std::nullopt;
    }
    // Every branch that reaches this line has set loaded.
    return groupItemsOnPromise(*loaded, grouping);
}

std::optional<Promise<Model>> AssetCollectionViewModel::groupItemsOnPromise(const Promise<Model>& promise, long grouping) {
    switch (grouping) {
        case AsServed:
            // The sections and any titles stay as the loader wrote them.
            return promise;
        case Flat:
            return promise.then([](const Model& model) {
                model->flatten();
                return model;
            });
        case Alphabetical:
            return promise.then([](const Model& model) {
                model->groupAlphabetically();
                return model;
            });
        default:
            // Any other grouping value gives no promise.
            return std::nullopt;
    }
}

void AssetCollectionViewModel::flatten() {
    // One section or none stays as the loader made it, title included.
    if (sections_.size() <= 1) return;
    Section all;
    // Concatenates in section order, keeping each section's entry order.
    for (auto& section : sections_) all.insert(all.end(), section.begin(), section.end());
    sections_ = {std::move(all)};
    // Titles belonged to the merged sections, so they are cleared.
    titles_.reset();
}

void AssetCollectionViewModel::groupAlphabetically() {
    Section all;
    for (auto& section : sections_) {
        for (auto& entry : section) {
            // Null entries are dropped here because the keying below dereferences every entry.
            if (entry) all.push_back(entry);
        }
    }
    // Each comparison title is worked out once (the entry keeps it); the order is plain bytes.
    std::vector<std::pair<std::string, AssetCollectionItemViewModelPtr>> keyed;
    keyed.reserve(all.size());
    // An entry without a title gets the empty key, so it sorts first.
    for (auto& entry : all) keyed.emplace_back(entry->titleForComparison().value_or(""), entry);
    // The sort is stable, so entries with equal keys keep their merged order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const auto& collation = platform::ui::IndexedCollation::current();
    // There is one section per collation title, empty ones included, so sections and titles line
    // up by index.
    Sections grouped(collation.sectionTitles().size());
    // The collation picks each entry's section from its key; entries arrive sorted, so each
    // section is in key order too.
    for (auto& [key, entry] : keyed) grouped[static_cast<std::size_t>(collation.sectionForString(key))].push_back(entry);
    sections_ = std::move(grouped);
    // The titles are replaced with the collation's section titles.
    titles_ = collation.sectionTitles();
}

}  // namespace nqv
