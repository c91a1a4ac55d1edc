/*
 * Implements the HTTP client declared in the header. Every verb method funnels into the general
 * requestWithURL, which answers "mock:" URLs from bundled documents, refuses URLs that still hold
 * a "${NAME}" variable, and encodes the rest with the serializer for the request type.
 * createPromiseWithRequest then starts a data task whose completion decodes the body with the
 * reply-type decoder and settles the promise. File-scope state is shared by every client: the
 * in-flight counter, the two mock variable fillers under one mutex, and the reachability status.
 * The status is written by a main-queue subscription set up once and read by the three status
 * queries.
 */
#include "Classes/NQVNetworking/NQVNetworking.hpp"

#include <atomic>
#include <cctype>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "Categories/NSError+NQV.hpp"
#include "Classes/NQVNetworking/NQVXMLRequestSerializer.hpp"
#include "Classes/NQVNetworking/NQVXMLResponseSerializer.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/JSONRequestSerializer.hpp"
#include "Platform/Net/JSONResponseSerializer.hpp"
#include "Platform/Net/Reachability.hpp"

namespace nqv {
namespace {

using platform::net::ReachabilityStatus;

// A function-local static, built on first call, so every client in the process shares one counter
// whatever the order of static initialisation.
std::atomic<std::size_t>& inFlightCount() {
    static std::atomic<std::size_t> count{0};
    return count;
}

// The reachability monitor's last report: −1 unknown, 0 not reachable, 1 cellular, 2 Wi-Fi.
std::atomic<int> networkStatus{0};

// Guards both fillers. JSONObjectWithResource copies one out under this lock and runs it after
// releasing it, so a filler can be replaced while another thread is still running the old one.
std::mutex fillerMutex;
NQVNetworking::VariableFiller defaultVariableFiller;
NQVNetworking::VariableFiller variableFiller;

// Matched only at position 0. mockResponse drops its five characters, so "mock:user.json" names
// the document "user.json".
constexpr const char* kMockScheme = "mock:";
// A refused mock document name: type "mock" (domain "com.nqv.mock"), code 1.
constexpr const char* kMockErrorType = "mock";
// Used only by the identifier constructor; default clients use the shared cache.
constexpr std::uint64_t kOwnCacheMemoryCapacity = 4 * 1024 * 1024;
constexpr std::uint64_t kOwnCacheDiskCapacity = 20 * 1024 * 1024;

// The name is checked before the path is built, so the read stays inside the Mock folder. The
// result is absent for a refused name or when contentsOfFile finds nothing.
std::optional<std::string> readMockDocument(const std::string& name) {
    if (!NQVNetworking::isAcceptableMockName(name)) return std::nullopt;
    auto path = platform::Bundle::main().resourceDirectory() / "Mock" / name;
    return platform::contentsOfFile(path);
}

// The first "${NAME}" template variable left in the text (the URL registry's syntax), if any.
std::optional<std::string> unfilledTemplateVariable(const std::string& text) {
    // Each search resumes two characters past the last "${". A "${" not followed by a name and "}"
    // is skipped. For "a/${CODE}/b", start is 2, end stops at 8 on "}", and "${CODE}" is returned.
    for (auto start = text.find("${"); start != std::string::npos; start = text.find("${", start + 2)) {
        auto end = start + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
        // At least one letter, digit or underscore is needed before "}", so "${}" and "${A-B}"
        // pass as filled.
        if (end > start + 2 && end < text.size() && text[end] == '}') return text.substr(start, end + 1 - start);
    }
    return std::nullopt;
}

}  // namespace

// Only the session manager is made here; cookies_ and urlCache_ stay null until a setter fills
// them.
NQVNetworking::NQVNetworking() {
    startMonitoringOnce();
    sessionManager_ = std::make_shared<platform::net::HTTPSessionManager>(
        platform::net::URLSessionConfiguration::defaultSessionConfiguration(),
        platform::DispatchQueue::global(platform::QueuePriority::Default));
}

// The jar and cache made here go into the session configuration and are also kept in the members
// the accessors expose.
NQVNetworking::NQVNetworking(const std::string& identifier) {
    startMonitoringOnce();
    cookies_ = platform::net::CookieJar::makeInMemory();
    urlCache_ = std::make_shared<platform::net::URLCache>(kOwnCacheMemoryCapacity, kOwnCacheDiskCapacity, identifier);
    sessionManager_ = std::make_shared<platform::net::HTTPSessionManager>(
        platform::net::URLSessionConfiguration{cookies_, urlCache_, {}}, platform::DispatchQueue::main());
}

// Each verb fixes the method and the request encoding and passes no headers or body; only POSTFORM
// adds headers and the second POSTXML a body.
NQVNetworking::ResponsePromise NQVNetworking::GET(const std::string& urlString, const nlohmann::json& parameters,
                                                  NQVResponseType responseType) {
    return requestWithURL(urlString, "GET", {}, parameters, std::nullopt, NQVRequestTypeForm, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::POST(const std::string& urlString, const nlohmann::json& parameters,
                                                   NQVResponseType responseType) {
    return requestWithURL(urlString, "POST", {}, parameters, std::nullopt, NQVRequestTypeForm, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::POSTJSON(const std::string& urlString, const nlohmann::json& parameters,
                                                       NQVResponseType responseType) {
    return requestWithURL(urlString, "POST", {}, parameters, std::nullopt, NQVRequestTypeJSON, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::POSTXML(const std::string& urlString, const nlohmann::json& parameters,
                                                      NQVResponseType responseType) {
    return requestWithURL(urlString, "POST", {}, parameters, std::nullopt, NQVRequestTypeXML, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::POSTXML(const std::string& urlString, const nlohmann::json& parameters,
                                                      const std::string& body, NQVResponseType responseType) {
    return requestWithURL(urlString, "POST", {}, parameters, body, NQVRequestTypeXML, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::POSTFORM(const std::string& urlString, const nlohmann::json& parameters,
                                                       const platform::net::HTTPHeaders& headers,
                                                       NQVResponseType responseType) {
    return requestWithURL(urlString, "POST", headers, parameters, std::nullopt, NQVRequestTypeForm, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::requestWithURL(const std::string& urlString, const std::string& method,
                                                             const platform::net::HTTPHeaders& headers,
                                                             const nlohmann::json& parameters,
                                                             NQVRequestType requestType, NQVResponseType responseType) {
    return requestWithURL(urlString, method, headers, parameters, std::nullopt, requestType, responseType);
}

NQVNetworking::ResponsePromise NQVNetworking::requestWithURL(const std::string& urlString, const std::string& method,
                                                             const platform::net::HTTPHeaders& headers,
                                                             const nlohmann::json& parameters,
                                                             const std::optional<std::string>& body,
                                                             NQVRequestType requestType, NQVResponseType responseType) {
    platform::requireParameter(!urlString.empty(), "urlString.length > 0");
    // The mock check comes first, so a mock URL is never refused for a "${" it contains.
    if (urlString.rfind(kMockScheme, 0) == 0) return mockResponse(urlString, responseType);
    // A variable nobody filled (a missing provider code, say) would reach the service verbatim
    // and its echo could be stored as a value.
    if (auto variable = unfilledTemplateVariable(urlString)) {
        platform::logFormat(platform::LogLevel::Error, "Refused a request whose URL holds the unfilled variable {}", *variable);
        return ResponsePromise::rejected(errorWithType(
            "networking", 1, {{platform::kLocalizedDescriptionKey, "The URL holds an unfilled template variable " + *variable}}));
    }

    // A new serializer per call, so settings changed on one request never leak into the next.
    auto serializer = serializerForRequestType(requestType);
    if (!serializer) platform::preconditionFailure("Unable to find a matching request serializer");
    platform::ErrorPtr error;
    auto request = serializer->requestWithMethod(method, urlString, parameters, error);
    // The given body replaces whatever the encoder wrote from the parameters. Content-Length is
    // its byte count, e.g. "3" for "abc".
    if (request && body) {
        request->body = *body;
        request->headers.set("Content-Length", std::to_string(body->size()));
        // The reply type decides this, not the request type (the business-intelligence post).
        if (responseType == NQVResponseTypeXML) request->headers.set("Content-Type", "application/x-www-form-urlencoded");
    }
    // The encoder's error is preferred; a null request with no error gets the generic reason.
    if (!request || error) {
        return ResponsePromise::rejected(error ? error : nqvExceptionWithReason("The request could not be encoded"));
    }
    // Caller headers go on last, so they override any of the same name set by the encoder or the
    // body step, Content-Type included.
    for (const auto& [name, value] : headers.fields()) request->headers.set(name, value);
    return createPromiseWithRequest(std::move(*request), responseType);
}

std::size_t NQVNetworking::requestsInFlight() { return inFlightCount().load(); }

NQVNetworking::ResponsePromise NQVNetworking::createPromiseWithRequest(platform::net::URLRequest request,
                                                                       NQVResponseType responseType) {
    PromiseProvider<NQVNetworkingResponsePtr> provider;
    // Null for raw replies. The completion then keeps the session's object as the body without
    // decoding it.
    auto decoder = serializerForResponseType(responseType);
    // The task holds this completion and the completion holds the provider, so a running
    // request keeps its promise alive; the cancellation work holds the task weakly.
    inFlightCount().fetch_add(1);
    auto task = sessionManager_->dataTaskWithRequest(
        std::move(request), [provider, decoder](platform::net::HTTPResponsePtr response, std::any object,
                                                platform::ErrorPtr error) {
            // Counted down after the promise has handed the reply on to its consumers' queues.
            struct CountDown {
                // Runs on every exit of the completion, the early return after rejection included.
                ~CountDown() { inFlightCount().fetch_sub(1); }
            } countDown;
            std::any body = std::move(object);
            if (!error && decoder) {
                // Only a std::string body reaches the decoder as bytes; any other object is handed
                // on as no data.
                auto bytes = std::any_cast<std::string>(&body);
                std::optional<std::string> data = bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
                // The decoder may set error here, which turns the result into a rejection below.
                body = decoder->responseObjectForResponse(response, data, error);
            }
            if (error) {
                provider.reject(std::move(error));
                return;
            }
            auto record = std::make_shared<NQVNetworkingResponse>();
            record->setResponse(std::move(response));
            record->setBody(std::move(body));
            provider.fulfill(std::move(record));
        });
    task->resume();
    // If the task has already been released, the lock fails and cancelling does nothing.
    provider.cancelled([weakTask = std::weak_ptr<platform::net::URLSessionDataTask>(task)] {
        if (auto task = weakTask.lock()) task->cancel();
    });
    return provider.promise();
}

NQVNetworking::ResponsePromise NQVNetworking::mockResponse(const std::string& urlString, NQVResponseType responseType) {
    // Everything after "mock:" is the document name.
    auto name = urlString.substr(std::string(kMockScheme).size());
    if (!isAcceptableMockName(name)) {
        platform::logMessage(platform::LogLevel::Error, "Refused a mock document name");
        return ResponsePromise::rejected(
            errorWithType(kMockErrorType, 1, {{platform::kLocalizedDescriptionKey, "Refused a mock document name"}}));
    }
    auto record = std::make_shared<NQVNetworkingResponse>();
    // A fabricated status-200 reply whose URL is the mock URL itself, with no headers.
    record->setResponse(std::make_shared<platform::net::HTTPResponse>(urlString, 200, "1.1", platform::net::HTTPHeaders{}));
    // XML reply types get no body. A missing or unreadable document still fulfils the promise,
    // only with an empty body.
    if (responseType == NQVResponseTypeRaw) {
        if (auto data = dataWithResource(name)) record->setBody(std::move(*data));
    } else if (responseType == NQVResponseTypeJSON) {
        if (auto document = JSONObjectWithResource(name); !document.is_null()) record->setBody(std::move(document));
    }
    // Already settled when returned, and never counted in requestsInFlight.
    return ResponsePromise::fulfilled(std::move(record));
}

std::shared_ptr<platform::net::HTTPRequestSerializer> NQVNetworking::serializerForRequestType(int requestType) {
    switch (requestType) {
        case NQVRequestTypeJSON: return platform::net::JSONRequestSerializer::serializer();
        case NQVRequestTypeXML: return NQVXMLRequestSerializer::serializer();
        case NQVRequestTypeForm: return platform::net::HTTPRequestSerializer::serializer();
        // An unknown type yields null, which requestWithURL turns into a precondition failure.
        default: return nullptr;
    }
}

std::shared_ptr<platform::net::HTTPResponseSerializer> NQVNetworking::serializerForResponseType(int responseType) {
    switch (responseType) {
        // The default set is copied, widened by "text/html", and set back on this new serializer
        // only.
        case NQVResponseTypeJSON: {
            auto serializer = platform::net::JSONResponseSerializer::serializer();
            auto types = *serializer->acceptableContentTypes();
            types.insert("text/html");
            serializer->setAcceptableContentTypes(std::move(types));
            return serializer;
        }
        case NQVResponseTypeXML: return NQVXMLResponseSerializer::serializer();
        // Raw and unknown types get no decoder, so the body is passed on undecoded.
        default: return nullptr;
    }
}

bool NQVNetworking::isAcceptableMockName(const std::string& name) {
    // The ".." test matches anywhere, so "a..json" is refused as well as "../x". An embedded NUL
    // is refused too.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

std::optional<std::string> NQVNetworking::dataWithResource(const std::string& name, platform::DataReadingOptions options) {
    auto data = readMockDocument(name);
    // The bytes are already in memory, so the cache advice runs only after a successful read.
    if (data && platform::hasOption(options, platform::DataReadingOptions::Uncached)) {
        // Advice only: the bytes are read already, so a failure here changes nothing.
        auto path = platform::Bundle::main().resourceDirectory() / "Mock" / name;
        if (int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); file >= 0) {
            ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
            ::close(file);
        }
    }
    return data;
}

nlohmann::json NQVNetworking::JSONObjectWithResource(const std::string& name, platform::JSONReadingOptions options) {
    auto text = readMockDocument(name);
    if (!text) return nullptr;
    VariableFiller filler;
    {
        std::lock_guard lock(fillerMutex);
        // An empty override falls back to the default; if both are empty, the text is used
        // unfilled.
        filler = variableFiller ? variableFiller : defaultVariableFiller;
    }
    auto filled = filler ? filler(*text) : *text;
    // Parsing without exceptions: malformed text yields a discarded value instead of throwing.
    auto document = nlohmann::json::parse(filled, nullptr, false);
    if (document.is_discarded()) return nullptr;
    bool fragmentsAllowed = platform::hasOption(options, platform::JSONReadingOptions::FragmentsAllowed);
    // A bare scalar such as "42" parses but is refused unless FragmentsAllowed is given.
    if (!fragmentsAllowed && !(document.is_object() || document.is_array())) return nullptr;
    return document;
}

void NQVNetworking::setDefaultResourceVariableFiller(VariableFiller filler) {
    std::lock_guard lock(fillerMutex);
    defaultVariableFiller = std::move(filler);
}

void NQVNetworking::setResourceVariableFiller(VariableFiller filler) {
    std::lock_guard lock(fillerMutex);
    variableFiller = std::move(filler);
}

void NQVNetworking::startMonitoringOnce() {
    static std::once_flag once;
    // call_once makes the first caller on any thread do the setup while the others wait, so the
    // subscription is posted and the monitor started exactly once.
    std::call_once(once, [] {
        auto& monitor = platform::net::Reachability::shared();
        // The status property lives on the main queue; the subscription is posted before the
        // monitor starts, so it is in place before the first report. It lasts for the process.
        platform::DispatchQueue::main()->async([&monitor] {
            // A static inside a task posted once, so exactly one subscription exists and lives
            // until the process ends.
            static platform::Subscription subscription = monitor.status().observe(
                [](ReachabilityStatus status) { networkStatus.store(static_cast<int>(status), std::memory_order_release); });
        });
        monitor.startMonitoring();
    });
}

bool NQVNetworking::hasConnection() {
    startMonitoringOnce();
    // The status starts at 0, so this answers false until the first report. Any other report,
    // including the unknown −1, answers true.
    return networkStatus.load(std::memory_order_acquire) != 0;
}

bool NQVNetworking::isOnWifi() {
    startMonitoringOnce();
    return networkStatus.load(std::memory_order_acquire) == static_cast<int>(ReachabilityStatus::ReachableViaWiFi);
}

bool NQVNetworking::isOnCellular() {
    startMonitoringOnce();
    return networkStatus.load(std::memory_order_acquire) == static_cast<int>(ReachabilityStatus::ReachableViaWWAN);
}

}  // namespace nqv
