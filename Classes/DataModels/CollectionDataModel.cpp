/*
 * Builds an immutable collection model from an admin package record, turning each readable asset
 * reference into an item model through ItemDataModel's asset factory.
 */
#include "Classes/DataModels/CollectionDataModel.hpp"

#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(CollectionDataModel)

std::shared_ptr<const CollectionDataModel> CollectionDataModel::initWithQXAdminPackageElementResponse(
    const QXAdminPackageElementResponse& package, const QXDeviceSession* deviceSession) {
    auto model = ModelAccess::make<CollectionDataModel>();
    model->setItem(ItemIdentifier::itemIdentifierWithDataType("package", package.TKey));
    if (package.assets) {
        Assets assets;
        for (const auto& reference : *package.assets) {
            auto record = reference.get();
            // A reference with no record behind it is skipped, not added as null.
            if (!record) continue;
            // Assets the factory returns null for are dropped, so the list can be shorter than the
            // record's.
            if (auto asset = ItemDataModel::dataModelWithQXAssetResponse(*record, nullptr, deviceSession)) {
                assets.push_back(std::move(asset));
            }
        }
        // Set only when the package has an asset list, so "no list" stays distinct from an empty
        // one.
        model->assets_ = std::move(assets);
    }
    model->images_ = ImageList::initWithImageResponses(package.imageResponses);
    model->name_ = package.title;
    model->summary_ = package.shortSummary;
    return model;
}

}  // namespace nqv
