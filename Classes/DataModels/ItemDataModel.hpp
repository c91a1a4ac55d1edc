#pragma once
// The root of the content models: every model holds the item identifier of what it describes.
// Also the two factories that choose the model class for a reply record.
//
// Models are built in one step by static factories (construct empty, then run the build steps,
// virtual ones included, before the object is handed out), never changed afterwards, and shared as
// std::shared_ptr<const T>; any thread may read them. The factories give null for a record they
// cannot build and write a fixed diagnostic; they never throw on reply data. Equality, hash, copy
// and archiving come from the model mechanism.

#include <memory>

#include "Classes/DataModels/ImageList.hpp"
#include "Classes/DataModels/ItemIdentifier.hpp"
#include "Classes/DataModels/ModelSerialization.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

class QXAssetResponse;
class QXDeviceSession;

class ItemDataModel : public ModelObject {
    NQV_MODEL_CLASS(ItemDataModel, ModelObject)
public:
    static std::shared_ptr<const ItemDataModel> initWithItemIdentifier(std::shared_ptr<const ItemIdentifier> item);

    // The model that fits an asset record's kind (its identifier's data type): a movie or an
    // episode from a feature record, an extra from a promotion record, a season from a bundle
    // record; null with "Unknown asset type" for any other kind and with "Unexpected child class"
    // when the record is not of the class the kind needs. The session (may be null) chooses the
    // videos; the extra images (may be null) are joined after the record's own.
    static std::shared_ptr<const ItemDataModel> dataModelWithQXAssetResponse(const QXAssetResponse& record,
                                                                             const std::shared_ptr<const ImageList>& extraImages,
                                                                             const QXDeviceSession* deviceSession);
    // The model of any record: an asset record by the asset factory, a package as a collection, a
    // bundle category as a series, a category browse by its first category ("Expected only 1
    // category" unless it has exactly one); null with "Unknown response type" otherwise.
    static std::shared_ptr<const ItemDataModel> dataModelWithResponse(const QXResponseObject* record,
                                                                      const std::shared_ptr<const ImageList>& extraImages,
                                                                      const QXDeviceSession* deviceSession);

    const std::shared_ptr<const ItemIdentifier>& item() const { return item_; }

protected:
    ItemDataModel() = default;
    ItemDataModel(const ItemDataModel&) = default;

    void setItem(std::shared_ptr<const ItemIdentifier> item) { item_ = std::move(item); }

private:
    std::shared_ptr<const ItemIdentifier> item_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("item", item_))
};

using ItemDataModelPtr = std::shared_ptr<const ItemDataModel>;

}  // namespace nqv
