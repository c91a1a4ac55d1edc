// The cookie jar shared by requests on the network thread and by code on other threads: one
// thread edits the jar while requests read it (and are cancelled at random) and other threads
// look cookies up. Built into the ThreadSanitizer stage as well.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Platform/Net/CookieJar.hpp"
#include "Platform/Net/URLSession.hpp"

namespace platform::net {
namespace {

// A loopback port nobody listens on: requests to it run and fail without a server.
int closedLoopbackPort() {
    // The address is zeroed, so its port is 0 and bind lets the kernel choose a free loopback
    // port. getsockname reads that port back, and close frees it without listening.
    int descriptor = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(descriptor);
    // sin_port is in network byte order.
    return ntohs(address.sin_port);
}

TEST(CookieJarConcurrencyTests, EditingTheJarWhileRequestsRunAndAreCancelled) {
    auto jar = CookieJar::makeInMemory();
    URLSessionConfiguration configuration;
    configuration.HTTPCookieStorage = jar;
    configuration.URLCache = nullptr;
    auto session = URLSession::sessionWithConfiguration(configuration);
    // Every request goes to the closed port, so each one ends in an error, as the completion
    // handler expects.
    const std::string url = fmt::format("http://127.0.0.1:{}/path", closedLoopbackPort());
    constexpr int kRequests = 200;

    std::mutex mutex;
    std::condition_variable allDone;
    int completed = 0;
    // Stops the editor and reader loops; it is cleared only after all 200 requests complete.
    std::atomic<bool> editing{true};

    std::thread editor([&] {
        // A fixed seed makes the cookie names and deletions repeat from run to run, even though
        // thread timing does not.
        std::mt19937 random(7);
        for (int round = 0; editing.load(); ++round) {
            HTTPHeaders headers;
            // Names are drawn from c0 to c79, so later rounds replace cookies already stored. The
            // value changes with the round.
            for (int i = 0; i < 8; ++i) headers.add("Set-Cookie", fmt::format("c{}=v{}; Path=/", random() % 80, round));
            jar->setCookiesFromResponseHeaders(headers, url);
            auto cookies = jar->cookies();
            // Deletes a cookie chosen from a snapshot, which the jar may have changed since.
            if (!cookies.empty()) jar->deleteCookie(cookies[random() % cookies.size()]);
            // Empties the jar on round 0 and then on every 50th round.
            if (round % 50 == 0) jar->removeAllCookies();
        }
    });
    std::thread reader([&] {
        while (editing.load()) {
            // The reader only checks that a header it gets has no carriage return.
            auto header = jar->cookieHeaderForURL(url);
            if (header) {
                EXPECT_EQ(header->find('\r'), std::string::npos);
            }
        }
    });

    std::mt19937 random(11);
    std::vector<URLSessionDataTaskPtr> tasks;
    for (int i = 0; i < kRequests; ++i) {
        URLRequest request;
        request.url = url;
        auto task = session->dataTaskWithRequest(std::move(request), DispatchQueue::global(),
                                                 [&](HTTPResponsePtr, std::optional<std::string>, ErrorPtr error) {
                                                     EXPECT_TRUE(error);
                                                     std::lock_guard lock(mutex);
                                                     if (++completed == kRequests) allDone.notify_one();
                                                 });
        task->resume();
        // About one task in three is cancelled right after it starts.
        if (random() % 3 == 0) task->cancel();
        tasks.push_back(std::move(task));
    }
    // Cancels tasks 0, 7, …, 196 again, whether they are already cancelled or finished.
    for (int i = 0; i < kRequests; i += 7) tasks[i]->cancel();
    {
        std::unique_lock lock(mutex);
        // The predicate covers a notify sent before the wait starts.
        allDone.wait(lock, [&] { return completed == kRequests; });
    }
    // The editor and reader stop only after all requests are done, so their work overlaps the
    // whole run.
    editing = false;
    editor.join();
    reader.join();
    EXPECT_LE(jar->cookies().size(), CookieJar::kMaximumCookiesPerDomain);
}

}  // namespace
}  // namespace platform::net
