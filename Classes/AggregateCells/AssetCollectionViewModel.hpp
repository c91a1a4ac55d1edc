#pragma once
// The list model of any browsable item: sections of entries, each section optionally titled. Got
// only through assetCollectionWithIdentifier, which picks a loader by the item's data type and
// then groups what the loader made: 0 one flat section, 1 the sections as served, 2 one section
// per title of the platform's indexed collation (A to Z, then "#").
//
// A new model per request, a copy of the requested item's identity (so it compares equal to the
// item). Landing, product-browse and category-browse pages are turned into entries on the global
// default-priority queue; every other loader and the grouping run on the caller's queue. Consumers
// read `sections` and `titles` only once the promise has delivered the model.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AggregateCells/AssetCollectionItemViewModel.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/NQVPromise/Promise.hpp"

namespace nqv {

class ApplicationContext;

class AssetCollectionViewModel : public ItemIdentifier {
public:
    using Section = std::vector<AssetCollectionItemViewModelPtr>;
    using Sections = std::vector<Section>;
    using Pointer = std::shared_ptr<AssetCollectionViewModel>;

    enum Grouping : long { Flat = 0, AsServed = 1, Alphabetical = 2 };

    explicit AssetCollectionViewModel(const ItemIdentifier& identity) { takeIdentityOf(identity); }

    // The filled list model of the item; nothing for a data type no loader serves ("Unknown data
    // type %@" logged) or a grouping other than 0, 1 or 2. A failed step rejects with its error.
    static std::optional<Promise<Pointer>> assetCollectionWithIdentifier(const std::shared_ptr<const ItemIdentifier>& item,
                                                                         const std::shared_ptr<ApplicationContext>& context,
                                                                         long grouping);
    // The grouping step on a loader's promise: the same promise for 1, a derived one for 0 and 2.
    static std::optional<Promise<Pointer>> groupItemsOnPromise(const Promise<Pointer>& promise, long grouping);

    // The groupings themselves, on a filled model.
    void flatten();
    // Regroups by the first character of each entry's comparison title: digits and anything the
    // collation does not list (punctuation, an empty title) go under "#", so nothing is dropped.
    void groupAlphabetically();

    const Sections& sections() const { return sections_; }
    void setSections(Sections sections) { sections_ = std::move(sections); }
    const std::optional<std::vector<std::string>>& titles() const { return titles_; }
    void setTitles(std::optional<std::vector<std::string>> titles) { titles_ = std::move(titles); }

private:
    Sections sections_;
    std::optional<std::vector<std::string>> titles_;
};

using AssetCollectionViewModelPtr = AssetCollectionViewModel::Pointer;

}  // namespace nqv
