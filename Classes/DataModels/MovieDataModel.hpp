/*
 * Declares the movie kind of feature model. It has two static factories, one for each reply type,
 * and both return shared const instances. The constructors are protected, so other code cannot
 * build or copy a movie except through these factories.
 */
#pragma once
// A movie or documentary: a feature with nothing of its own. Immutable once built; see
// ItemDataModel.hpp.

#include <memory>

#include "Classes/DataModels/FeatureDataModel.hpp"

namespace nqv {

class MovieDataModel : public FeatureDataModel {
    NQV_MODEL_CLASS(MovieDataModel, FeatureDataModel)
public:
    // The images may be null; the product-browse page passes nullptr here for every movie.
    static std::shared_ptr<const MovieDataModel> initWithQXFeatureResponse(const QXFeatureResponse& record,
                                                                           const std::shared_ptr<const ImageList>& images,
                                                                           const QXDeviceSession* deviceSession);
    static std::shared_ptr<const MovieDataModel> initWithQXFeatureInfoResponse(const QXFeatureInfoResponse& record,
                                                                               const std::shared_ptr<const ImageList>& images,
                                                                               const QXDeviceSession* deviceSession);

protected:
    MovieDataModel() = default;
    // The defaulted copy constructor is protected, so only this class, its subclasses or its
    // friends can copy a movie.
    MovieDataModel(const MovieDataModel&) = default;

    NQV_MODEL_FIELDS()
};

using MovieDataModelPtr = std::shared_ptr<const MovieDataModel>;

}  // namespace nqv
