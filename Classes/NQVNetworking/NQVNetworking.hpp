#pragma once
// The one object through which the application speaks HTTP. Each operation builds a request
// with the encoder of its request type, sends it, and returns at once a promise fulfilled with
// an NQVNetworkingResponse (response and decoded body) or rejected with the failure: a
// transport error, −1011 for a status outside 200 to 299, −1016 for an unaccepted content
// type, or the decoder's error. Cancelling the promise cancels the HTTP transfer; a late
// completion then changes nothing. URLs beginning with "mock:" are answered at once, on the
// calling thread, from the documents in the resources' Mock folder, without the network.
//
// Any thread. A client made with the default constructor shares the cookie jar and cache of
// the process and completes on the global default queue; one made with an identifier has its
// own jar and cache and completes on the main queue. Its requests keep their own promises
// alive; the client itself may go away while they run.
//
// The class also reports the network state (hasConnection, isOnWifi, isOnCellular) from the
// process's reachability monitor, started on the class's first use; the status is written on
// the main queue and read from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/NQVNetworking/NQVNetworkingResponse.hpp"
#include "Classes/NQVNetworking/NQVNetworkingTypes.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Foundation/ReadingOptions.hpp"
#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/HTTPRequestSerializer.hpp"
#include "Platform/Net/HTTPResponseSerializer.hpp"
#include "Platform/Net/HTTPSessionManager.hpp"
#include "Platform/Net/URLCache.hpp"

namespace nqv {

class NQVNetworking {
public:
    using ResponsePromise = Promise<NQVNetworkingResponsePtr>;
    // Fills the "${NAME}" variables of a mock document's text.
    using VariableFiller = std::function<std::string(const std::string&)>;

    // The shared cookie jar and cache; completions on the global default queue.
    NQVNetworking();
    // A jar and a cache of its own (4 MiB in memory, 20 MiB on disk at `identifier`);
    // completions on the main queue.
    explicit NQVNetworking(const std::string& identifier);

    // Requests of every client whose replies have not been handed on yet (any thread): a caller
    // that waits for the application to settle waits while this is above zero.
    static std::size_t requestsInFlight();

    const platform::net::HTTPSessionManagerPtr& sessionManager() const { return sessionManager_; }
    void setSessionManager(platform::net::HTTPSessionManagerPtr manager) { sessionManager_ = std::move(manager); }
    const platform::net::CookieJarPtr& cookies() const { return cookies_; }
    void setCookies(platform::net::CookieJarPtr cookies) { cookies_ = std::move(cookies); }
    const platform::net::URLCachePtr& urlCache() const { return urlCache_; }
    void setUrlCache(platform::net::URLCachePtr cache) { urlCache_ = std::move(cache); }

    // Parameters are a JSON object, or null for none.
    ResponsePromise GET(const std::string& urlString, const nlohmann::json& parameters, NQVResponseType responseType);
    ResponsePromise POST(const std::string& urlString, const nlohmann::json& parameters, NQVResponseType responseType);
    ResponsePromise POSTJSON(const std::string& urlString, const nlohmann::json& parameters,
                             NQVResponseType responseType);
    ResponsePromise POSTXML(const std::string& urlString, const nlohmann::json& parameters,
                            NQVResponseType responseType);
    ResponsePromise POSTXML(const std::string& urlString, const nlohmann::json& parameters, const std::string& body,
                            NQVResponseType responseType);
    ResponsePromise POSTFORM(const std::string& urlString, const nlohmann::json& parameters,
                             const platform::net::HTTPHeaders& headers, NQVResponseType responseType);
    ResponsePromise requestWithURL(const std::string& urlString, const std::string& method,
                                   const platform::net::HTTPHeaders& headers, const nlohmann::json& parameters,
                                   NQVRequestType requestType, NQVResponseType responseType);
    // The general operation. An empty URL fails the precondition "urlString.length > 0"; a
    // request type without an encoder fails with "Unable to find a matching request serializer".
    // A URL that still holds a "${NAME}" template variable is never requested: the promise
    // rejects ("com.nqv.networking"/1).
    ResponsePromise requestWithURL(const std::string& urlString, const std::string& method,
                                   const platform::net::HTTPHeaders& headers, const nlohmann::json& parameters,
                                   const std::optional<std::string>& body, NQVRequestType requestType,
                                   NQVResponseType responseType);

    ResponsePromise createPromiseWithRequest(platform::net::URLRequest request, NQVResponseType responseType);

    // A new encoder for the request type (null for an unknown type).
    static std::shared_ptr<platform::net::HTTPRequestSerializer> serializerForRequestType(int requestType);
    // A new decoder for the reply type: JSON (widened by "text/html"), XML, or null (raw).
    static std::shared_ptr<platform::net::HTTPResponseSerializer> serializerForResponseType(int responseType);

    // A mock document's JSON value after its variables were filled; null when it is missing,
    // refused or not JSON (or, without FragmentsAllowed, not an object or a list).
    static nlohmann::json JSONObjectWithResource(const std::string& name,
                                                 platform::JSONReadingOptions options = platform::JSONReadingOptions::None);
    // A mock document's bytes; absent when it is missing or refused.
    static std::optional<std::string> dataWithResource(const std::string& name,
                                                       platform::DataReadingOptions options = platform::DataReadingOptions::None);
    // Mock documents are read from the resources' Mock folder only: a name that is empty or
    // holds "/", "\\" or ".." is refused.
    static bool isAcceptableMockName(const std::string& name);
    // The filler of mock documents' variables. The layer above that knows the URL registry sets
    // the registry's as the default (the data layer does, when it is first made); a filler set
    // with setResourceVariableFiller wins over the default, and null goes back to it. With
    // neither, variables stay as they are written.
    static void setDefaultResourceVariableFiller(VariableFiller filler);
    static void setResourceVariableFiller(VariableFiller filler);

    static bool hasConnection();
    static bool isOnWifi();
    static bool isOnCellular();

private:
    static void startMonitoringOnce();
    ResponsePromise mockResponse(const std::string& urlString, NQVResponseType responseType);

    platform::net::HTTPSessionManagerPtr sessionManager_;
    platform::net::CookieJarPtr cookies_;
    platform::net::URLCachePtr urlCache_;
};

using NQVNetworkingPtr = std::shared_ptr<NQVNetworking>;

}  // namespace nqv
