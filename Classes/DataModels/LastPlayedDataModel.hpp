#pragma once
// The viewer's last played programme and how much of it was watched (0 to 1). Immutable once
// built; any thread may read it.

#include <memory>

namespace nqv {

class ItemDataModel;
class QXDeviceSession;
class QXTrayItemResponse;

class LastPlayedDataModel {
public:
    // From a watchlist tray entry: the entry's item model (may be null when the record cannot be
    // built) and percentComplete / 100 (0 when missing).
    static std::shared_ptr<const LastPlayedDataModel> initWithQXTrayItemResponse(const QXTrayItemResponse& entry,
                                                                                  const QXDeviceSession* deviceSession);
    // From a programme being played: position / the chosen video's duration, in single precision;
    // 0 when the duration is missing or 0.
    static std::shared_ptr<const LastPlayedDataModel> initWithAsset(std::shared_ptr<const ItemDataModel> asset,
                                                                    float position);

    LastPlayedDataModel(std::shared_ptr<const ItemDataModel> asset, double progress)
        : asset_(std::move(asset)), progress_(progress) {}

    const std::shared_ptr<const ItemDataModel>& asset() const { return asset_; }
    double progress() const { return progress_; }

private:
    std::shared_ptr<const ItemDataModel> asset_;
    double progress_ = 0;
};

using LastPlayedDataModelPtr = std::shared_ptr<const LastPlayedDataModel>;

}  // namespace nqv
