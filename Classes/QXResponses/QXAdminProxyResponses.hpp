#pragma once
// Editorial content: what an editor placed in a landing-page slot or a package list (an asset, a
// category, a package with its assets, a list of packages).
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAdminPackageElementResponse;
class QXAdminVideoClipResponse;
class QXAssetResponse;
class QXCategoryResponse;
class QXImageResponse;

// The base of editorial content; a slot's "@xsi.type" picks the subclass.
class QXAdminProxyContentResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXAdminProxyContentResponse, QXAbstractAdminUIResponse)
public:
    fields::Text typeCode;
    fields::RecordList<QXAdminVideoClipResponse> videoClipResponses;
};

// An editorially placed asset ("adminAssetResponse").
class QXAdminAssetResponse : public QXAdminProxyContentResponse {
    NQV_RESPONSE_CLASS(QXAdminAssetResponse, QXAdminProxyContentResponse)
public:
    fields::Record<QXAssetResponse> assetResponse;
    fields::RecordList<QXImageResponse> imageResponses;
};

// An editorially placed category ("adminCategoryResponse"); `categoryResponse` is a list under a
// singular key.
class QXAdminCategoryResponse : public QXAdminProxyContentResponse {
    NQV_RESPONSE_CLASS(QXAdminCategoryResponse, QXAdminProxyContentResponse)
public:
    fields::Number imageClassId;
    fields::RecordList<QXCategoryResponse> categoryResponse;
    fields::RecordList<QXImageResponse> imageResponses;
};

// A package, a curated collection of assets ("adminPackageElementResponse").
class QXAdminPackageElementResponse : public QXAdminProxyContentResponse {
    NQV_RESPONSE_CLASS(QXAdminPackageElementResponse, QXAdminProxyContentResponse)
public:
    fields::Text TKey;
    fields::Text title;
    fields::Text shortSummary;
    fields::Date startDate;
    fields::Date endDate;
    fields::Text status;
    fields::RecordList<QXAssetResponse> assets;
    fields::RecordList<QXImageResponse> imageResponses;
    fields::Number sortOrder;
};

// A list of packages; the type name "adminPackageResponse" gives its subclass
// QXAdminPackageLandingResponse.
class QXAdminPackageResponse : public QXAdminProxyContentResponse {
    NQV_RESPONSE_CLASS(QXAdminPackageResponse, QXAdminProxyContentResponse)
public:
    fields::RecordList<QXAdminPackageElementResponse> packages;
};

// A list of packages as a reply body ("adminPackageLandingResponse" and "adminPackageResponse").
class QXAdminPackageLandingResponse : public QXAdminPackageResponse {
    NQV_RESPONSE_CLASS(QXAdminPackageLandingResponse, QXAdminPackageResponse)
};

}  // namespace nqv
