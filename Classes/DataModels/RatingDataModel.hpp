#pragma once
// The content rating of a programme: the rating as a code of a fixed ranking (film ratings 0 to
// 4, television ratings 6 to 11, 5 for anything else), the text shown to the viewer and the
// rating type. Immutable once built and shared as std::shared_ptr<const RatingDataModel>; any
// thread may read it. Equality, hash, copy and archiving come from the model mechanism.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ModelSerialization.hpp"

namespace nqv {

class QXCRatingResponse;

class RatingDataModel : public ModelObject {
    NQV_MODEL_CLASS(RatingDataModel, ModelObject)
public:
    // Always a model: an absent record gives code 5 and no texts.
    static std::shared_ptr<const RatingDataModel> initWithQXRatingResponse(const QXCRatingResponse* record);
    // "G" 0, "PG" 1, "PG13" 2, "R" 3, "NC17" 4, "TVY" 6, "TVY7" 7, "TVG" 8, "TVPG" 9, "TV14" 10,
    // "TVMA" 11 (exact, case-sensitive); anything else, or nothing, 5 with "Unknown rating: %@".
    static std::int64_t ratingForRatingString(const std::optional<std::string>& rating);

    std::int64_t rating() const { return rating_; }
    const std::optional<std::string>& ratingDisplay() const { return ratingDisplay_; }
    const std::optional<std::string>& ratingType() const { return ratingType_; }

protected:
    RatingDataModel() = default;
    RatingDataModel(const RatingDataModel&) = default;

private:
    std::int64_t rating_ = 5;
    std::optional<std::string> ratingDisplay_;
    std::optional<std::string> ratingType_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("rating", rating_), NQV_MODEL_FIELD("ratingDisplay", ratingDisplay_),
                     NQV_MODEL_FIELD("ratingType", ratingType_))
};

using RatingDataModelPtr = std::shared_ptr<const RatingDataModel>;

}  // namespace nqv
