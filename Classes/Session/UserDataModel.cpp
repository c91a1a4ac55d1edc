/*
 * Builds a profile model from one profile reply by copying its fields and turning record lists and
 * name-value lists into vectors. The helpers unwrap optional list fields into plain vectors. The
 * builder needs the process-wide provider list to resolve the provider code, and the configuration
 * to turn rating values into parental-control records.
 */
#include "Classes/Session/UserDataModel.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/QXResponses/QXCountry+Extensions.hpp"
#include "Classes/Configuration/QXParentalControl.hpp"
#include "Classes/QXResponses/QXAffiliateResponses.hpp"
#include "Classes/QXResponses/QXProfileResponses.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/TextValues.hpp"

namespace nqv {
namespace {

template <typename Record>
std::vector<std::shared_ptr<Record>> recordsOf(const fields::RecordList<Record>& list) {
    std::vector<std::shared_ptr<Record>> records;
    // An absent list gives an empty vector, never an error.
    if (!list) return records;
    for (const auto& reference : *list) {
        // Entries of another class than declared are left out rather than handed on unchecked.
        if (auto record = reference.get()) records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::shared_ptr<QXNameValuePair>> pairsOf(const fields::Record<QXAllResponses>& wrapper) {
    auto all = wrapper.get();
    // A missing wrapper record gives no pairs.
    if (!all) return {};
    return recordsOf(all->allResponses);
}

}  // namespace

std::shared_ptr<UserDataModel> UserDataModel::initWithProfileResponse(const QXUserProfileResponse& response) {
    auto affiliateList = getAffiliateList();
    if (!affiliateList) {
        // The providers load at launch before any sign-in can finish; without them there is no
        // sound model to build, so the caller gets none instead of a crash.
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("[UserDataModel getAffiliateList]"));
        return nullptr;
    }
    auto model = std::make_shared<UserDataModel>();
    if (response.affiliateCode) {
        // A code the list does not know leaves the provider null; the rest of the model is still
        // filled.
        if (auto shared = affiliateList->affiliateForCode(*response.affiliateCode)) {
            // A copy: the viewer's provider token must not be written into the shared list.
            model->affiliate_ = std::make_shared<AffiliateDataModel>(*shared);
        }
    }
    // Text fields are copied as they stand; a field absent from the reply stays absent in the
    // model.
    model->username_ = response.displayName;
    model->tkey_ = response.tkey;
    model->masterTkey_ = response.masterTkey;
    model->registrationWorkflow_ = response.registrationWorkflow;
    // An absent PIN flag reads as false.
    model->masterPinIsSet_ = response.masterPin && response.masterPin->boolValue();
    model->deviceActivations_ = recordsOf(response.deviceActivations);
    model->services_ = recordsOf(response.services);
    for (const auto& pair : pairsOf(response.preferences)) {
        // Each matching pair overwrites the previous result, so the last MARKETING_OPT_IN pair
        // decides; a missing value is read as empty text.
        if (pair->name && *pair->name == "MARKETING_OPT_IN") {
            model->newsletterOptIn_ = platform::textBoolValue(pair->value.value_or(""));
        }
    }
    for (const auto& pair : pairsOf(response.parentalControls)) {
        if (!pair->name) continue;
        const std::string& name = *pair->name;
        // Only the theatrical and TV types are used; other names are skipped, and a repeated name
        // replaces the earlier record.
        if (name != kParentalControlTypeTheatrical && name != kParentalControlTypeTV) continue;
        auto record = AppConfiguration::parentalControlForType(name, pair->value.value_or(""));
        if (name == kParentalControlTypeTheatrical) model->parentalControlTheatrical_ = std::move(record);
        else model->parentalControlTV_ = std::move(record);
    }
    model->privacyPolicies_ = recordsOf(response.privacyPolicies);
    // A reply without a country leaves the country null.
    if (response.country) model->country_ = QXCountryExtensions::countryForName(*response.country);
    model->registrationState_ = response.registrationState;
    model->statusCode_ = response.statusCode;
    model->emailAddress_ = response.emailAddress;
    model->mobilePhoneNumber_ = response.mobilePhoneNumber;
    model->zipCode_ = response.zipCode;
    model->city_ = response.city;
    model->defaultSubAccountTHEARatingCode_ = response.defaultSubAccountTHEARating;
    model->defaultSubAccountTVRatingCode_ = response.defaultSubAccountTVRating;
    return model;
}

}  // namespace nqv
