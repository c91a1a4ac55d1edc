#include "Classes/QXResponses/QXAdminProxyResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

NQV_RESPONSE_CLASS_TABLE(QXAdminProxyContentResponse,
    {NQV_FIELD(typeCode), NQV_FIELD(videoClipResponses)},
    {},
    {{"videoClipResponses", QXKind::record<QXAdminVideoClipResponse>()}})

NQV_RESPONSE_CLASS_TABLE(QXAdminAssetResponse,
    {NQV_FIELD(assetResponse), NQV_FIELD(imageResponses)},
    {},
    {{"imageResponses", QXKind::record<QXImageResponse>()}})

NQV_RESPONSE_CLASS_TABLE(QXAdminCategoryResponse,
    {NQV_FIELD(imageClassId), NQV_FIELD(categoryResponse), NQV_FIELD(imageResponses)},
    {},
    {{"categoryResponse", QXKind::record<QXCategoryResponse>()},
     {"imageResponses", QXKind::record<QXImageResponse>()}})

NQV_RESPONSE_CLASS_TABLE(QXAdminPackageElementResponse,
    {NQV_FIELD(TKey), NQV_FIELD(title), NQV_FIELD(shortSummary), NQV_FIELD(startDate), NQV_FIELD(endDate),
     NQV_FIELD(status), NQV_FIELD(assets), NQV_FIELD(imageResponses), NQV_FIELD(sortOrder)},
    {},
    {{"assets", QXKind::record<QXAssetResponse>()}, {"imageResponses", QXKind::record<QXImageResponse>()}})

NQV_RESPONSE_CLASS_TABLE(QXAdminPackageResponse,
    {NQV_FIELD(packages)},
    {},
    {{"packages", QXKind::record<QXAdminPackageElementResponse>()}})

NQV_RESPONSE_CLASS_TABLE(QXAdminPackageLandingResponse,
    {},
    {},
    {})

}  // namespace nqv
