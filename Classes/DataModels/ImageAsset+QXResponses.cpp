// The image assets of reply records.

#include "Classes/DataModels/ImageAsset.hpp"
#include "Classes/DataModels/ImageList.hpp"
#include "Classes/QXResponses/QXMediaResponses.hpp"

namespace nqv {

std::shared_ptr<const ImageAsset> ImageAsset::initWithImageResponse(const QXImageResponse& record) {
    auto templateAsset = ImageList::templateAssetFromId(record.mediaSubType);
    if (!templateAsset) return nullptr;
    // The size is the kind's nominal size from the table, not anything the record says.
    return imageAssetWithIdentifier(record.mediaSubType, templateAsset->type(), templateAsset->size(), record.resourceUrl,
                                    std::nullopt);
}

}  // namespace nqv
