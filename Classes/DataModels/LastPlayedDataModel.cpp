/*
 * Builds last-played records in one of two ways: from a watchlist tray entry, whose percentage is
 * scaled to a fraction, or from a playing model and a position divided by its video's duration.
 */
#include "Classes/DataModels/LastPlayedDataModel.hpp"

#include "Classes/DataModels/ItemDataModel.hpp"
#include "Classes/DataModels/VideoAsset.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"
#include "Classes/QXResponses/QXTrayResponses.hpp"

namespace nqv {

std::shared_ptr<const LastPlayedDataModel> LastPlayedDataModel::initWithQXTrayItemResponse(
    const QXTrayItemResponse& entry, const QXDeviceSession* deviceSession) {
    std::shared_ptr<const ItemDataModel> asset;
    if (auto record = entry.assetResponse.get()) {
        // No extra images are passed, so the model carries only the record's own images.
        asset = ItemDataModel::dataModelWithQXAssetResponse(*record, nullptr, deviceSession);
    }
    // Example: percentComplete 45 gives 0.45.
    double progress = entry.percentComplete ? entry.percentComplete->doubleValue() / 100.0 : 0.0;
    return std::make_shared<const LastPlayedDataModel>(std::move(asset), progress);
}

std::shared_ptr<const LastPlayedDataModel> LastPlayedDataModel::initWithAsset(std::shared_ptr<const ItemDataModel> asset,
                                                                             float position) {
    float progress = 0;
    // Null assets and models that are not video models keep progress at 0.
    if (auto video = std::dynamic_pointer_cast<const VideoAssetDataModel>(asset)) {
        if (video->videoAsset() && video->videoAsset()->duration()) {
            // Example: position 30 of a 120 duration gives 0.25.
            auto duration = static_cast<float>(video->videoAsset()->duration()->doubleValue());
            // An unknown or zero running time gives no fraction rather than infinity.
            if (duration > 0) progress = position / duration;
        }
    }
    return std::make_shared<const LastPlayedDataModel>(std::move(asset), progress);
}

}  // namespace nqv
