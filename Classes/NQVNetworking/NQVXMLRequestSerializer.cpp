/*
 * Encodes request parameters as XML. Methods that encodesParametersInURI selects go to the base
 * form encoder. Other methods get the default headers and, when the parameters are not null, an
 * XML body built by XMLDictionary.
 */
#include "Classes/NQVNetworking/NQVXMLRequestSerializer.hpp"

#include "Platform/Net/XMLDictionary.hpp"

namespace nqv {

std::shared_ptr<NQVXMLRequestSerializer> NQVXMLRequestSerializer::serializer() {
    return std::make_shared<NQVXMLRequestSerializer>();
}

std::optional<platform::net::URLRequest> NQVXMLRequestSerializer::requestBySerializingRequest(
    const platform::net::URLRequest& request, const nlohmann::json& parameters, platform::ErrorPtr& error) const {
    // Cleared first, so a stale error in the caller's variable cannot make requestWithURL reject.
    error = nullptr;
    if (encodesParametersInURI(request.httpMethod)) {
        return HTTPRequestSerializer::requestBySerializingRequest(request, parameters, error);
    }
    auto result = requestWithDefaultHeaders(request);
    // Null parameters leave the body empty and add no Content-Type.
    if (!parameters.is_null()) {
        if (!result.headers.contains("Content-Type")) result.headers.set("Content-Type", "text/xml");
        result.body = platform::net::XMLDictionary::XMLStringFromDictionary(parameters);
    }
    return result;
}

}  // namespace nqv
