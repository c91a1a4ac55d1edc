#pragma once
// A product-browse page: its features (movies and episodes), its promotions (extras) and its
// bundles (seasons), each in reply order. Immutable once built and shared as
// std::shared_ptr<const ProductBrowseDataModel>; any thread may read it. Equality, hash, copy and
// archiving come from the model mechanism.

#include <memory>
#include <optional>
#include <vector>

#include "Classes/DataModels/ExtraDataModel.hpp"
#include "Classes/DataModels/FeatureDataModel.hpp"
#include "Classes/DataModels/ModelSerialization.hpp"
#include "Classes/DataModels/SeasonDataModel.hpp"

namespace nqv {

class QXDeviceSession;
class QXProductBrowseResponse;

class ProductBrowseDataModel : public ModelObject {
    NQV_MODEL_CLASS(ProductBrowseDataModel, ModelObject)
public:
    using Features = std::vector<std::shared_ptr<const FeatureDataModel>>;
    using Promos = std::vector<std::shared_ptr<const ExtraDataModel>>;
    using Bundles = std::vector<std::shared_ptr<const SeasonDataModel>>;

    // Feature records of any kind but movie or episode are left out with "Unhandled asset type".
    static std::shared_ptr<const ProductBrowseDataModel> initWithQXProductBrowse(const QXProductBrowseResponse& productBrowse,
                                                                                 const QXDeviceSession* deviceSession);

    // Each absent when the reply has no such list.
    const std::optional<Features>& features() const { return features_; }
    const std::optional<Promos>& promos() const { return promos_; }
    const std::optional<Bundles>& bundles() const { return bundles_; }

protected:
    ProductBrowseDataModel() = default;
    ProductBrowseDataModel(const ProductBrowseDataModel&) = default;

private:
    std::optional<Features> features_;
    std::optional<Promos> promos_;
    std::optional<Bundles> bundles_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("features", features_), NQV_MODEL_FIELD("promos", promos_),
                     NQV_MODEL_FIELD("bundles", bundles_))
};

using ProductBrowseDataModelPtr = std::shared_ptr<const ProductBrowseDataModel>;

}  // namespace nqv
