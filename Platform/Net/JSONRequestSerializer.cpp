/*
 * Writes the parameters as a JSON body, handing methods that carry them in the URL to the form
 * encoder.
 */
#include "Platform/Net/JSONRequestSerializer.hpp"

#include "Platform/Net/URLError.hpp"

namespace platform::net {

std::shared_ptr<JSONRequestSerializer> JSONRequestSerializer::serializer() {
    return std::make_shared<JSONRequestSerializer>();
}

std::optional<URLRequest> JSONRequestSerializer::requestBySerializingRequest(const URLRequest& request,
                                                                             const nlohmann::json& parameters,
                                                                             ErrorPtr& error) const {
    error = nullptr;
    if (encodesParametersInURI(request.httpMethod)) {
        return HTTPRequestSerializer::requestBySerializingRequest(request, parameters, error);
    }
    URLRequest result = requestWithDefaultHeaders(request);
    // Null parameters leave the request with its default headers only: no body and no
    // Content-Type.
    if (parameters.is_null()) return result;
    std::string body;
    try {
        // dump throws for text that is not valid UTF-8; that failure ends in a JSON writing error
        // and no request.
        body = parameters.dump();
    } catch (const nlohmann::json::exception&) {
        error = makeError(kJSONSerializationErrorDomain, kJSONWritingErrorCode,
                          {{kLocalizedDescriptionKey, "The data couldn't be written because it isn't in the correct format."}});
        return std::nullopt;
    }
    // A Content-Type the request already has is kept.
    if (!result.headers.contains("Content-Type")) result.headers.set("Content-Type", "application/json");
    result.body = std::move(body);
    return result;
}

}  // namespace platform::net
