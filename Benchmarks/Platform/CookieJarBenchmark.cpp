// Storing cookies in the jar: one reply's Set-Cookie fields per domain, up to the jar's limits.
// Storing goes through an index, so the time per cookie stays flat as the jar fills (the
// complexity line should read N, not N^2).

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "Platform/Net/CookieJar.hpp"

namespace {

using platform::net::CookieJar;
using platform::net::HTTPHeaders;

void BM_CookieJarStore(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::size_t perDomain = CookieJar::kMaximumCookiesPerDomain;
    std::vector<std::pair<std::string, HTTPHeaders>> replies;
    for (std::size_t domain = 0; domain * perDomain < count; ++domain) {
        HTTPHeaders headers;
        for (std::size_t i = 0; i < perDomain && domain * perDomain + i < count; ++i) {
            headers.add("Set-Cookie", fmt::format("cookie{}=value{}; Path=/", i, i));
        }
        replies.emplace_back(fmt::format("http://host{}.example.com/", domain), std::move(headers));
    }
    for (auto _ : state) {
        auto jar = CookieJar::makeInMemory();
        for (const auto& [url, headers] : replies) jar->setCookiesFromResponseHeaders(headers, url);
        benchmark::DoNotOptimize(jar);
    }
    state.SetComplexityN(static_cast<std::int64_t>(count));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_CookieJarStore)->RangeMultiplier(4)->Range(50, 3000)->Complexity();

}  // namespace
