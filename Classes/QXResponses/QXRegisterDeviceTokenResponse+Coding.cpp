/*
 * Converts a device-registration token to a JSON object and back; both functions use the same five
 * keys, so whatever one writes the other reads.
 */
#include "Classes/QXResponses/QXRegisterDeviceTokenResponse+Coding.hpp"

namespace nqv {

// Writes only the fields that are set, so an empty token gives an empty object rather than nulls.
nlohmann::json encodeWithCoder(const QXRegisterDeviceTokenResponse& token) {
    nlohmann::json archive = nlohmann::json::object();
    if (token.userTkey) archive["userTkey"] = *token.userTkey;
    if (token.authnDataElement) archive["authnDataElement"] = *token.authnDataElement;
    if (token.expirationTime) archive["expirationTime"] = platform::dateJSON(*token.expirationTime);
    if (token.token) archive["token"] = *token.token;
    if (token.affiliateCode) archive["affiliateCode"] = *token.affiliateCode;
    return archive;
}

std::shared_ptr<QXRegisterDeviceTokenResponse> initWithCoder(const nlohmann::json& archive) {
    // Anything but a JSON object yields null, which callers must check for.
    if (!archive.is_object()) return nullptr;
    auto token = std::make_shared<QXRegisterDeviceTokenResponse>();
    // A missing key or a non-string value leaves the field unset instead of failing.
    auto readText = [&](const char* key, fields::Text& field) {
        if (auto found = archive.find(key); found != archive.end() && found->is_string()) field = found->get<std::string>();
    };
    readText("userTkey", token->userTkey);
    readText("authnDataElement", token->authnDataElement);
    // A number such as 90 is read as 90 seconds after 1970; any other value goes to dateFromJSON.
    if (auto found = archive.find("expirationTime"); found != archive.end()) {
        // Archives written before dates had their JSON form hold the bare number of seconds.
        if (found->is_number()) token->expirationTime = platform::dateWithTimeIntervalSince1970(found->get<double>());
        else token->expirationTime = platform::dateFromJSON(*found);
    }
    readText("token", token->token);
    readText("affiliateCode", token->affiliateCode);
    return token;
}

}  // namespace nqv
