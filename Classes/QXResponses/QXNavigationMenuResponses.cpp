/*
 * Defines the parser class tables of the navigation menu, one menu level and one entry; entries
 * nest through navElements, so menus of any depth parse.
 */
#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Renames map attribute keys onto members: "@id" fills menuId, and the other "@" keys fill the
// member of the same name without the "@".
NQV_RESPONSE_CLASS_TABLE(QXNavigationMenu,
    {NQV_FIELD(effectiveDate), NQV_FIELD(version), NQV_FIELD(device), NQV_FIELD(navElements),
     NQV_FIELD(menuId)},
    {{"@effectiveDate", "effectiveDate"}, {"@version", "version"}, {"@device", "device"}, {"@id", "menuId"}},
    {})

NQV_RESPONSE_CLASS_TABLE(QXNavElementsType,
    {NQV_FIELD(node), NQV_FIELD(level), NQV_FIELD(navElement)},
    {{"@node", "node"}, {"@level", "level"}},
    {})

NQV_RESPONSE_CLASS_TABLE(QXNavElementType,
    {NQV_FIELD(landingTypeCode), NQV_FIELD(stateCode), NQV_FIELD(flags), NQV_FIELD(sortOrder),
     NQV_FIELD(displayText), NQV_FIELD(isDefault), NQV_FIELD(imageUrl), NQV_FIELD(uri),
     NQV_FIELD(relativeUriPath), NQV_FIELD(viewType), NQV_FIELD(returnDataType), NQV_FIELD(info),
     NQV_FIELD(navElements), NQV_FIELD(pcCode)},
    {{"@pcCode", "pcCode"}},
    {})

}  // namespace nqv
