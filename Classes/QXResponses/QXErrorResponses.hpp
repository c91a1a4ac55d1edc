#pragma once
// The service's error reply (an error body with one or more error records) and the unrelated editorial
// alert record.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAdminVideoClipResponse;
class QXErrorResponseInfo;
class QXImageResponse;

// An error body ("errorResponse"); in XML its list arrives as an "errors" element around "errorInfo"
// elements.
class QXErrorResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXErrorResponse, QXResponseObject)
public:
    fields::RecordList<QXErrorResponseInfo> errors;
};

// One service error; a numeric code arrives as its decimal text.
class QXErrorResponseInfo : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXErrorResponseInfo, QXResponseObject)
public:
    fields::Text code;
    fields::Text guid;
    fields::Text title;
    fields::Text erl;
    fields::Text message;
};

// An alert of an interactive feature.
class QXAlertResponse : public QXAbstractAdminUIResponse {
    NQV_RESPONSE_CLASS(QXAlertResponse, QXAbstractAdminUIResponse)
public:
    fields::Number startTime;
    fields::Text title;
    fields::Text _description;
    fields::Text twitterName;
    fields::Text themeClassCode;
    fields::URL iconUrl;
    fields::RecordList<QXImageResponse> imageResponses;
    fields::RecordList<QXAdminVideoClipResponse> videoClipResponses;
};

}  // namespace nqv
