#pragma once
// The abstract bases that group the reply record classes; the parser never builds one of its own
// accord.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXResponse.hpp"

namespace nqv {

// Base of the catalogue records: the device and service type every one of them may carry.
class QXAbstractCatalogResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAbstractCatalogResponse, QXResponseObject)
public:
    fields::Text deviceType;
    fields::Text serviceType;
};

// Base of the editorial records.
class QXAbstractAdminUIResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAbstractAdminUIResponse, QXResponseObject)
};

// Base of the quicklink records.
class QXAbstractUIResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAbstractUIResponse, QXResponseObject)
};

// Base of the search records.
class QXAbstractSearchResponse : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAbstractSearchResponse, QXResponseObject)
};

// Base of the profile records; they inherit the envelope's fields, so a profile object also fills
// cacheExpiration, responseType, returnCode and serverVersion.
class QXAbstractProfileResponse : public QXResponse {
    NQV_RESPONSE_CLASS(QXAbstractProfileResponse, QXResponse)
};

}  // namespace nqv
