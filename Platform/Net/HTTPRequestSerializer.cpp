/*
 * Turns JSON parameters into form-encoded text and builds requests from it. appendPairs flattens
 * nested objects and arrays into bracketed keys, and queryStringFromParameters joins the pairs
 * with "&". requestBySerializingRequest puts that text in the URL for the methods in methodsInURI_
 * and in the body for any other method. Each serializer copies its Accept-Language and User-Agent
 * values from per-thread caches when it is made, and adds them to requests that lack them.
 */
#include "Platform/Net/HTTPRequestSerializer.hpp"

#include <algorithm>
#include <optional>
#include <tuple>

#include "Platform/Net/ClientDescription.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/Net/URL.hpp"

namespace platform::net {
namespace {

std::string percentEscaped(std::string_view text, bool keepBrackets) {
    return URL::percentEncoded(text, keepBrackets ? "-._~[]" : "-._~");
}

void appendPairs(const std::string& key, const nlohmann::json& value, std::vector<std::string>& pairs) {
    if (value.is_object()) {
        // A JSON object iterates its keys in ascending order.
        for (const auto& [nestedKey, nestedValue] : value.items()) {
            // Example: {"a":{"b":1},"c":[1,2],"d":null} gives a[b]=1, c[]=1, c[]=2 and d. Keys
            // keep their brackets unescaped, while values escape them.
            appendPairs(key.empty() ? nestedKey : key + "[" + nestedKey + "]", nestedValue, pairs);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) appendPairs(key + "[]", element, pairs);
    } else if (value.is_null()) {
        pairs.push_back(percentEscapedQueryKey(key));
    } else {
        pairs.push_back(percentEscapedQueryKey(key) + "=" + percentEscapedQueryValue(parameterText(value)));
    }
}

// The default header values, formatted again only when what they are made of changes: reading
// the languages and the client's description is cheap, formatting and transliterating them is
// not, and an encoder is made for every request. One cache per thread, so no lock.
const std::string& acceptLanguageValue() {
    thread_local std::vector<std::string> languages;
    thread_local std::string value;
    auto current = preferredLanguages();
    if (value.empty() || current != languages) {
        value = acceptLanguageHeaderValue(current);
        languages = std::move(current);
    }
    return value;
}

const std::string& userAgentValue() {
    thread_local std::optional<ClientDescription> description;
    thread_local std::string value;
    auto current = currentClientDescription();
    auto fields = [](const ClientDescription& d) {
        return std::tie(d.executableName, d.bundleIdentifier, d.shortVersion, d.bundleVersion, d.deviceModel,
                        d.systemVersion, d.screenScale);
    };
    // Only these fields are compared, so a change to any other field of the description keeps the
    // cached value.
    if (!description || fields(current) != fields(*description)) {
        value = userAgentHeaderValue(current);
        description = std::move(current);
    }
    return value;
}

}  // namespace

std::string parameterText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return {};
    // Numbers and nested values become compact JSON text, and invalid UTF-8 inside them is
    // replaced instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string percentEscapedQueryKey(std::string_view key) { return percentEscaped(key, true); }

std::string percentEscapedQueryValue(std::string_view value) { return percentEscaped(value, false); }

std::string queryStringFromParameters(const nlohmann::json& parameters) {
    std::vector<std::string> pairs;
    appendPairs({}, parameters, pairs);
    std::string query;
    for (const auto& pair : pairs) {
        if (!query.empty()) query += '&';
        query += pair;
    }
    return query;
}

HTTPRequestSerializer::HTTPRequestSerializer() {
    defaultHeaders_.set("Accept-Language", acceptLanguageValue());
    defaultHeaders_.set("User-Agent", userAgentValue());
}

std::shared_ptr<HTTPRequestSerializer> HTTPRequestSerializer::serializer() {
    return std::make_shared<HTTPRequestSerializer>();
}

std::optional<URLRequest> HTTPRequestSerializer::requestWithMethod(const std::string& method,
                                                                   const std::string& urlString,
                                                                   const nlohmann::json& parameters,
                                                                   ErrorPtr& error) const {
    URLRequest request;
    request.url = urlString;
    request.httpMethod = method;
    return requestBySerializingRequest(request, parameters, error);
}

bool HTTPRequestSerializer::encodesParametersInURI(const std::string& method) const {
    // The method is upper-cased before the search, so its case in the call does not matter.
    return std::find(methodsInURI_.begin(), methodsInURI_.end(), ascii::uppercased(method)) != methodsInURI_.end();
}

URLRequest HTTPRequestSerializer::requestWithDefaultHeaders(const URLRequest& request) const {
    URLRequest copy = request;
    for (const auto& [name, value] : defaultHeaders_.fields()) {
        // Headers already on the request win over the defaults.
        if (!copy.headers.contains(name)) copy.headers.set(name, value);
    }
    return copy;
}

URLRequest HTTPRequestSerializer::requestWithQuery(URLRequest request, const nlohmann::json& parameters) {
    auto query = queryStringFromParameters(parameters);
    // The query goes before a fragment, after "&" when the URL already has a query.
    auto fragment = request.url.find('#');
    auto beforeFragment = request.url.substr(0, fragment);
    auto separator = beforeFragment.find('?') == std::string::npos ? "?" : "&";
    request.url = beforeFragment + separator + query +
                  (fragment == std::string::npos ? std::string() : request.url.substr(fragment));
    return request;
}

std::optional<URLRequest> HTTPRequestSerializer::requestBySerializingRequest(const URLRequest& request,
                                                                             const nlohmann::json& parameters,
                                                                             ErrorPtr& error) const {
    // error is cleared first and nothing below sets it, so a request always comes back.
    error = nullptr;
    URLRequest result = requestWithDefaultHeaders(request);
    // Null parameters leave the URL and body unchanged, and only the default headers are added.
    if (parameters.is_null()) return result;
    if (encodesParametersInURI(result.httpMethod)) return requestWithQuery(std::move(result), parameters);
    // A Content-Type the caller set is kept as it is.
    if (!result.headers.contains("Content-Type")) {
        result.headers.set("Content-Type", "application/x-www-form-urlencoded");
    }
    result.body = queryStringFromParameters(parameters);
    return result;
}

}  // namespace platform::net
