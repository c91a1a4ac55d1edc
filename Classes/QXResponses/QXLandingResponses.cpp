/*
 * Defines the parser class tables of the landing page, its tray, sections and content slots, and
 * the quick-link records. Each table names only the class's own members in declaration order, with
 * no key renames and no list element exceptions. List elements therefore take their kind from the
 * member type, and items that do not fit are dropped.
 */
#include "Classes/QXResponses/QXLandingResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Inherited fields are not listed here; makeClass links this table to the superclass's own table
// through Super.
NQV_RESPONSE_CLASS_TABLE(QXLandingResponse,
    {NQV_FIELD(backgroundImage), NQV_FIELD(landingDesc), NQV_FIELD(landingSchedEnd),
     NQV_FIELD(landingSchedId), NQV_FIELD(landingSchedStart), NQV_FIELD(landingType),
     NQV_FIELD(quicklinkElementResponse), NQV_FIELD(socialResponse), NQV_FIELD(trayResponse)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXTrayResponse,
    {NQV_FIELD(sections), NQV_FIELD(TKey)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSectionResponse,
    {NQV_FIELD(TKey), NQV_FIELD(templateType), NQV_FIELD(displayName), NQV_FIELD(sortOrder),
     NQV_FIELD(sectionContentResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXSectionContentResponse,
    {NQV_FIELD(positionIndex), NQV_FIELD(sortOrder), NQV_FIELD(adminProxyContentResponse),
     NQV_FIELD(featuredFlag)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXQuicklinkResponse,
    {NQV_FIELD(quicklinks)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXBaseQuicklinkFilterElementResponse,
    {NQV_FIELD(parentKey), NQV_FIELD(parentName), NQV_FIELD(sortOrder), NQV_FIELD(displayName),
     NQV_FIELD(uri), NQV_FIELD(relativeUriPath), NQV_FIELD(tvMinRating), NQV_FIELD(thMinRating)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXQuicklinkElementResponse,
    {NQV_FIELD(quicklinkElements)},
    {},
    {})

}  // namespace nqv
