#pragma once
// A collection (an editorial package): its item ("package", key), the models of its assets in
// record order (assets that the asset factory cannot build are left out), its images, name and
// summary. Immutable once built; see ItemDataModel.hpp.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/DataModels/ItemDataModel.hpp"

namespace nqv {

class QXAdminPackageElementResponse;

class CollectionDataModel : public ItemDataModel {
    NQV_MODEL_CLASS(CollectionDataModel, ItemDataModel)
public:
    using Assets = std::vector<std::shared_ptr<const ItemDataModel>>;

    static std::shared_ptr<const CollectionDataModel> initWithQXAdminPackageElementResponse(
        const QXAdminPackageElementResponse& package, const QXDeviceSession* deviceSession);

    // Absent when the package has no asset list.
    const std::optional<Assets>& assets() const { return assets_; }
    const std::shared_ptr<const ImageList>& images() const { return images_; }
    const std::optional<std::string>& name() const { return name_; }
    // The package's short summary.
    const std::optional<std::string>& summary() const { return summary_; }

protected:
    CollectionDataModel() = default;
    CollectionDataModel(const CollectionDataModel&) = default;

private:
    std::optional<Assets> assets_;
    std::shared_ptr<const ImageList> images_;
    std::optional<std::string> name_;
    std::optional<std::string> summary_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("assets", assets_), NQV_MODEL_FIELD("images", images_),
                     NQV_MODEL_FIELD("name", name_), NQV_MODEL_FIELD("summary", summary_))
};

using CollectionDataModelPtr = std::shared_ptr<const CollectionDataModel>;

}  // namespace nqv
