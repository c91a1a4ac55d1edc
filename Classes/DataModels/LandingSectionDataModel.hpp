#pragma once
// One section of a landing page: its display name and the item models of its contents in reply
// order (contents that give no model are left out with a diagnostic). Immutable once built and
// shared as std::shared_ptr<const LandingSectionDataModel>; any thread may read it. Equality,
// hash, copy and archiving come from the model mechanism.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/ModelSerialization.hpp"

namespace nqv {

class QXSectionContentResponse;
class QXSectionResponse;

class LandingSectionDataModel : public ModelObject {
    NQV_MODEL_CLASS(LandingSectionDataModel, ModelObject)
public:
    using Assets = std::vector<std::shared_ptr<const ItemDataModel>>;

    static std::shared_ptr<const LandingSectionDataModel> initWithQXSectionResponse(const QXSectionResponse& section,
                                                                                    const QXDeviceSession* deviceSession);
    // The item model of one content slot, by the class of its editorial record: an editorial asset
    // (movie, episode, extra or season, with the slot's images), an editorial category (a series),
    // a package (a collection); null with "Unknown asset type", "Unexpected child class" or
    // "Unknown response type" otherwise.
    static std::shared_ptr<const ItemDataModel> assetFromSectionResponses(const QXSectionContentResponse& content,
                                                                          const QXDeviceSession* deviceSession);

    const std::optional<std::string>& name() const { return name_; }
    // Absent when the section has no content list.
    const std::optional<Assets>& assets() const { return assets_; }

protected:
    LandingSectionDataModel() = default;
    LandingSectionDataModel(const LandingSectionDataModel&) = default;

private:
    std::optional<std::string> name_;
    std::optional<Assets> assets_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("name", name_), NQV_MODEL_FIELD("assets", assets_))
};

using LandingSectionDataModelPtr = std::shared_ptr<const LandingSectionDataModel>;

}  // namespace nqv
