/*
 * Builds the class tables of the four search reply records, each listing the fields the reply
 * parser may fill. No table renames a reply key or gives a list an element kind of its own.
 */
#include "Classes/QXResponses/QXSearchResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// A hit's matched record may sit in any of its four record fields, and RecordRef::get() yields
// null there when the reply's "@xsi.type" named another class.
NQV_RESPONSE_CLASS_TABLE(QXSearchQueryResponse,
    {NQV_FIELD(queryString), NQV_FIELD(maxScore), NQV_FIELD(numResults), NQV_FIELD(elapsedTime),
     NQV_FIELD(categories), NQV_FIELD(results), NQV_FIELD(serviceType), NQV_FIELD(deviceType)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSearchDocumentResponse,
    {NQV_FIELD(TKey), NQV_FIELD(score), NQV_FIELD(type), NQV_FIELD(category), NQV_FIELD(highlights),
     NQV_FIELD(categoryBrowseResponse), NQV_FIELD(assetResponse), NQV_FIELD(adminPackageElementResponse),
     NQV_FIELD(promotionResponse)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSearchCategoryResponse,
    {NQV_FIELD(name), NQV_FIELD(count)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSearchHighlightsResponse,
    {NQV_FIELD(weight), NQV_FIELD(matchField), NQV_FIELD(matchStrings)},
    {},
    {})

}  // namespace nqv
