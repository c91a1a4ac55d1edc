#pragma once
// A landing page with its tray of sections and their content slots, and the trees of quick links.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAdminProxyContentResponse;
class QXImageResponse;
class QXQuicklinkElementResponse;
class QXSectionContentResponse;
class QXSectionResponse;
class QXSocialResponse;
class QXTrayResponse;

// A landing page ("landingResponse").
class QXLandingResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXLandingResponse, QXAbstractAdminUIResponse)
public:
    fields::Record<QXImageResponse> backgroundImage;
    fields::Text landingDesc;
    fields::Date landingSchedEnd;
    fields::Text landingSchedId;
    fields::Date landingSchedStart;
    fields::Text landingType;
    fields::Record<QXQuicklinkElementResponse> quicklinkElementResponse;
    fields::Record<QXSocialResponse> socialResponse;
    fields::Record<QXTrayResponse> trayResponse;
};

// The tray of sections of a landing page.
class QXTrayResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXTrayResponse, QXAbstractAdminUIResponse)
public:
    fields::RecordList<QXSectionResponse> sections;
    fields::Text TKey;
};

// One section of a landing page.
class QXSectionResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXSectionResponse, QXAbstractAdminUIResponse)
public:
    fields::Text TKey;
    fields::Text templateType;
    fields::Text displayName;
    fields::Number sortOrder;
    fields::RecordList<QXSectionContentResponse> sectionContentResponses;
};

// One content slot of a section.
class QXSectionContentResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXSectionContentResponse, QXAbstractAdminUIResponse)
public:
    fields::Number positionIndex;
    fields::Number sortOrder;
    fields::Record<QXAdminProxyContentResponse> adminProxyContentResponse;
    fields::Number featuredFlag;
};

// A list of quick links ("quicklinkResponse").
class QXQuicklinkResponse : public QXAbstractUIResponse {
    NQV_RESPONSE_CLASS(QXQuicklinkResponse, QXAbstractUIResponse)
public:
    fields::RecordList<QXQuicklinkElementResponse> quicklinks;
};

// The common fields of quick-link and filter elements.
class QXBaseQuicklinkFilterElementResponse : public QXAbstractUIResponse {
    NQV_RESPONSE_CLASS(QXBaseQuicklinkFilterElementResponse, QXAbstractUIResponse)
public:
    fields::Text parentKey;
    fields::Text parentName;
    fields::Number sortOrder;
    fields::Text displayName;
    fields::URL uri;
    fields::Text relativeUriPath;
    fields::Text tvMinRating;
    fields::Text thMinRating;
};

// A quick link with its children, nested to any depth.
class QXQuicklinkElementResponse : public QXBaseQuicklinkFilterElementResponse {
    NQV_RESPONSE_CLASS(QXQuicklinkElementResponse, QXBaseQuicklinkFilterElementResponse)
public:
    fields::RecordList<QXQuicklinkElementResponse> quicklinkElements;
};

}  // namespace nqv
