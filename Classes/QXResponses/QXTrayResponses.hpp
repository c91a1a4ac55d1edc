#pragma once
// The viewer's own lists: a tray (the watchlist with the last played programme, or the continue-
// watching entries) and its entries.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAssetResponse;
class QXTrayItemResponse;

// One of the viewer's trays ("trayInfoResponse").
class QXTrayInfoResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXTrayInfoResponse, QXAbstractProfileResponse)
public:
    fields::Record<QXTrayItemResponse> lastPlayed;
    fields::Text sortOrderType;
    fields::RecordList<QXTrayItemResponse> trayItems;
    fields::Text typeId;
    fields::Text userTKey;
};

// One tray entry ("trayItemResponse"); percentComplete is 0 to 100.
class QXTrayItemResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXTrayItemResponse, QXAbstractProfileResponse)
public:
    fields::Record<QXAssetResponse> assetResponse;
    fields::Date createDate;
    fields::Number index;
    fields::Text offeringTkey;
    fields::Number percentComplete;
    fields::Number playbackTime;
    fields::Text seriesPassOfferingTkey;
    fields::Text status;
};

}  // namespace nqv
