#include "Platform/Net/NetworkThread.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include <pthread.h>

#include "Platform/Dispatch/Spin.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Net/RedirectPolicy.hpp"
#include "Platform/Net/URL.hpp"
#include "Platform/Net/URLError.hpp"

namespace platform::net::detail {
namespace {

constexpr int kMaximumRedirects = 16;
// Idle connections kept for reuse. libcurl's default follows the number of transfers attached at
// the moment, which drops between one request's end and the next one's start and closes warm
// connections.
constexpr long kConnectionCacheSize = 64;
// Easy handles kept for later transfers (each holds buffers worth reusing).
constexpr std::size_t kIdleEasyHandles = 32;
// Offered to servers: the encodings this client needs (no brotli: it costs more than it saves on
// replies this size).
constexpr const char* kAcceptedEncodings = "gzip, deflate";
// The platform's default request time-out: no progress for this long fails the request.
constexpr long kTimeoutSeconds = 60;
// How long an idle thread looks for new commands after delivering completions before it sleeps.
constexpr auto kCommandSpinTime = std::chrono::microseconds(50);
constexpr const char* kThreadName = "nqv-network";

std::pair<std::int64_t, std::string> transportError(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {kURLErrorCannotFindHost, "A server with the specified hostname could not be found."};
        case CURLE_COULDNT_CONNECT:
            return {kURLErrorCannotConnectToHost, "Could not connect to the server."};
        case CURLE_OPERATION_TIMEDOUT:
            return {kURLErrorTimedOut, "The request timed out."};
        case CURLE_URL_MALFORMAT:
            return {kURLErrorBadURL, "bad URL"};
        case CURLE_UNSUPPORTED_PROTOCOL:
            return {kURLErrorUnsupportedURL, "unsupported URL"};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return {kURLErrorServerCertificateUntrusted, "The certificate for this server is invalid."};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_USE_SSL_FAILED:
            return {kURLErrorSecureConnectionFailed, "An SSL error has occurred and a secure connection to the server cannot be made."};
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return {kURLErrorNetworkConnectionLost, "The network connection was lost."};
        case CURLE_TOO_MANY_REDIRECTS:
            return {kURLErrorHTTPTooManyRedirects, "too many HTTP redirects"};
        case CURLE_BAD_CONTENT_ENCODING:
            return {kURLErrorCannotDecodeContentData, "cannot decode raw data"};
        default:
            return {kURLErrorUnknown, "unknown error"};
    }
}

std::string httpVersionText(long version) {
    switch (version) {
        case CURL_HTTP_VERSION_1_0: return "1.0";
        case CURL_HTTP_VERSION_2_0: return "2";
        case CURL_HTTP_VERSION_3: return "3";
        default: return "1.1";
    }
}

// Methods a client may send again by itself (RFC 9110, 9.2.2).
bool isIdempotent(const std::string& lowercasedMethod) {
    return lowercasedMethod == "get" || lowercasedMethod == "head" || lowercasedMethod == "put" ||
           lowercasedMethod == "delete" || lowercasedMethod == "options" || lowercasedMethod == "trace";
}

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The header fields of a reply's header block (its status line and fields as received).
HTTPHeaders parseHeaderBlock(std::string_view block) {
    HTTPHeaders headers;
    while (!block.empty()) {
        auto end = block.find('\n');
        auto line = block.substr(0, end);
        block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        auto colon = line.find(':');
        if (line.rfind("HTTP/", 0) == 0 || colon == std::string_view::npos || colon == 0) continue;
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        headers.add(std::string(line.substr(0, colon)), std::string(value));
    }
    return headers;
}

// Room made in a transfer's buffers before it starts: most replies fit, so this thread seldom
// allocates what the delivering thread frees.
constexpr std::size_t kHeaderBlockCapacity = 1024;
constexpr std::size_t kBodyCapacity = 1024;

}  // namespace

struct NetworkThread::Transfer {
    URLSessionDataTaskPtr task;
    // The request of the current hop (redirects change it).
    URLRequest request;
    bool postsFields = false;
    bool callerSetsCookies = false;
    int redirects = 0;
    // Ends every hop, redirects included.
    std::chrono::steady_clock::time_point deadline;
    // Why libcurl was told to stop, when it was this side's decision.
    bool exceededMaximumSize = false;
    bool refusedAddress = false;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // The last reply's status line and header fields as received; parsed where it is delivered.
    std::string headerBlock;
    std::string responseBody;
    long status = 0;
    long httpVersion = 0;
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    // Into the task's jar, if it has one.
    void storeCookies(const HTTPHeaders& headers) const {
        if (const auto& jar = task->cookieJar()) jar->setCookiesFromResponseHeaders(headers, request.url);
    }
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { curl_slist_free_all(headerList); }

    static size_t onHeader(char* buffer, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        std::string_view line(buffer, size * count);
        // A new status line: interim replies (100 Continue) leave nothing behind.
        if (line.rfind("HTTP/", 0) == 0) transfer.headerBlock.clear();
        transfer.headerBlock.append(line);
        return size * count;
    }

    static size_t onBody(char* buffer, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        // Counted after decoding: returning short stops the transfer before a bomb inflates.
        if (transfer.responseBody.size() + size * count > transfer.task->limits().maximumResponseSize) {
            transfer.exceededMaximumSize = true;
            return 0;
        }
        transfer.responseBody.append(buffer, size * count);
        return size * count;
    }

    // Redirected hops only: link-local addresses (cloud metadata services and the like) are
    // refused whatever name led to them.
    static curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto& transfer = *static_cast<Transfer*>(user);
        if (isLinkLocalAddress(&address->addr)) {
            transfer.refusedAddress = true;
            return CURL_SOCKET_BAD;
        }
        return socket(address->family, address->socktype, address->protocol);
    }
};

struct NetworkThread::Finished {
    URLSessionDataTaskPtr task;
    URLSessionDataTask::Claim claim;
    // A reply, whose response is made where it is delivered; absent after a failure.
    std::unique_ptr<Transfer> transfer;
    bool cookiesStored = false;
    ErrorPtr error;
};

struct NetworkThread::Delivery {
    std::vector<Finished> finished;
    std::vector<std::unique_ptr<Transfer>> spent;
};

NetworkThread& NetworkThread::shared() {
    // Never destroyed: transfers may still be running while the process exits.
    static NetworkThread* instance = new NetworkThread();
    return *instance;
}

NetworkThread::NetworkThread() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kConnectionCacheSize);
    thread_ = std::thread([this] { run(); });
    thread_.detach();
}

void NetworkThread::start(URLSessionDataTaskPtr task) {
    if (task->state() != URLSessionDataTask::State::Running) return;  // cancelled before it started
    auto transfer = std::make_unique<Transfer>();
    transfer->task = task;
    transfer->deadline = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(task->limits().timeoutIntervalForResource));
    transfer->request = task->currentRequest();
    transfer->callerSetsCookies = transfer->request.headers.contains("Cookie");
    transfer->headerBlock.reserve(kHeaderBlockCapacity);
    transfer->responseBody.reserve(kBodyCapacity);
    ErrorPtr error;
    if (!prepare(*transfer, error)) {
        if (auto completion = task->takeCompletion(nullptr, std::nullopt, std::move(error))) {
            task->completionQueue()->async(std::move(completion));
        }
        return;
    }
    post({Command::Start, std::move(task), std::move(transfer)});
}

void NetworkThread::cancel(URLSessionDataTaskPtr task) { post({Command::Cancel, std::move(task), nullptr}); }

void NetworkThread::post(Queued queued) {
    bool wakes = false;
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(queued));
        commandsQueued_.store(true, std::memory_order_release);
        // Only a thread asleep in its poll needs waking: a running or spinning one looks at the
        // commands again, under this lock, before it goes to sleep.
        wakes = polling_ && !wakeupPending_;
        if (wakes) wakeupPending_ = true;
    }
    if (wakes) curl_multi_wakeup(multi_);
}

void NetworkThread::run() {
    // Named for profilers and the transport benchmark, which reads the thread's CPU time.
    pthread_setname_np(pthread_self(), kThreadName);
    for (;;) {
        drainCommands();
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        bool delivered = deliverCompletions();
        // With nothing else in flight, the next request often follows a completion within
        // microseconds: looking for it briefly costs less than a wake-up of this thread. With
        // transfers in flight the poll below serves both, and a spin would only hold them up.
        if (delivered && transfers_.empty() && spinAllowed() && awaitCommandsBriefly()) continue;
        {
            std::lock_guard lock(mutex_);
            if (!commands_.empty()) continue;
            polling_ = true;
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        std::lock_guard lock(mutex_);
        polling_ = false;
    }
}

bool NetworkThread::spinAllowed() {
    // On one core a spin only keeps the thread that would post the command off the core.
    static const bool allowed = std::thread::hardware_concurrency() > 1;
    return allowed;
}

bool NetworkThread::awaitCommandsBriefly() {
    {
        std::lock_guard lock(mutex_);
        if (!commands_.empty()) return true;
    }
    spinUntil([this] { return commandsQueued_.load(std::memory_order_acquire); }, kCommandSpinTime);
    std::unique_lock lock(mutex_, std::defer_lock);
    lockAfterSpin(lock);
    return !commands_.empty();
}

void NetworkThread::complete(const URLSessionDataTaskPtr& task, ErrorPtr error) {
    auto claim = task->claimCompletion();
    if (!claim) return;
    completions_.push_back({task, std::move(claim), nullptr, false, std::move(error)});
}

void NetworkThread::completeWithReply(std::unique_ptr<Transfer> transfer, bool cookiesStored) {
    auto task = transfer->task;
    auto claim = task->claimCompletion();
    if (!claim) {
        // Cancelled as the reply came: its cookies still count.
        if (!cookiesStored) transfer->storeCookies(parseHeaderBlock(transfer->headerBlock));
        spent_.push_back(std::move(transfer));
        return;
    }
    completions_.push_back({std::move(task), std::move(claim), std::move(transfer), cookiesStored, nullptr});
}

void NetworkThread::deliver(Finished& finished) {
    HTTPResponsePtr response;
    std::optional<std::string> data;
    if (finished.transfer) {
        auto& transfer = *finished.transfer;
        auto headers = parseHeaderBlock(transfer.headerBlock);
        // Before the completion runs: a request it sends carries them.
        if (!finished.cookiesStored) transfer.storeCookies(headers);
        response = std::make_shared<HTTPResponse>(transfer.request.url, static_cast<int>(transfer.status),
                                                  httpVersionText(transfer.httpVersion), std::move(headers));
        data = std::move(transfer.responseBody);
        finished.transfer.reset();
    }
    finished.task->deliver(std::move(finished.claim), std::move(response), std::move(data), std::move(finished.error));
}

bool NetworkThread::deliverCompletions() {
    if (completions_.empty()) {
        spent_.clear();
        return false;
    }
    // Two lists taking turns keep their storage from pass to pass.
    auto& completions = delivering_;
    completions.swap(completions_);
    // One task per completion queue, each running its completions in the order they finished.
    // The first also takes the finished transfers, which are freed off this thread.
    while (!completions.empty()) {
        auto queue = completions.front().task->completionQueue();
        auto delivery = std::make_shared<Delivery>();
        auto rest = std::stable_partition(completions.begin(), completions.end(),
                                          [&](const auto& entry) { return entry.task->completionQueue() != queue; });
        delivery->finished.reserve(static_cast<std::size_t>(completions.end() - rest));
        for (auto it = rest; it != completions.end(); ++it) delivery->finished.push_back(std::move(*it));
        completions.erase(rest, completions.end());
        delivery->spent.swap(spent_);
        queue->async([delivery = std::move(delivery)] {
            for (auto& finished : delivery->finished) deliver(finished);
        });
    }
    return true;
}

CURL* NetworkThread::takeEasyHandle() {
    if (!idleEasyHandles_.empty()) {
        CURL* easy = idleEasyHandles_.back();
        idleEasyHandles_.pop_back();
        return easy;
    }
    // The options every transfer shares; attach sets the rest each time.
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, kAcceptedEncodings);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    return easy;
}

void NetworkThread::returnEasyHandle(CURL* easy) {
    if (idleEasyHandles_.size() >= kIdleEasyHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    // Nothing of the finished transfer may reach the next one: every pointer into it goes.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, nullptr);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 0L);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, nullptr);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, nullptr);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
    idleEasyHandles_.push_back(easy);
}

void NetworkThread::drainCommands() {
    auto& commands = drained_;
    {
        std::lock_guard lock(mutex_);
        commands.swap(commands_);
        wakeupPending_ = false;
        commandsQueued_.store(false, std::memory_order_relaxed);
    }
    for (auto& [command, task, transfer] : commands) {
        if (command == Command::Start) {
            begin(std::move(transfer));
            continue;
        }
        auto found = transfers_.find(task.get());
        if (found != transfers_.end()) {
            // Removing a transfer that has not finished closes its connection.
            detach(*found->second);
            retire(task.get());
        }
        complete(task, makeURLError(kURLErrorCancelled, "cancelled", task->originalRequest().url));
    }
    commands.clear();
}

void NetworkThread::begin(std::unique_ptr<Transfer> transfer) {
    // Cancelled while it was queued: the cancel command that follows completes it.
    if (transfer->task->state() != URLSessionDataTask::State::Running) return;
    if (!attach(*transfer)) return;
    auto* task = transfer->task.get();
    transfers_.emplace(task, std::move(transfer));
}

bool NetworkThread::prepare(Transfer& transfer, ErrorPtr& error) {
    const auto& request = transfer.request;
    auto url = URL::parse(request.url);
    if (!url || (url->scheme() != "http" && url->scheme() != "https")) {
        auto code = url ? kURLErrorUnsupportedURL : kURLErrorBadURL;
        error = makeURLError(code, url ? "unsupported URL" : "bad URL", request.url);
        return false;
    }
    const std::string method = lowercased(request.httpMethod);
    bool sendsBody = request.body.has_value() && method != "get" && method != "head";
    transfer.postsFields = sendsBody || method == "post";
    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers.fields()) {
        // libcurl writes the length of the body it actually sends.
        if (equalsIgnoringCase(name, "Content-Length")) continue;
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    if (transfer.callerSetsCookies) {
        transfer.task->markSentWithCookies();
    } else if (const auto& jar = transfer.task->cookieJar()) {
        if (auto cookies = jar->cookieHeaderForURL(*url)) {
            list = curl_slist_append(list, ("Cookie: " + *cookies).c_str());
            transfer.task->markSentWithCookies();
        }
    }
    // No "Expect: 100-continue" round trip, and no content type the request did not ask for.
    list = curl_slist_append(list, "Expect:");
    if (transfer.postsFields && !request.headers.contains("Content-Type")) list = curl_slist_append(list, "Content-Type:");
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = list;
    return true;
}

bool NetworkThread::attach(Transfer& transfer) {
    const auto& request = transfer.request;
    auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0) {
        complete(transfer.task, makeURLError(kURLErrorTimedOut, "The request timed out.", request.url));
        return false;
    }
    CURL* easy = takeEasyHandle();
    transfer.easy = easy;
    transfer.exceededMaximumSize = false;
    transfer.refusedAddress = false;
    transfer.headerBlock.clear();
    transfer.responseBody.clear();
    transfer.errorBuffer[0] = '\0';
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(remaining.count(), 1)));
    // A declared length beyond the cap fails at once; the body callback counts decoded bytes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.task->limits().maximumResponseSize));
    if (transfer.redirects > 0) {
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &Transfer::onOpenSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &transfer);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);

    const std::string method = lowercased(request.httpMethod);
    // libcurl sends a request again when a reused connection dies before the reply; on a fresh
    // connection it never does, so a POST reaches the server at most once.
    if (!isIdempotent(method)) curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    if (method == "get") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "head") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (transfer.postsFields) {
            // The body lives in the transfer's request until the transfer is detached.
            const char* bytes = request.body ? request.body->data() : "";
            auto size = request.body ? request.body->size() : 0;
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(size));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bytes);
        }
        if (method != "post") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.httpMethod.c_str());
    }

    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    curl_multi_add_handle(multi_, easy);
    return true;
}

void NetworkThread::detach(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(multi_, transfer.easy);
        returnEasyHandle(transfer.easy);
        transfer.easy = nullptr;
    }
}

void NetworkThread::retire(URLSessionDataTask* task) {
    if (auto transfer = takeTransfer(task)) spent_.push_back(std::move(transfer));
}

std::unique_ptr<NetworkThread::Transfer> NetworkThread::takeTransfer(URLSessionDataTask* task) {
    auto found = transfers_.find(task);
    if (found == transfers_.end()) return nullptr;
    auto transfer = std::move(found->second);
    transfers_.erase(found);
    return transfer;
}

void NetworkThread::finish(CURL* easy, CURLcode result) {
    Transfer* pointer = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &pointer);
    auto found = transfers_.find(pointer->task.get());
    if (found == transfers_.end()) return;
    Transfer& transfer = *found->second;

    if (result != CURLE_OK) {
        auto [code, description] = transportError(result);
        if (transfer.exceededMaximumSize || result == CURLE_FILESIZE_EXCEEDED) {
            code = kURLErrorDataLengthExceedsMaximum;
            description = "The reply is larger than the " + std::to_string(transfer.task->limits().maximumResponseSize) +
                          " bytes the client accepts.";
        } else if (transfer.refusedAddress) {
            code = kURLErrorCannotConnectToHost;
            description = "A redirect to a link-local address was refused.";
        }
        if (transfer.errorBuffer[0]) logFormat(LogLevel::Debug, "HTTP transfer failed: {}", transfer.errorBuffer.data());
        auto task = transfer.task;
        auto url = transfer.request.url;
        detach(transfer);
        retire(task.get());
        complete(task, makeURLError(code, description, url));
        return;
    }

    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer.status);
    curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &transfer.httpVersion);
    bool cookiesStored = false;
    if (isRedirect(transfer.status)) {
        // The next hop's request carries the cookies this reply sets.
        transfer.storeCookies(parseHeaderBlock(transfer.headerBlock));
        cookiesStored = true;
        if (followRedirect(transfer)) return;
    }
    auto* task = transfer.task.get();
    detach(transfer);
    completeWithReply(takeTransfer(task), cookiesStored);
}

bool NetworkThread::followRedirect(Transfer& transfer) {
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    if (!location) return false;
    auto target = URL::parse(location);
    if (!target || (target->scheme() != "http" && target->scheme() != "https")) return false;
    if (transfer.redirects >= kMaximumRedirects) {
        auto task = transfer.task;
        auto url = transfer.request.url;
        detach(transfer);
        retire(task.get());
        complete(task, makeURLError(kURLErrorHTTPTooManyRedirects, "too many HTTP redirects", url));
        return true;
    }
    const long status = transfer.status;
    URLRequest next = transfer.request;
    next.url = location;
    const auto method = lowercased(next.httpMethod);
    if ((status == 303 && method != "head") || ((status == 301 || status == 302) && method == "post")) {
        next.httpMethod = "GET";
        next.body.reset();
        next.headers.remove("Content-Type");
        next.headers.remove("Content-Length");
    }
    auto origin = URL::parse(transfer.request.url);
    bool carriesBody = next.body.has_value() && method != "get" && method != "head";
    auto refusal = origin ? redirectRefusal(*origin, *target, carriesBody) : std::optional<std::string>("bad URL");
    if (refusal) {
        auto task = transfer.task;
        auto url = transfer.request.url;
        auto code = origin && origin->isSecure() && !target->isSecure() ? kURLErrorSecureConnectionRequired
                                                                         : kURLErrorBadServerResponse;
        detach(transfer);
        retire(task.get());
        complete(task, makeURLError(code, *refusal, url));
        return true;
    }
    // Credentials the caller set stay with their origin; the jar's cookies are chosen again for
    // the new one.
    if (!isSameOrigin(*origin, *target)) {
        std::vector<std::string> credentials;
        for (const auto& [name, value] : next.headers.fields()) {
            if (isCredentialHeaderField(name)) credentials.push_back(name);
        }
        for (const auto& name : credentials) next.headers.remove(name);
        transfer.callerSetsCookies = false;
    }
    detach(transfer);
    transfer.request = std::move(next);
    ++transfer.redirects;
    ErrorPtr error;
    if (!prepare(transfer, error)) {
        auto task = transfer.task;
        retire(task.get());
        complete(task, std::move(error));
        return true;
    }
    if (!attach(transfer)) retire(transfer.task.get());
    return true;
}

}  // namespace platform::net::detail
