/*
 * Defines the parser class tables of the device, session, account and sign-in records, each built
 * once on the first staticClass call and kept for the life of the process. The factory in each
 * table makes a new empty record with make_shared. No class here parses itself, so every record is
 * filled field by field, and a field whose value has the wrong kind is left unset.
 */
#include "Classes/QXResponses/QXProfileResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// Only device kinds and privacy policies rename keys: "description" fills _description, and the
// policy's "@acceptDate", "@service" and "@version" fill the members of the same name. Lists such
// as deviceActivations and allResponses keep only items that arrive as records, and a
// rememberMeToken that is not a record leaves the reference empty.
NQV_RESPONSE_CLASS_TABLE(QXDevice,
    {NQV_FIELD(gridSortOrder), NQV_FIELD(commonName), NQV_FIELD(code), NQV_FIELD(_description),
     NQV_FIELD(image)},
    {{"description", "_description"}},
    {})

NQV_RESPONSE_CLASS_TABLE(QXDeviceSession,
    {NQV_FIELD(mobileStreamCount), NQV_FIELD(networkStreamCount), NQV_FIELD(sessionId),
     NQV_FIELD(videoEncode), NQV_FIELD(videoPreviewEncode)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXDeviceActivationResponse,
    {NQV_FIELD(activatedBy), NQV_FIELD(activationDate), NQV_FIELD(active), NQV_FIELD(deviceCode),
     NQV_FIELD(deviceDescription), NQV_FIELD(deviceModel), NQV_FIELD(deviceSerialNumber),
     NQV_FIELD(deviceSubtype), NQV_FIELD(lastUsedDate), NQV_FIELD(name), NQV_FIELD(serviceCode),
     NQV_FIELD(userTkey)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXRegisterDeviceTokenResponse,
    {NQV_FIELD(userTkey), NQV_FIELD(authnDataElement), NQV_FIELD(expirationTime), NQV_FIELD(token),
     NQV_FIELD(affiliateCode)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXUserProfileResponse,
    {NQV_FIELD(displayName), NQV_FIELD(tkey), NQV_FIELD(masterTkey), NQV_FIELD(affiliateCode),
     NQV_FIELD(preferences), NQV_FIELD(registrationWorkflow), NQV_FIELD(masterPin),
     NQV_FIELD(affiliateToken), NQV_FIELD(deviceActivations), NQV_FIELD(services),
     NQV_FIELD(parentalControls), NQV_FIELD(privacyPolicies), NQV_FIELD(mobilePhoneNumber),
     NQV_FIELD(registrationState), NQV_FIELD(statusCode), NQV_FIELD(emailAddress), NQV_FIELD(city),
     NQV_FIELD(country), NQV_FIELD(zipCode), NQV_FIELD(defaultSubAccountTHEARating),
     NQV_FIELD(defaultSubAccountTVRating), NQV_FIELD(householdId)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXUserServiceLinkResponse,
    {NQV_FIELD(authorized), NQV_FIELD(registrationDate), NQV_FIELD(serviceCode)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXClientLoginRequest,
    {NQV_FIELD(theatricalRating), NQV_FIELD(emailAddress), NQV_FIELD(affiliateAccountId),
     NQV_FIELD(affiliateCode), NQV_FIELD(loginStatus), NQV_FIELD(affiliateHouseholdId),
     NQV_FIELD(affiliateErrorMessage), NQV_FIELD(masterUserTkey), NQV_FIELD(relayState),
     NQV_FIELD(registrationWorkflow), NQV_FIELD(rememberMeToken), NQV_FIELD(affiliateCountry),
     NQV_FIELD(affiliateErrorCode), NQV_FIELD(tvRating)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXPrivacyPolicy,
    {NQV_FIELD(acceptDate), NQV_FIELD(service), NQV_FIELD(version)},
    {{"@acceptDate", "acceptDate"}, {"@service", "service"}, {"@version", "version"}},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAllResponses,
    {NQV_FIELD(allResponses)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXNameValuePair,
    {NQV_FIELD(name), NQV_FIELD(value)},
    {},
    {})

}  // namespace nqv
