/*
 * Defines the parser class tables of the shared media record, images, videos and content ratings;
 * the subclasses list only the fields they add.
 */
#include "Classes/QXResponses/QXMediaResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// The key "fileName" is bound by name to the private fileName_, which the table can reach because
// staticClass is a member; "description" fills _description.
NQV_RESPONSE_CLASS_TABLE(QXMediaResponse,
    {NQV_FIELD(mediaSubType), NQV_FIELD(mediaSubTypeDescription), NQV_FIELD(mediaVersion),
     NQV_FIELD(_description), NQV_FIELD(TKey), NQV_FIELD(resourceUrl), NQV_FIELD(ownerAssetTkey),
     NQV_FIELD(ownerOfferingTkey), NQV_FIELD_NAMED("fileName", fileName_)},
    {{"description", "_description"}},
    {})

NQV_RESPONSE_CLASS_TABLE(QXImageResponse,
    {NQV_FIELD(did), NQV_FIELD(imageClass), NQV_FIELD(imageText)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXVideoResponse,
    {NQV_FIELD(runtime), NQV_FIELD(isAvailable), NQV_FIELD(videoType), NQV_FIELD(audioType),
     NQV_FIELD(isCCAvailable), NQV_FIELD(closedCaptionTKey)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXCRatingResponse,
    {NQV_FIELD(rating), NQV_FIELD(ratingDisplay), NQV_FIELD(ratingType)},
    {},
    {})

}  // namespace nqv
