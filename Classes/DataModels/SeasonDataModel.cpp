#include "Classes/DataModels/SeasonDataModel.hpp"

#include <memory>

#include "Classes/DataModels/QXAssetResponse+ItemIdentifier.hpp"
#include "Classes/DataModels/RecordSorting.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextValues.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(SeasonDataModel)

namespace {

std::uint64_t unsignedValue(const std::optional<Number>& number) {
    return number ? static_cast<std::uint64_t>(number->integerValue()) : 0;
}

bool sameNumber(const std::optional<Number>& left, const std::optional<Number>& right) {
    if (!left || !right) return !left && !right;
    return *left == *right;
}

// The episode number of a record of the bundle's list; absent for a record that is not a feature,
// which the order puts last.
std::optional<Number> episodeInSeasonOf(const std::shared_ptr<QXAssetResponse>& record) {
    auto feature = std::dynamic_pointer_cast<QXFeatureResponse>(record);
    return feature ? feature->episodeInSeason : std::nullopt;
}

// The number that ends a title split at single blanks: "Season 3" gives 3; a title that ends in
// a blank, or whose last piece is no number, gives 0.
std::uint64_t seasonNumberOfTitle(const std::optional<std::string>& title) {
    if (!title) return 0;
    auto lastBlank = title->rfind(' ');
    std::string lastPiece = lastBlank == std::string::npos ? *title : title->substr(lastBlank + 1);
    return static_cast<std::uint64_t>(platform::textIntegerValue(lastPiece));
}

}  // namespace

std::shared_ptr<const SeasonDataModel> SeasonDataModel::initWithQXBundleResponse(const QXBundleResponse& record,
                                                                                 const std::shared_ptr<const ImageList>& images) {
    auto model = ModelAccess::make<SeasonDataModel>();
    auto item = itemIdentifier(record);
    auto ownImages = item->images();
    model->setItem(std::move(item));

    if (!record.episodeCount || !sameNumber(record.episodeCount, record.episodeCountDisp)) {
        platform::logMessage(platform::LogLevel::Warning, "Unhandled scenario where displayed episode count is different");
    }
    if (!record.seasonNbr) platform::logMessage(platform::LogLevel::Warning, "Expected a season number");

    model->series_ = ItemIdentifier::itemIdentifierWithDataType("series", record.categoryTkey);
    model->seasonNumber_ = unsignedValue(record.seasonNbr);
    model->seriesName_ = record.seriesName;
    model->name_ = record.title;
    model->summary_ = record.summary;
    model->shortSummary_ = record.shortSummary;
    if (record.year && !(*record.year == Number::integer(0))) model->year_ = record.year;
    model->bookmarkable_ = record.seriesPass && record.seriesPass->boolValue();
    model->bookmarkIdentifier_ = record.categoryTkey;

    if (record.featureResponses) {
        std::vector<std::shared_ptr<QXAssetResponse>> assets;
        for (const auto& reference : *record.featureResponses) {
            if (!std::dynamic_pointer_cast<QXFeatureResponse>(reference.record())) {
                platform::logMessage(platform::LogLevel::Warning, "Expected a feature response");
            }
            // An asset of another kind is listed after the numbered episodes; a record outside the
            // asset family has no identity to list.
            if (auto asset = reference.get()) assets.push_back(std::move(asset));
        }
        Identifiers episodes;
        for (const auto& asset : sortedByNumber(std::move(assets), episodeInSeasonOf)) episodes.push_back(itemIdentifier(*asset));
        model->episodes_ = std::move(episodes);
    }

    model->images_ = joinedImages(ownImages, images);
    return model;
}

std::shared_ptr<const SeasonDataModel> SeasonDataModel::initWithQXBundleCategoryElementResponse(
    const QXBundleCategoryElementResponse& element) {
    auto model = ModelAccess::make<SeasonDataModel>();
    model->setItem(ItemIdentifier::itemIdentifierWithDataType("bundle", element.TKey));
    model->name_ = element.title;
    model->seasonNumber_ = seasonNumberOfTitle(element.title);
    return model;
}

}  // namespace nqv
