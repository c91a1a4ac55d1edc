/*
 * Builds a section model from a section reply. Each content slot is routed by the class of its
 * editorial record to the matching factory, and slots that produce no model are dropped. Editorial
 * assets go through the asset factory with the slot's images as extras, editorial categories
 * become series, and packages become collections.
 */
#include "Classes/DataModels/LandingSectionDataModel.hpp"

#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXCategoryResponses.hpp"
#include "Classes/QXResponses/QXLandingResponses.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQV_MODEL_IMPLEMENTATION(LandingSectionDataModel)

namespace {

void logSectionDiagnostic(std::string_view text) { platform::logMessage(platform::LogLevel::Warning, text); }

// An editorially placed asset: the model the asset factory builds for its record, with the slot's
// own images as the model's extra images.
std::shared_ptr<const ItemDataModel> modelOfEditorialAsset(const QXAdminAssetResponse& editorial,
                                                           const QXDeviceSession* deviceSession) {
    auto asset = editorial.assetResponse.get();
    if (!asset) {
        // Without an asset record there is no kind to build.
        logSectionDiagnostic("Unknown asset type");
        return nullptr;
    }
    // The slot's image responses become the extra images, joined after the asset record's own
    // images.
    return ItemDataModel::dataModelWithQXAssetResponse(*asset, ImageList::initWithImageResponses(editorial.imageResponses),
                                                       deviceSession);
}

// An editorially placed category: the series of its one bundle category, with the category's
// images followed by the slot's.
std::shared_ptr<const ItemDataModel> modelOfEditorialCategory(const QXAdminCategoryResponse& editorial) {
    const auto& categories = editorial.categoryResponse;
    // More than one category only logs; the first is still used, so null comes only from an absent
    // or empty list.
    if (!categories || categories->size() != 1) logSectionDiagnostic("Expected only one category response");
    if (!categories || categories->empty()) return nullptr;
    // Only a bundle category can become a series; a first record of any other class gives null.
    auto category = std::dynamic_pointer_cast<QXBundleCategoryResponse>(categories->front().record());
    if (!category) {
        logSectionDiagnostic("Unexpected child class");
        return nullptr;
    }
    // The data type category makes this identifier count as a series.
    auto series = ItemIdentifier::itemIdentifierWithDataType("category", category->TKey);
    // Absent image lists stand in as empty ones, so the result is the category's images followed
    // by the slot's.
    series->setImages(ImageList::initWithImageResponsesArray({category->imageResponses.value_or(ImageList::ImageResponses()),
                                                              editorial.imageResponses.value_or(ImageList::ImageResponses())}));
    return SeriesDataModel::initWithIdentifier(std::move(series), *category);
}

}  // namespace

std::shared_ptr<const ItemDataModel> LandingSectionDataModel::assetFromSectionResponses(
    const QXSectionContentResponse& content, const QXDeviceSession* deviceSession) {
    // The casts are tried in order; a null proxy record fails all three and ends at the
    // unknown-type diagnostic.
    const auto& proxy = content.adminProxyContentResponse.record();
    if (auto editorialAsset = std::dynamic_pointer_cast<QXAdminAssetResponse>(proxy)) {
        return modelOfEditorialAsset(*editorialAsset, deviceSession);
    }
    if (auto editorialCategory = std::dynamic_pointer_cast<QXAdminCategoryResponse>(proxy)) {
        return modelOfEditorialCategory(*editorialCategory);
    }
    if (auto package = std::dynamic_pointer_cast<QXAdminPackageElementResponse>(proxy)) {
        return CollectionDataModel::initWithQXAdminPackageElementResponse(*package, deviceSession);
    }
    logSectionDiagnostic("Unknown response type");
    return nullptr;
}

std::shared_ptr<const LandingSectionDataModel> LandingSectionDataModel::initWithQXSectionResponse(
    const QXSectionResponse& section, const QXDeviceSession* deviceSession) {
    auto model = ModelAccess::make<LandingSectionDataModel>();
    model->name_ = section.displayName;
    if (section.sectionContentResponses) {
        Assets assets;
        for (const auto& reference : *section.sectionContentResponses) {
            auto content = reference.get();
            // Null references are skipped silently, while slots whose factory gives null are
            // dropped after that factory's own diagnostic.
            if (!content) continue;
            if (auto asset = assetFromSectionResponses(*content, deviceSession)) assets.push_back(std::move(asset));
        }
        // An empty list is kept as present, which is distinct from absent, the state when the
        // reply had no content list.
        model->assets_ = std::move(assets);
    }
    return model;
}

}  // namespace nqv
