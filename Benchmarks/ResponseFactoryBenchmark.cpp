// Parsing a large product-browse reply (over 1 MB, grown from the sample reply): the JSON decode
// alone, and decode plus record building. BM_ProductBrowseDecodeAndBuild times both parts of the
// same iterations and reports their ratio (decode + build over decode) as `total_over_decode`;
// the record building should cost no more than the decode itself (a ratio of 2.0 or less).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXResponseFactory.hpp"

namespace {

std::filesystem::path fixturesDirectory() {
#ifdef NQV_FIXTURES_DIR
    return NQV_FIXTURES_DIR;
#else
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "Tests" / "Fixtures";
#endif
}

// The sample product browse with its features, promotions and seasons repeated (each copy with
// its own content keys) until the reply text passes 1 MB.
const std::string& largeProductBrowseReply() {
    static const std::string text = [] {
        std::ifstream file(fixturesDirectory() / "ProductBrowse-Category.json");
        std::stringstream contents;
        contents << file.rdbuf();
        nlohmann::json reply = nlohmann::json::parse(contents.str());
        nlohmann::json& lists = reply["response"]["body"]["productResponses"];
        const nlohmann::json samples = lists;
        for (auto& [key, list] : lists.items()) list = nlohmann::json::array();
        int copy = 0;
        while (reply.dump().size() < 1'200'000) {
            for (auto& [key, list] : samples.items()) {
                for (nlohmann::json element : list) {
                    element["TKey"] = element["TKey"].get<std::string>() + "-" + std::to_string(copy);
                    lists[key].push_back(std::move(element));
                }
            }
            ++copy;
        }
        return reply.dump();
    }();
    return text;
}

void BM_ProductBrowseDecodeOnly(benchmark::State& state) {
    const std::string& text = largeProductBrowseReply();
    for (auto _ : state) {
        auto document = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ProductBrowseDecodeAndBuild(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = largeProductBrowseReply();
    Clock::duration decoding{}, building{};
    for (auto _ : state) {
        auto start = Clock::now();
        auto document = nlohmann::json::parse(text);
        auto decoded = Clock::now();
        auto envelope = nqv::QXResponseFactory::responseFromDictionary(document);
        auto built = Clock::now();
        benchmark::DoNotOptimize(envelope);
        decoding += decoded - start;
        building += built - decoded;
    }
    double decodeSeconds = std::chrono::duration<double>(decoding).count();
    double buildSeconds = std::chrono::duration<double>(building).count();
    double iterations = static_cast<double>(state.iterations());
    state.counters["reply_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["decode_ms"] = decodeSeconds / iterations * 1e3;
    state.counters["build_ms"] = buildSeconds / iterations * 1e3;
    state.counters["total_over_decode"] = decodeSeconds > 0 ? (decodeSeconds + buildSeconds) / decodeSeconds : 0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_ProductBrowseDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductBrowseDecodeAndBuild)->Unit(benchmark::kMillisecond);
