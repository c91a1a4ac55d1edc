#pragma once
// The viewer's device and account as the service reports them: device kinds, the device session,
// activated devices, the registration token, the profile with its linked services, privacy policies
// and name/value settings, and the outcome of a sign-in at the television provider.
// Plain reply records (see QXResponseObject.hpp): the reply parser fills them once; afterwards any
// thread may read them.

#include <string>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXAbstractResponses.hpp"

namespace nqv {

class QXAllResponses;
class QXDeviceActivationResponse;
class QXNameValuePair;
class QXPrivacyPolicy;
class QXRegisterDeviceTokenResponse;
class QXUserServiceLinkResponse;

// One device kind (its gridSortOrder is a number, unlike a provider's).
class QXDevice : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXDevice, QXResponseObject)
public:
    fields::Number gridSortOrder;
    fields::Text commonName;
    fields::Text code;
    fields::Text _description;
    fields::URL image;
};

// The device session requested once per run; all five fields are texts, counts included.
class QXDeviceSession : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXDeviceSession, QXResponseObject)
public:
    fields::Text mobileStreamCount;
    fields::Text networkStreamCount;
    fields::Text sessionId;
    fields::Text videoEncode;
    fields::Text videoPreviewEncode;
};

// One device activated on the viewer's account.
class QXDeviceActivationResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXDeviceActivationResponse, QXAbstractProfileResponse)
public:
    fields::Text activatedBy;
    fields::Date activationDate;
    fields::Number active;
    fields::Text deviceCode;
    fields::Text deviceDescription;
    fields::Text deviceModel;
    fields::Text deviceSerialNumber;
    fields::Text deviceSubtype;
    fields::Date lastUsedDate;
    fields::Text name;
    fields::Text serviceCode;
    fields::Text userTkey;
};

// The device-registration token with which later launches sign in by themselves
// ("registerDeviceTokenResponse").
class QXRegisterDeviceTokenResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXRegisterDeviceTokenResponse, QXAbstractProfileResponse)
public:
    fields::Text userTkey;
    fields::Text authnDataElement;
    fields::Date expirationTime;
    fields::Text token;
    fields::Text affiliateCode;
};

// The signed-in viewer's profile ("userProfileResponse").
class QXUserProfileResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXUserProfileResponse, QXAbstractProfileResponse)
public:
    fields::Text displayName;
    fields::Text tkey;
    fields::Text masterTkey;
    fields::Text affiliateCode;
    fields::Record<QXAllResponses> preferences;
    fields::Text registrationWorkflow;
    fields::Number masterPin;
    fields::Text affiliateToken;
    fields::RecordList<QXDeviceActivationResponse> deviceActivations;
    fields::RecordList<QXUserServiceLinkResponse> services;
    fields::Record<QXAllResponses> parentalControls;
    fields::RecordList<QXPrivacyPolicy> privacyPolicies;
    fields::Text mobilePhoneNumber;
    fields::Text registrationState;
    fields::Text statusCode;
    fields::Text emailAddress;
    fields::Text city;
    fields::Text country;
    fields::Text zipCode;
    fields::Text defaultSubAccountTHEARating;
    fields::Text defaultSubAccountTVRating;
    fields::Text householdId;
};

// One service linked to the viewer's account.
class QXUserServiceLinkResponse : public QXAbstractProfileResponse {
    NQV_RESPONSE_CLASS(QXUserServiceLinkResponse, QXAbstractProfileResponse)
public:
    fields::Number authorized;
    fields::Date registrationDate;
    fields::Text serviceCode;
};

// The outcome of a sign-in at the television provider (a reply record despite its name).
class QXClientLoginRequest : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXClientLoginRequest, QXResponseObject)
public:
    fields::Text theatricalRating;
    fields::Text emailAddress;
    fields::Text affiliateAccountId;
    fields::Text affiliateCode;
    fields::Text loginStatus;
    fields::Text affiliateHouseholdId;
    fields::Text affiliateErrorMessage;
    fields::Text masterUserTkey;
    fields::Text relayState;
    fields::Text registrationWorkflow;
    fields::Record<QXRegisterDeviceTokenResponse> rememberMeToken;
    fields::Text affiliateCountry;
    fields::Text affiliateErrorCode;
    fields::Text tvRating;
};

// One privacy policy that the viewer accepted; its keys arrive as attributes.
class QXPrivacyPolicy : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXPrivacyPolicy, QXResponseObject)
public:
    fields::Date acceptDate;
    fields::Text service;
    fields::Text version;
};

// A list wrapper of name/value pairs (preferences, parental controls).
class QXAllResponses : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXAllResponses, QXResponseObject)
public:
    fields::RecordList<QXNameValuePair> allResponses;
};

// One named setting.
class QXNameValuePair : public QXResponseObject {
    NQV_RESPONSE_CLASS(QXNameValuePair, QXResponseObject)
public:
    fields::Text name;
    fields::Text value;
};

}  // namespace nqv
