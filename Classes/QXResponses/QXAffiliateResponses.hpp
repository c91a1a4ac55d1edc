#pragma once
// The television providers through which a viewer signs in, their types and the countries they serve.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAffiliateType;
class QXCountry;
class QXDevice;

// One television provider (its gridSortOrder is a text, unlike a device's). `affiliateCountry` is
// read-only outside the parser.
class QXAffiliate : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAffiliate, QXResponseObject)
public:
    fields::Text token;
    fields::Text gridSortOrder;
    fields::URL logoutURL;
    fields::Number windowWidth;
    fields::Number hasSubAccounts;
    fields::Text environment;
    fields::URL clickableLogoUrl;
    fields::Text registrationWorkflow;
    fields::Number hideOnHTMLActivation;
    fields::Number inheritParentalControls;
    fields::Number inheritUserProfile;
    fields::Number isLoginRedirect;
    fields::Text name;
    fields::Number scaleLoginPage;
    fields::Text unsupportedDevices;
    fields::Number openLinksWithinPage;
    fields::RecordList<QXDevice> supportedDevices;
    fields::Number suspended;
    fields::Number registrationEnabled;
    fields::URL help;
    fields::Record<QXCountry> country;
    const fields::Text& affiliateCountry() const { return affiliateCountry_; }
    fields::URL affiliateURL;
    fields::Text footer;
    fields::Text code;
    fields::Number registrationSuspended;
    fields::Number usesIsHoh;
    fields::Text validatorType;
    fields::Record<QXAffiliateType> affiliateType;
    fields::URL image;
    fields::Number windowHeight;
    fields::URL manageParentalControlsUrl;
    fields::Text partnerCode;
    fields::URL manageProfileUrl;
    fields::Text fullDescription;

private:
    fields::Text affiliateCountry_;
};

// A provider's type.
class QXAffiliateType : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAffiliateType, QXResponseObject)
public:
    fields::Number order;
    fields::Text code;
    fields::Text desc;
};

// A country served by providers.
class QXCountry : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXCountry, QXResponseObject)
public:
    fields::Text name;
    fields::Text code;
    fields::Number isActive;
};

}  // namespace nqv
