/*
 * Builds the cast description from an asset record, the viewer and the device, and turns it into
 * the load's custom data object. initWithQXAssetResponse fills the fields once, and serialize
 * reads them back under the receiver's key names.
 */
#include "Classes/Chromecast/ChromecastMediaDataModel.hpp"

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/QXResponses/QXCatalogAssetResponses.hpp"

namespace nqv {

namespace {

// Keeps the number's kind in the JSON: a truth value stays a boolean, a real stays a double, and
// anything else goes out as an integer.
nlohmann::json numberAsJSON(const Number& number) {
    if (number.isBoolean()) return number.boolValue();
    if (number.type() == Number::Type::Real) return number.doubleValue();
    return number.integerValue();
}

}  // namespace

std::shared_ptr<ChromecastMediaDataModel> ChromecastMediaDataModel::initWithQXAssetResponse(
    const QXAssetResponse& asset, const std::shared_ptr<const UserDataModel>& user, std::optional<std::string> saml,
    std::optional<std::string> auth, const std::shared_ptr<const ChromecastDevice>& device) {
    std::shared_ptr<ChromecastMediaDataModel> model(new ChromecastMediaDataModel());
    if (user) model->userTkey_ = user->tkey();
    model->featureTkey_ = asset.TKey;
    if (asset.isFree) model->isFree_ = numberAsJSON(*asset.isFree);
    model->saml_ = std::move(saml);
    model->authCookie_ = std::move(auth);
    model->title_ = asset.title;
    if (device) model->deviceID_ = device->deviceID();
    return model;
}

nlohmann::json ChromecastMediaDataModel::serialize() const {
    nlohmann::json data = nlohmann::json::object();
    // Position, isPreview and language always appear, since they hold defaults (0, false, "eng");
    // the rest are left out when absent, and deviceID_ goes out under "deviceId".
    data["position"] = startPosition_;
    if (userTkey_) data["userTkey"] = *userTkey_;
    if (featureTkey_) data["featureTkey"] = *featureTkey_;
    if (!isFree_.is_null()) data["isFree"] = isFree_;
    if (saml_) data["saml"] = *saml_;
    data["isPreview"] = isPreview_;
    data["language"] = language_;
    if (displayCC_) data["displayCC"] = *displayCC_;
    if (authCookie_) data["auth"] = *authCookie_;
    if (ccProperties_) data["ccProperties"] = *ccProperties_;
    if (deviceID_) data["deviceId"] = *deviceID_;
    return data;
}

}  // namespace nqv
