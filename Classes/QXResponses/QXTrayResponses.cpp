/*
 * Builds the class tables of the tray records, each listing the fields the parser may fill, with
 * no key renames.
 */
#include "Classes/QXResponses/QXTrayResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Both lastPlayed and trayItems take tray-item records, one as a single record and one as a list.
NQV_RESPONSE_CLASS_TABLE(QXTrayInfoResponse,
    {NQV_FIELD(lastPlayed), NQV_FIELD(sortOrderType), NQV_FIELD(trayItems), NQV_FIELD(typeId),
     NQV_FIELD(userTKey)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXTrayItemResponse,
    {NQV_FIELD(assetResponse), NQV_FIELD(createDate), NQV_FIELD(index), NQV_FIELD(offeringTkey),
     NQV_FIELD(percentComplete), NQV_FIELD(playbackTime), NQV_FIELD(seriesPassOfferingTkey),
     NQV_FIELD(status)},
    {},
    {})

}  // namespace nqv
