/*
 * Field tables of the editorial records. Each table lists only the fields the class declares, and
 * inherited fields come from the base's table.
 */
#include "Classes/QXResponses/QXAdminProxyResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// typeCode and videoClipResponses are listed once here, on the base, and reach every editorial
// subclass through it. QXAdminPackageLandingResponse adds nothing, so its table is empty. A new
// field needs both its member in the header and an entry in its class's table.
NQV_RESPONSE_CLASS_TABLE(QXAdminProxyContentResponse,
    {NQV_FIELD(typeCode), NQV_FIELD(videoClipResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdminAssetResponse,
    {NQV_FIELD(assetResponse), NQV_FIELD(imageResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdminCategoryResponse,
    {NQV_FIELD(imageClassId), NQV_FIELD(categoryResponse), NQV_FIELD(imageResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdminPackageElementResponse,
    {NQV_FIELD(TKey), NQV_FIELD(title), NQV_FIELD(shortSummary), NQV_FIELD(startDate), NQV_FIELD(endDate),
     NQV_FIELD(status), NQV_FIELD(assets), NQV_FIELD(imageResponses), NQV_FIELD(sortOrder)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdminPackageResponse,
    {NQV_FIELD(packages)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAdminPackageLandingResponse,
    {},
    {},
    {})

}  // namespace nqv
