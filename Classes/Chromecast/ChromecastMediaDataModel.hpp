#pragma once
// The description of one programme to cast: what the receiver application needs to play it for
// this viewer (the viewer's key, the programme's key, the provider site's sign-in cookies, the
// device id). `serialize` gives the custom data that travels with the media load. Built once
// (any queue), then only read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Chromecast/ChromecastDevice.hpp"

namespace nqv {


class QXAssetResponse;
class UserDataModel;

class ChromecastMediaDataModel {
public:
    // The programme's asset record, the signed-in viewer (or none), the "saml" and "auth" cookie
    // values (or none) and the cast device.
    static std::shared_ptr<ChromecastMediaDataModel> initWithQXAssetResponse(const QXAssetResponse& asset,
                                                                             const std::shared_ptr<const UserDataModel>& user,
                                                                             std::optional<std::string> saml,
                                                                             std::optional<std::string> auth,
                                                                             const std::shared_ptr<const ChromecastDevice>& device);

    // The load's custom data; a missing field leaves its key out.
    nlohmann::json serialize() const;

    std::int64_t startPosition() const { return startPosition_; }
    const std::optional<std::string>& userTkey() const { return userTkey_; }
    const std::optional<std::string>& featureTkey() const { return featureTkey_; }
    // As the asset record holds it (number or truth value); null when absent.
    const nlohmann::json& isFree() const { return isFree_; }
    const std::optional<std::string>& saml() const { return saml_; }
    bool isPreview() const { return isPreview_; }
    const std::string& language() const { return language_; }
    const std::optional<std::int64_t>& displayCC() const { return displayCC_; }
    const std::optional<std::string>& authCookie() const { return authCookie_; }
    const std::optional<nlohmann::json>& ccProperties() const { return ccProperties_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& deviceID() const { return deviceID_; }

private:
    ChromecastMediaDataModel() = default;

    std::int64_t startPosition_ = 0;
    std::optional<std::string> userTkey_;
    std::optional<std::string> featureTkey_;
    nlohmann::json isFree_;
    std::optional<std::string> saml_;
    bool isPreview_ = false;
    std::string language_ = "eng";
    std::optional<std::int64_t> displayCC_;
    std::optional<std::string> authCookie_;
    std::optional<nlohmann::json> ccProperties_;
    std::optional<std::string> title_;
    std::optional<std::string> deviceID_;
};

using ChromecastMediaDataModelPtr = std::shared_ptr<ChromecastMediaDataModel>;

}  // namespace nqv
