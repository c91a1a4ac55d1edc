#pragma once
// Keyed archiving of the device-registration token: its five fields under their own names, in
// the order "userTkey", "authnDataElement", "expirationTime", "token", "affiliateCode". The
// archive is a JSON object; an absent field is not written, the expiry is written as seconds
// since 1970. The inherited envelope fields are not archived. Any thread.

#include <memory>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXProfileResponses.hpp"

namespace nqv {

nlohmann::json encodeWithCoder(const QXRegisterDeviceTokenResponse& token);
// A new record read from an archive: a key the archive lacks (or holds in another type) leaves
// its field absent; null when the archive is not an object.
std::shared_ptr<QXRegisterDeviceTokenResponse> initWithCoder(const nlohmann::json& archive);

}  // namespace nqv
