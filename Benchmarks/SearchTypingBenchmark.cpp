// A viewer types a 10-letter query into the phone search screen's bar, one letter at a time,
// against a 5,000-title catalogue served by the stand-in (its documents copied to a temporary
// folder, the titles generated there). Each letter's search is let finish before the next letter,
// as it would for a viewer who reads the rows while typing. The time measured is from the last
// letter to its rows laid out in the results list; beside it, in the same run, the bare HTTP round
// trip (libcurl, warm connection) of the very request the screen sent for that letter, which is the
// floor: the stand-in reads its whole catalogue for every search. The generated titles carry only
// the fields a result row reads.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Chromecast/ChromecastManager.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/ViewControllers/PhoneSearchViewController.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/HTTPRequestSerializer.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/StyleEngine.hpp"
#include "Platform/UIKit/TableView.hpp"
#include "Platform/UIKit/TextField.hpp"
#include "Platform/UIKit/Window.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

constexpr int kTitles = 5000;
constexpr const char* kQuery = "lighthouse";
// One generated title in this many carries the query's word.
const std::vector<std::string> kTitleNouns = {"Lighthouse", "Harbour", "Meadow", "Lantern", "Citadel", "Orchard", "Glacier",
                                              "Lightning", "Railway", "Lagoon", "Library", "Summit", "Light", "Canyon",
                                              "Festival", "Frontier", "Lighter", "Island", "Market", "Voyage"};
const std::vector<std::string> kTitleAdjectives = {"Silent", "Golden", "Hidden", "Northern", "Broken", "Distant", "Last",
                                                   "Little", "Wild", "Quiet", "Burning", "Lonely", "Secret", "Bright"};
constexpr double kSettleSeconds = 30;

// The stand-in's documents copied to a scratch folder, with the generated features beside the
// checked-in ones; removed when the benchmark ends.
class GeneratedCatalogue {
public:
    GeneratedCatalogue() {
        root_ = fs::temp_directory_path() / ("nqv-search-bench-" + std::to_string(::getpid()));
        std::error_code error;
        fs::remove_all(root_, error);
        fs::create_directories(root_ / "home", error);
        fs::copy(nqv::standin::StandInServer::defaultDataDirectory(), root_ / "data", fs::copy_options::recursive, error);
        if (error) return;
        const auto features = root_ / "data" / "qx" / "NQV" / "catalog" / "productinfo" / "feature";
        std::ifstream templateFile(features / "MZ01.json");
        auto document = nlohmann::json::parse(templateFile, nullptr, false);
        if (document.is_discarded()) return;
        // What a search result row reads; the template's credits, extras and the like would only
        // make every search slower to read on both sides.
        auto& body = document["response"]["body"];
        nlohmann::json kept = nlohmann::json::object();
        for (const char* name : {"@xsi.type", "shortTitle", "title", "shortSummary", "summary", "TKey", "assetType", "formatId",
                                 "productType", "ratingResponse", "offeringTkey", "imageResponses", "deviceType",
                                 "serviceType", "videoResponses", "year", "language"}) {
            if (body.contains(name)) kept[name] = body[name];
        }
        body = std::move(kept);
        for (int index = 0; index < kTitles; ++index) {
            const std::string key = "BZ" + std::to_string(index);
            body["TKey"] = key;
            body["offeringTkey"] = "O" + key;
            body["title"] = kTitleAdjectives[static_cast<std::size_t>(index / 20) % kTitleAdjectives.size()] + " " +
                            kTitleNouns[static_cast<std::size_t>(index) % kTitleNouns.size()] + " " + std::to_string(index);
            std::ofstream(features / (key + ".json")) << document.dump();
        }
        ready_ = true;
    }
    ~GeneratedCatalogue() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    GeneratedCatalogue(const GeneratedCatalogue&) = delete;
    GeneratedCatalogue& operator=(const GeneratedCatalogue&) = delete;

    bool isReady() const { return ready_; }
    fs::path dataDirectory() const { return root_ / "data"; }
    fs::path home() const { return root_ / "home"; }

private:
    fs::path root_;
    bool ready_ = false;
};

std::size_t searchBenchDiscard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// One libcurl handle kept across requests, with the client's request header fields.
class BareRoundTrip {
public:
    explicit BareRoundTrip(const std::string& url) {
        handle_ = curl_easy_init();
        auto encoder = platform::net::HTTPRequestSerializer::serializer();
        for (const auto& [name, value] : encoder->HTTPRequestHeaders().fields()) {
            headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
        }
        curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &searchBenchDiscard);
        curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    }
    ~BareRoundTrip() {
        curl_easy_cleanup(handle_);
        curl_slist_free_all(headers_);
    }
    BareRoundTrip(const BareRoundTrip&) = delete;
    BareRoundTrip& operator=(const BareRoundTrip&) = delete;

    // Seconds for one request and its whole reply; negative when it failed.
    double run() {
        auto begin = Clock::now();
        long status = 0;
        if (curl_easy_perform(handle_) != CURLE_OK) return -1;
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
        return status == 200 ? std::chrono::duration<double>(Clock::now() - begin).count() : -1;
    }

private:
    CURL* handle_ = nullptr;
    curl_slist* headers_ = nullptr;
};

// The application on a phone window against the generated catalogue, on a virtual clock (the
// search has no timer; transitions end when the clock is moved). Everything the screens' posted
// work and replies may reach is held here until every request has settled.
class SearchApplication {
public:
    explicit SearchApplication(const GeneratedCatalogue& catalogue) {
        ::setenv("NQVQX_HOME", catalogue.home().c_str(), 1);
        platform::UserDefaults::resetStandardForTesting();
        auto& defaults = platform::UserDefaults::standard();
        defaults.setString(nqv::kSettingsKeyEnvironment, nqv::kServerEnvironment_Dev);
        defaults.setString(nqv::kSettingsKeyRegion, nqv::kRegion_US);
        platform::Device::current().setIdentity(platform::DeviceIdentity::forIdiom(platform::UserInterfaceIdiom::Phone));
        nqv::standin::StandInServer::Options options;
        options.dataDirectory = catalogue.dataDirectory();
        server = std::make_unique<nqv::standin::StandInServer>(options);
        if (!server->start()) return;
        nqv::AppConfiguration::resetForTesting();
        nqv::QXUrlRegistry::resetForTesting();
        nqv::AppConfiguration::setStandInPort(static_cast<std::uint16_t>(server->port()));

        ui::StyleEngine::shared().start();
        context = nqv::ApplicationContext::make();
        chromecast = nqv::ChromecastManager::make();
        context->setChromecast(chromecast);
        chromecast->setContext(context);
        root = nqv::RootViewController::initWithApplicationContext(context);
        window = std::make_shared<ui::Window>();
        ui::Application::shared().setRootViewController(*window, root);
        window->makeKeyAndVisible();
        started = settle();
    }

    ~SearchApplication() {
        if (root && root->presentedViewController()) root->dismissViewController(ui::Animated::No);
        settle();
        if (window) ui::Application::shared().setRootViewController(*window, nullptr);
        ui::Application::shared().resetForTesting();
        root.reset();
        window.reset();
        chromecast.reset();
        context.reset();
        settle();
        if (server) server->stop();
        nqv::AppConfiguration::resetForTesting();
        nqv::QXUrlRegistry::resetForTesting();
        ::unsetenv("NQVQX_HOME");
        platform::UserDefaults::resetStandardForTesting();
    }
    SearchApplication(const SearchApplication&) = delete;
    SearchApplication& operator=(const SearchApplication&) = delete;

    // Until nothing is queued or in flight and transitions have ended.
    bool settle() {
        auto& loop = platform::RunLoop::main();
        for (int quiet = 0; quiet < 2;) {
            loop.runUntilIdle();
            if (nqv::NQVNetworking::requestsInFlight() > 0) {
                quiet = 0;
                if (!loop.runUntil([] { return nqv::NQVNetworking::requestsInFlight() == 0; }, kSettleSeconds)) return false;
                continue;
            }
            loop.advance(0.5);
            loop.runUntilIdle();
            if (nqv::NQVNetworking::requestsInFlight() == 0) ++quiet;
        }
        if (window) window->layoutIfNeeded();
        return true;
    }

    // A fresh search screen, its bar being edited.
    std::shared_ptr<nqv::PhoneSearchViewController> openSearch() {
        if (root->presentedViewController()) {
            root->dismissViewController(ui::Animated::No);
            settle();
        }
        root->searchPressed();
        settle();
        auto navigation = root->searchVC();
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<nqv::PhoneSearchViewController>(navigation->viewControllers().front());
    }

    ui::TextField* editedField() const { return window ? dynamic_cast<ui::TextField*>(window->firstResponder()) : nullptr; }

    std::unique_ptr<nqv::standin::StandInServer> server;
    std::shared_ptr<nqv::ApplicationContext> context;
    std::shared_ptr<nqv::ChromecastManager> chromecast;
    std::shared_ptr<nqv::RootViewController> root;
    std::shared_ptr<ui::Window> window;
    bool started = false;
};

void BM_SearchTypedLetterToRowsShown(benchmark::State& state) {
    GeneratedCatalogue catalogue;
    if (!catalogue.isReady()) {
        state.SkipWithError("the catalogue could not be generated");
        return;
    }
    platform::VirtualTimeScope clock;
    SearchApplication application(catalogue);
    if (!application.started) {
        state.SkipWithError("the application did not start against the stand-in");
        return;
    }
    const std::string query = kQuery;
    auto& loop = platform::RunLoop::main();
    double rowsSeconds = 0, floorSeconds = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto screen = application.openSearch();
        auto* field = application.editedField();
        if (!screen || !field) {
            state.SkipWithError("the search screen did not open with its bar being edited");
            break;
        }
        // Every letter but the last, each search let finish.
        for (std::size_t letter = 0; letter + 1 < query.size(); ++letter) {
            field->insertText(query.substr(letter, 1));
            if (!loop.runUntil([&] { return !screen->isSearching(); }, kSettleSeconds)) break;
        }
        application.server->clearRequests();
        auto begin = Clock::now();
        field->insertText(query.substr(query.size() - 1));
        const bool answered = loop.runUntil([&] { return screen->previousSearch() == query; }, kSettleSeconds);
        application.window->layoutIfNeeded();
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        rows = screen->tableView()->visibleCells().size();
        if (!answered || rows == 0) {
            state.SkipWithError("the last letter's rows did not show");
            break;
        }
        state.SetIterationTime(elapsed);
        rowsSeconds += elapsed;

        // The same request, bare.
        const auto requests = application.server->requests();
        if (requests.empty()) {
            state.SkipWithError("the stand-in saw no search");
            break;
        }
        BareRoundTrip bare(application.server->urlFor(requests.back().path + "?" + requests.back().query));
        bare.run();
        const double floor = bare.run();
        if (floor < 0) {
            state.SkipWithError("the bare request failed");
            break;
        }
        floorSeconds += floor;
        state.counters["matches"] = static_cast<double>(screen->searchResults() ? screen->searchResults()->size() : 0);
    }
    const double iterations = static_cast<double>(state.iterations());
    if (iterations > 0 && floorSeconds > 0) {
        state.counters["rows_shown_ms"] = rowsSeconds * 1000 / iterations;
        state.counters["http_floor_ms"] = floorSeconds * 1000 / iterations;
        state.counters["over_floor_ms"] = (rowsSeconds - floorSeconds) * 1000 / iterations;
        state.counters["visible_rows"] = static_cast<double>(rows);
    }
}
BENCHMARK(BM_SearchTypedLetterToRowsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
