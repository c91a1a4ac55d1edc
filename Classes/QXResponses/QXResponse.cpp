/*
 * Builds the envelope's diagnostic text. It makes a JSON summary of the body's type and the four
 * metadata values, writing JSON null for each one that is absent, and prints that summary after
 * the class name and the object's address.
 */
#include "Classes/QXResponses/QXResponse.hpp"

#include <fmt/format.h>

#include "Classes/QXResponses/QXRecordDefinition.hpp"

namespace nqv {

NQV_RESPONSE_CLASS_TABLE(QXResponse,
    {NQV_FIELD(body), NQV_FIELD(cacheExpiration), NQV_FIELD(responseType), NQV_FIELD(returnCode),
     NQV_FIELD(serverVersion)},
    {},
    {})

namespace {

// A record body reports its own class name, and any other body gets a fixed name for its kind. An
// absent body gives JSON null, so the summary always has a "type" key.
nlohmann::json typeNameOfBody(const QXValue& body) {
    if (body.isAbsent()) return nullptr;
    if (auto record = body.record()) return std::string(record->className());
    if (body.list()) return "NSArray";
    if (body.text()) return "NSString";
    return "NSObject";
}

}  // namespace

std::string QXResponse::description() const {
    nlohmann::json summary = nlohmann::json::object();
    summary["type"] = typeNameOfBody(body);
    summary["responseType"] = responseType ? nlohmann::json(*responseType) : nlohmann::json(nullptr);
    auto numberText = [](const fields::Number& number) {
        return number ? nlohmann::json(number->stringValue()) : nlohmann::json(nullptr);
    };
    summary["returnCode"] = numberText(returnCode);
    summary["serverVersion"] = numberText(serverVersion);
    summary["cacheExpiration"] = cacheExpiration ? nlohmann::json(platform::dateDescription(*cacheExpiration)) : nlohmann::json(nullptr);
    // The address tells apart envelopes whose summaries are equal.
    return fmt::format("<{}: {}>: {}", className(), static_cast<const void*>(this), reportText(summary));
}

}  // namespace nqv
