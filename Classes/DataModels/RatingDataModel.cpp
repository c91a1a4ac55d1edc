/*
 * Builds a rating model from a rating reply record. The rating string is looked up in a fixed
 * table to get a numeric code, and the display text and type are copied across unchanged.
 */
#include "Classes/DataModels/RatingDataModel.hpp"

#include <string_view>
#include <utility>

#include "Classes/QXResponses/QXMediaResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(RatingDataModel)

namespace {

// This lies in the gap between the film codes 0–4 and the television codes 6–11, so it never
// collides with a table entry.
constexpr std::int64_t kUnknownRating = 5;

// This is scanned linearly. The texts are distinct, so the order of entries does not change the
// result.
constexpr std::pair<std::string_view, std::int64_t> kRatingCodes[] = {
    {"G", 0},   {"PG", 1},   {"PG13", 2}, {"R", 3},     {"NC17", 4},  {"TVY", 6},
    {"TVY7", 7}, {"TVG", 8}, {"TVPG", 9}, {"TV14", 10}, {"TVMA", 11},
};

}  // namespace

std::shared_ptr<const RatingDataModel> RatingDataModel::initWithQXRatingResponse(const QXCRatingResponse* record) {
    auto model = ModelAccess::make<RatingDataModel>();
    // The lookup runs even for a null record, so an absent record also writes the warning and
    // yields 5.
    model->rating_ = ratingForRatingString(record ? record->rating : std::nullopt);
    if (record) {
        model->ratingDisplay_ = record->ratingDisplay;
        model->ratingType_ = record->ratingType;
    }
    return model;
}

std::int64_t RatingDataModel::ratingForRatingString(const std::optional<std::string>& rating) {
    if (rating) {
        for (const auto& [text, code] : kRatingCodes) {
            if (*rating == text) return code;
        }
    }
    // The warning is written on every call with an unmatched string, not once per string.
    platform::logFormat(platform::LogLevel::Warning, "Unknown rating: {}", rating ? *rating : "(null)");
    return kUnknownRating;
}

}  // namespace nqv
