#pragma once
// The form request encoder of the HTTP platform, and the base of the other request encoders.
// It sets the default headers (Accept-Language, User-Agent; worked out when the encoder is
// made) on every request that lacks them, and writes the parameters as form text: into the
// query string for GET, HEAD and DELETE, otherwise as the body. A map of parameters is a JSON
// object; null means no parameters. One encoder per request; not shared between threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/HTTPHeaders.hpp"
#include "Platform/Net/URLRequest.hpp"

namespace platform::net {

class HTTPRequestSerializer {
public:
    HTTPRequestSerializer();
    virtual ~HTTPRequestSerializer() = default;

    static std::shared_ptr<HTTPRequestSerializer> serializer();

    const HTTPHeaders& HTTPRequestHeaders() const { return defaultHeaders_; }
    void setValueForHTTPHeaderField(std::string value, std::string_view field) { defaultHeaders_.set(field, std::move(value)); }
    // "GET", "HEAD", "DELETE".
    const std::vector<std::string>& HTTPMethodsEncodingParametersInURI() const { return methodsInURI_; }

    // A new request for the method and URL text with the parameters written in; absent, with
    // `error` set, when the parameters cannot be written.
    std::optional<URLRequest> requestWithMethod(const std::string& method, const std::string& urlString,
                                                const nlohmann::json& parameters, ErrorPtr& error) const;
    virtual std::optional<URLRequest> requestBySerializingRequest(const URLRequest& request,
                                                                  const nlohmann::json& parameters,
                                                                  ErrorPtr& error) const;

protected:
    bool encodesParametersInURI(const std::string& method) const;
    // A copy of the request with each default header it lacks.
    URLRequest requestWithDefaultHeaders(const URLRequest& request) const;
    // The request with the form text of the parameters appended to its URL.
    static URLRequest requestWithQuery(URLRequest request, const nlohmann::json& parameters);

private:
    HTTPHeaders defaultHeaders_;
    std::vector<std::string> methodsInURI_{"GET", "HEAD", "DELETE"};
};

// The form text of a parameter map: pairs sorted by key, nested maps as "key[sub]", lists as
// "key[]", each "key=value" percent-escaped in UTF-8 (a null value gives the key alone), joined
// by "&".
std::string queryStringFromParameters(const nlohmann::json& parameters);
// Escapes all but letters, digits and "-._~"; keys also keep "[" and "]".
std::string percentEscapedQueryKey(std::string_view key);
std::string percentEscapedQueryValue(std::string_view value);
// The text form of a parameter value (texts as they are, numbers in plain decimal).
std::string parameterText(const nlohmann::json& value);

}  // namespace platform::net
