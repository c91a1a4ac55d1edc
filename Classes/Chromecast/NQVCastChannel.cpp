/*
 * Carries requests and reports on the receiver's custom namespace. request sends a typed message
 * with a fresh ID and parks its provider in requestsTable_. didReceiveTextMessage passes
 * asset-details and player-state reports to the state delegate and settles the waiting request
 * whose ID the reply echoes. didDisconnect rejects whatever still waits.
 */
#include "Classes/Chromecast/NQVCastChannel.hpp"

#include <cmath>
#include <cstdint>

#include "Platform/Foundation/SystemLog.hpp"

namespace nqv {

NQVCastChannel::NQVCastChannel() : platform::cast::CastChannel(kNQVCastNamespace) {}

Promise<nlohmann::json> NQVCastChannel::loadAssetDetail() { return request(NQVCKMessageTypeAssetDetails, "asset details"); }

Promise<nlohmann::json> NQVCastChannel::loadPlayerState() { return request(NQVCKMessageTypePlayerState, "player state"); }

Promise<nlohmann::json> NQVCastChannel::request(const char* type, const char* logName) {
    PromiseProvider<nlohmann::json> provider;
    const std::int64_t requestID = generateRequestID();
    // Member order is the wire order: "type" first, then "requestID".
    nlohmann::ordered_json ordered;
    ordered["type"] = type;
    ordered["requestID"] = requestID;
    // The ordered text is parsed back into a plain json, which keeps its keys sorted;
    // sendDictionaryMessage then puts "type" first again on the wire.
    const nlohmann::json message = nlohmann::json::parse(ordered.dump());
    // When sending fails, the provider is rejected at once and nothing is stored, so the table
    // holds only requests that went out.
    if (auto error = sendDictionaryMessage(message)) {
        provider.reject(error);
        return provider.promise();
    }
    platform::logFormat(platform::LogLevel::Info, "making '{}' request with ID: {}", logName, requestID);
    requestsTable_.emplace(requestID, provider);
    return provider.promise();
}

platform::ErrorPtr NQVCastChannel::sendDictionaryMessage(const nlohmann::json& message) {
    std::string text;
    try {
        // "type" leads when present, as the receiver reads it first.
        nlohmann::ordered_json ordered;
        if (message.is_object() && message.contains("type")) {
            ordered["type"] = message["type"];
            for (const auto& [key, value] : message.items())
                if (key != "type") ordered[key] = value;
        } else {
            ordered = nlohmann::ordered_json::parse(message.dump());
        }
        // Strict handling makes invalid UTF-8 in a string throw, which the catch turns into an
        // error instead of sending the text.
        text = ordered.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& error) {
        return platform::makeError("com.nqv.json", 0, {{platform::kLocalizedDescriptionKey, error.what()}});
    }
    if (sendTextMessage(text)) return nullptr;
    return platform::makeError(kNQVCastChannelErrorDomain, kNQVCastChannelErrorNotSent, message);
}

Promise<nlohmann::json> NQVCastChannel::setClosedCaptions(bool, const nlohmann::json&) {
    generateRequestID();
    return PromiseProvider<nlohmann::json>().promise();
}

void NQVCastChannel::didReceiveTextMessage(const std::string& message) {
    // Parsed without exceptions: bad text gives a discarded value, which is logged and dropped.
    const auto object = nlohmann::json::parse(message, nullptr, false);
    if (object.is_discarded()) {
        platform::logMessage(platform::LogLevel::Warning,
                             "Unexpected error parsing JSON received via Chromecast NQV Channel: not valid JSON");
        return;
    }
    if (!object.is_object()) {
        platform::logMessage(platform::LogLevel::Warning, "Chromecast NQV Channel dropped a message that is not an object");
        return;
    }
    platform::logFormat(platform::LogLevel::Debug, "Incoming Message: {}", object.value("type", std::string("(no type)")));
    const auto type = object.find("type");
    auto delegate = stateDelegate_.lock();
    // The delegate sees the record before it is kept as playerState_; the latest report of either
    // kind replaces the previous one.
    if (type != object.end() && *type == NQVCKMessageTypeAssetDetails) {
        auto details = std::make_shared<ChromecastAssetDetails>(ChromecastAssetDetails::fromJSON(object));
        if (delegate) delegate->assetDetailsDidChange(*details);
        playerState_ = details;
    } else if (type != object.end() && *type == NQVCKMessageTypePlayerState) {
        auto state = std::make_shared<ChromecastPlayerState>(ChromecastPlayerState::fromJSON(object));
        if (delegate) delegate->playerStateDidChange(*state);
        playerState_ = state;
    }
    // Only a number matches, compared by value (5.0 is 5): requests are stored under numbers, and
    // text such as "5" is another key.
    const auto requestID = object.find("requestID");
    if (requestID == object.end() || !requestID->is_number()) return;
    std::int64_t number = 0;
    if (requestID->is_number_float()) {
        const double value = requestID->get<double>();
        // For example, 5.0 passes as 5, while 5.5 fails the trunc check. Values at or beyond 9e15,
        // and NaN (which fails the < test), are dropped before the cast.
        if (!(std::abs(value) < 9.0e15) || std::trunc(value) != value) return;
        number = static_cast<std::int64_t>(value);
    } else if (requestID->is_number_unsigned()) {
        const auto value = requestID->get<std::uint64_t>();
        // Unsigned values above INT64_MAX cannot match a stored ID and do not fit the signed cast,
        // so they are dropped.
        if (value > static_cast<std::uint64_t>(INT64_MAX)) return;
        number = static_cast<std::int64_t>(value);
    } else {
        number = requestID->get<std::int64_t>();
    }
    auto pending = requestsTable_.find(number);
    if (pending == requestsTable_.end()) return;
    auto provider = pending->second;
    // Erased before fulfilling, so a second reply with the same ID finds nothing, and code run by
    // the fulfilment can change the table.
    requestsTable_.erase(pending);
    provider.fulfill(object);
}

void NQVCastChannel::didDisconnect() {
    // The table is swapped out empty first, so any request started by a rejection lands in a fresh
    // table rather than the one being walked.
    auto pending = std::exchange(requestsTable_, {});
    for (auto& [requestID, provider] : pending)
        provider.reject(platform::makeError(kNQVCastChannelErrorDomain, kNQVCastChannelErrorDisconnected));
}

}  // namespace nqv
