#pragma once
// The item identifier of an asset reply record: its content key, its own images and a data type
// derived from the record's class and fields ("asset", "movie", "documentary", "episode",
// "extra" or "season"). Stateless; any thread (the record is only read).

#include <memory>
#include <string>

#include "Classes/DataModels/ItemIdentifier.hpp"

namespace nqv {

class QXAssetResponse;

// The data type of an asset record, by the first class branch that fits it (feature details,
// feature, promotion, bundle, any other asset) and, within it, the first matching field test.
std::string dataTypeOfAssetResponse(const QXAssetResponse& record);

// A new plain identifier: data type as above, content key the record's `TKey`, images the list
// of its `imageResponses`; no URL and no view parameters.
std::shared_ptr<ItemIdentifier> itemIdentifier(const QXAssetResponse& record);

}  // namespace nqv
