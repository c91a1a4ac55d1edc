/*
 * Field tables of the provider records: the provider itself, its type and its country. The keys
 * are listed in the header's member order. Nested records (country, affiliateType and
 * supportedDevices) are filled from the tables of their own classes.
 */
#include "Classes/QXResponses/QXAffiliateResponses.hpp"

#include "Classes/QXResponses/QXRecordDefinition.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"

namespace nqv {

// affiliateCountry is the only key here that needs NQV_FIELD_NAMED. Its member is private with a
// trailing underscore and is exposed only through a read-only accessor, so the key is written
// apart from the member. Every other entry is a public member whose name is its key. A field added
// to QXAffiliate needs a member in the header and an entry in this list.
NQV_RESPONSE_CLASS_TABLE(QXAffiliate,
    {NQV_FIELD(token), NQV_FIELD(gridSortOrder), NQV_FIELD(logoutURL), NQV_FIELD(windowWidth),
     NQV_FIELD(hasSubAccounts), NQV_FIELD(environment), NQV_FIELD(clickableLogoUrl),
     NQV_FIELD(registrationWorkflow), NQV_FIELD(hideOnHTMLActivation), NQV_FIELD(inheritParentalControls),
     NQV_FIELD(inheritUserProfile), NQV_FIELD(isLoginRedirect), NQV_FIELD(name), NQV_FIELD(scaleLoginPage),
     NQV_FIELD(unsupportedDevices), NQV_FIELD(openLinksWithinPage), NQV_FIELD(supportedDevices),
     NQV_FIELD(suspended), NQV_FIELD(registrationEnabled), NQV_FIELD(help), NQV_FIELD(country),
     NQV_FIELD_NAMED("affiliateCountry", affiliateCountry_), NQV_FIELD(affiliateURL), NQV_FIELD(footer),
     NQV_FIELD(code), NQV_FIELD(registrationSuspended), NQV_FIELD(usesIsHoh), NQV_FIELD(validatorType),
     NQV_FIELD(affiliateType), NQV_FIELD(image), NQV_FIELD(windowHeight),
     NQV_FIELD(manageParentalControlsUrl), NQV_FIELD(partnerCode), NQV_FIELD(manageProfileUrl),
     NQV_FIELD(fullDescription)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXAffiliateType,
    {NQV_FIELD(order), NQV_FIELD(code), NQV_FIELD(desc)},
    {},
    {})

NQV_RESPONSE_CLASS_TABLE(QXCountry,
    {NQV_FIELD(name), NQV_FIELD(code), NQV_FIELD(isActive)},
    {},
    {})

}  // namespace nqv
