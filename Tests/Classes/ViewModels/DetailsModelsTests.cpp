// The watchlist row model and gateway, and the details page model, against the stand-in on the
// virtual clock.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Categories/NSError+NQV.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/EpisodeDataModel.hpp"
#include "Classes/DataModels/MovieDataModel.hpp"
#include "Classes/Login/LoginTaskManager.hpp"
#include "Classes/ViewModels/AssetDetailViewModel.hpp"
#include "Classes/ViewModels/WatchlistViewModel.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Tests/Classes/ViewControllers/ShellHarness.hpp"
#include "Tools/StandIn/SessionServices.hpp"

namespace nqv {
namespace {

using testing::ShellHarness;
using testing::StandInFixture;

// Builds an identifier from a data type and key. The key need not have a stored document, because
// the tests that load it first route a reply for that key with replyWith.
std::shared_ptr<ItemIdentifier> detailsModelsItem(const std::string& dataType, const std::string& key) {
    auto item = std::make_shared<ItemIdentifier>();
    item->setDataType(dataType);
    item->setIdentifier(key);
    return item;
}

// Reads the stored feature reply for a key from the server's default data directory and parses it,
// so a test can change one field and serve the result under another key. If the file cannot be
// opened, the text stays empty and nlohmann::json::parse throws.
nlohmann::json detailsModelsFeatureDocument(const std::string& key) {
    std::ifstream file(standin::StandInServer::defaultDataDirectory() / "qx" / "NQV" / "catalog" / "productinfo" / "feature" /
                       (key + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Runs until the promise settles; the value when it fulfilled.
template <typename T>
std::optional<T> detailsModelsSettle(ShellHarness& shell, const Promise<T>& promise) {
    std::optional<T> value;
    bool settled = false;
    // The fourth callback runs on either outcome and is the only thing that sets settled. The
    // error callback does nothing, so a rejection comes back as nullopt, the same as a pending
    // promise. The handle is held in a local for the whole wait.
    auto handle = promise.done([&](const T& fulfilled) { value = fulfilled; }, {},
                               [&](const platform::ErrorPtr&) {}, [&] { settled = true; }, platform::DispatchQueue::main());
    // The wait is capped at 40 settle rounds. A promise still pending after that returns nullopt,
    // so the caller's ASSERT_TRUE fails instead of the test hanging.
    for (int round = 0; round < 40 && !settled; ++round) shell.settle();
    return value;
}

// Reads the viewer's list from the server's session services rather than from the app's cache, so
// the checks see what actually reached the server.
std::vector<std::string> detailsModelsWatchlistOf(const std::string& viewer) {
    return StandInFixture::server().sessionServices().watchlistFor(viewer);
}

TEST(WatchlistViewModel, SubtitlesFollowTheEntryKind) {
    ShellHarness shell;
    // Catalogue loads need a device session, so it is settled once and reused by every case.
    auto deviceSession = detailsModelsSettle(shell, shell.context->deviceSession());
    ASSERT_TRUE(deviceSession);
    struct Case {
        std::string key;
        std::function<void(nlohmann::json&)> edit;
        std::string subtitle;
    };
    // Runtimes are in seconds and round to the nearest minute, with halves going up. For example,
    // 7290 s is 121.5 min and shows 122; 7260 s shows 121; 5370 s is 89.5 min and shows 90. With
    // the rating removed only the minutes remain, and with the runtime removed only the rating
    // remains.
    const std::vector<Case> cases = {
        {"W1", [](nlohmann::json& body) { body["videoResponses"][0]["runtime"] = 7290; }, "TV-MA • 122 min"},
        {"W2", [](nlohmann::json& body) { body["videoResponses"][0]["runtime"] = 7260; }, "TV-MA • 121 min"},
        {"W3", [](nlohmann::json& body) { body["videoResponses"][0]["runtime"] = 5370; }, "TV-MA • 90 min"},
        {"W4", [](nlohmann::json& body) { body.erase("ratingResponse"); }, "43 min"},
        {"W5", [](nlohmann::json& body) { body["videoResponses"][0].erase("runtime"); }, "TV-MA"},
    };
    for (const auto& c : cases) {
        // The document is reread on every pass because edit changes it in place. Reusing one copy
        // would carry the previous case's edit into the next case.
        auto document = detailsModelsFeatureDocument("M500");
        c.edit(document["response"]["body"]);
        // Each case is served under its own key, so every load fetches its edited document and
        // none reads an earlier case's result.
        StandInFixture::replyWith("GET", "/qx/NQV/catalog/productinfo/feature/" + c.key, document.dump());
        auto movie = detailsModelsSettle(shell, shell.context->catalog()->loadMovie(detailsModelsItem("movie", c.key), *deviceSession));
        ASSERT_TRUE(movie && *movie) << c.key;
        auto row = WatchlistViewModel::initWithDataModel(*movie);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->subtitle().value_or("?"), c.subtitle) << c.key;
        // The offering key comes from the document body, which no edit touches, so all five rows
        // report OM500.
        EXPECT_EQ(row->offeringTKey().value_or(""), "OM500");
        EXPECT_FALSE(row->showDelete());
    }

    // An episode row shows season and episode numbers instead of rating and runtime. The E101
    // document is given season 3 and episode 12 and served as W6 to check that format.
    auto episodeDocument = detailsModelsFeatureDocument("E101");
    episodeDocument["response"]["body"]["seasonNbr"] = 3;
    episodeDocument["response"]["body"]["episodeInSeason"] = 12;
    StandInFixture::replyWith("GET", "/qx/NQV/catalog/productinfo/feature/W6", episodeDocument.dump());
    auto episode = detailsModelsSettle(shell, shell.context->catalog()->loadEpisode(detailsModelsItem("episode", "W6"), *deviceSession));
    ASSERT_TRUE(episode && *episode);
    auto row = WatchlistViewModel::initWithDataModel(*episode);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->subtitle().value_or("?"), "SN 3 EP 12");
}

TEST(WatchlistViewModel, SignedOutReadsGiveNothingAndWritesAskForASignIn) {
    ShellHarness shell;
    // When signed out, the fetch fulfils instead of rejecting. The outer optional is set because
    // the promise fulfilled, and the inner one is empty.
    auto rows = detailsModelsSettle(shell, WatchlistViewModel::fetchWatchlistWithContext(shell.context, WatchlistFetch::Force));
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->has_value());

    auto model = AssetDetailViewModel::make(detailsModelsItem("movie", "M500"), shell.context);
    auto movie = detailsModelsSettle(shell, model->promise());
    ASSERT_TRUE(movie);
    WatchlistViewModel gateway;
    // When signed out, the membership query also fulfils, with false, and starts no sign-in.
    EXPECT_EQ(detailsModelsSettle(shell, gateway.watchlistContains(*movie, shell.context)), std::optional<bool>(false));

    // Leaving the sign-in flow ends the add with the cancellation error and sends nothing.
    StandInFixture::server().clearRequests();
    bool cancelled = false;
    // When signed out, an add starts the sign-in flow. Its rejection is recorded as a cancellation
    // only when nqv_wasCanceled accepts the error.
    auto handle = gateway.addToWatchlist(*movie, shell.context)
                      .done([](const WatchlistReply&) {}, [&](const platform::ErrorPtr& error) { cancelled = nqv_wasCanceled(error); },
                            platform::DispatchQueue::main());
    // This first settle lets the add queue its sign-in task, so loginTaskQueue is non-null before
    // it is cancelled.
    shell.settle();
    ASSERT_NE(shell.context->loginTaskQueue(), nullptr);
    shell.context->loginTaskQueue()->cancel();
    shell.settle();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(StandInFixture::requestsEndingWith("/watchlist/update").empty());
}

TEST(WatchlistViewModel, FetchAddAndRemoveByKeysReachTheViewersList) {
    ShellHarness shell;
    // Signs in as U1. U1's list comes back from the server as OM500 then OE201, and the row order
    // follows that list.
    testing::signInWithStoredToken(*shell.context);
    auto rows = detailsModelsSettle(shell, WatchlistViewModel::fetchWatchlistWithContext(shell.context, WatchlistFetch::Force));
    ASSERT_TRUE(rows && rows->has_value());
    std::vector<std::string> keys;
    // rows is an optional holding an optional vector, so the rows are reached through two
    // dereferences.
    for (const auto& row : **rows) keys.push_back(row->offeringTKey().value_or(""));
    EXPECT_EQ(keys, (std::vector<std::string>{"OM500", "OE201"}));

    auto model = AssetDetailViewModel::make(detailsModelsItem("movie", "M600"), shell.context);
    auto movie = detailsModelsSettle(shell, model->promise());
    ASSERT_TRUE(movie);
    WatchlistViewModel gateway;
    ASSERT_TRUE(detailsModelsSettle(shell, gateway.addToWatchlist(*movie, shell.context)));
    // The add appends M600 at the end of U1's server list.
    EXPECT_EQ(detailsModelsWatchlistOf("U1"), (std::vector<std::string>{"OM500", "OE201", "OM600"}));
    EXPECT_EQ(detailsModelsSettle(shell, gateway.watchlistContains(*movie, shell.context)), std::optional<bool>(true));

    // Three keys go out as one value; the cache loses exactly the keys the reply lists.
    StandInFixture::server().clearRequests();
    // The keys are passed as one comma-joined string. The update body carries that string unsplit,
    // and OE201, which is not in it, stays on the list.
    ASSERT_TRUE(detailsModelsSettle(shell, gateway.removeFromWatchlistTKey("OM500,OM600", shell.context)));
    auto updates = StandInFixture::requestsEndingWith("/watchlist/update");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NE(updates[0].body.find("OM500,OM600"), std::string::npos);
    EXPECT_EQ(detailsModelsWatchlistOf("U1"), (std::vector<std::string>{"OE201"}));
    // After the removal, the membership query for M600 turns false again without a fresh fetch.
    EXPECT_EQ(detailsModelsSettle(shell, gateway.watchlistContains(*movie, shell.context)), std::optional<bool>(false));
}

TEST(AssetDetailViewModel, EachKindLoadsThroughItsOwnCall) {
    ShellHarness shell;
    // Each of the four kinds must load and end with English selected.
    for (const auto& [dataType, key] : std::vector<std::pair<std::string, std::string>>{
             {"episode", "E101"}, {"extra", "P300"}, {"movie", "M500"}, {"documentary", "D700"}}) {
        auto model = AssetDetailViewModel::make(detailsModelsItem(dataType, key), shell.context);
        std::vector<std::string> seenAtDone;
        auto handle = model->promise().done(
            [&, model](const AssetDetailViewModel::FeaturePtr& feature) {
                EXPECT_EQ(model->dataModel(), feature);
                EXPECT_NE(model->assetViewModel(), nullptr);
                seenAtDone.push_back(model->selectedLanguage().value_or("?"));
            },
            platform::DispatchQueue::main());
        // Settles at most ten rounds and stops as soon as the callback has run.
        for (int round = 0; round < 10 && seenAtDone.empty(); ++round) shell.settle();
        EXPECT_EQ(seenAtDone, std::vector<std::string>{"English"}) << key;
        // With no sign-in, the model is not in the watchlist and has no playback marker.
        EXPECT_FALSE(model->inWatchlist());
        EXPECT_EQ(model->playbackMarker(), nullptr);
    }
}

TEST(AssetDetailViewModel, LanguagesSwitchTheVideoOnlyWhenTheyDiffer) {
    ShellHarness shell;
    auto single = AssetDetailViewModel::make(detailsModelsItem("movie", "M500"), shell.context);
    ASSERT_TRUE(detailsModelsSettle(shell, single->promise()));
    // M500 offers one language, so there is nothing to switch.
    EXPECT_EQ(single->availableLanguages(), std::vector<std::string>{"English"});

    auto model = AssetDetailViewModel::make(detailsModelsItem("movie", "M600"), shell.context);
    ASSERT_TRUE(detailsModelsSettle(shell, model->promise()));
    EXPECT_EQ(model->availableLanguages(), (std::vector<std::string>{"English", "Spanish"}));
    std::vector<std::optional<std::string>> heard;
    auto observation = model->selectedLanguageProperty().observe([&](const std::optional<std::string>& name) { heard.push_back(name); });
    model->setSelectedLanguage("Spanish");
    EXPECT_EQ(model->assetViewModel()->videoAsset()->mediaVersion(), kMediaVersionSpanish);
    // An unknown language name moves the video back to the English media version; it does not keep
    // Spanish.
    model->setSelectedLanguage("Klingon");
    EXPECT_EQ(model->assetViewModel()->videoAsset()->mediaVersion(), kMediaVersionEnglish);
    model->setSelectedLanguage("English");
    // The observer counts every notification heard across the three setSelectedLanguage calls. The
    // expected total is 4.
    EXPECT_EQ(heard.size(), 4u);
}

TEST(AssetDetailViewModel, TheToggleFollowsTheCacheAndReportsFailures) {
    ShellHarness shell;
    testing::signInWithStoredToken(*shell.context);
    // The fetch fills the cache first, because the detail model's inWatchlist follows that cache.
    ASSERT_TRUE(detailsModelsSettle(shell, WatchlistViewModel::fetchWatchlistWithContext(shell.context, WatchlistFetch::Force)));
    auto model = AssetDetailViewModel::make(detailsModelsItem("movie", "M500"), shell.context);
    ASSERT_TRUE(detailsModelsSettle(shell, model->promise()));
    // The extra settle after the load lets the model finish its membership lookup before the
    // check.
    shell.settle();
    EXPECT_TRUE(model->inWatchlist());

    // The toggle removes M500 on the server and leaves only OE201.
    model->toggleInWatchlist();
    shell.settle();
    EXPECT_FALSE(model->inWatchlist());
    EXPECT_EQ(detailsModelsWatchlistOf("U1"), std::vector<std::string>{"OE201"});

    model->toggleInWatchlist();
    shell.settle();
    EXPECT_TRUE(model->inWatchlist());

    // A failed removal keeps the state and says so.
    StandInFixture::replyWith("POST", "/qx/NQV/user/U1/watchlist/update", "not a reply", "text/plain");
    model->toggleInWatchlist();
    shell.settle();
    EXPECT_TRUE(model->inWatchlist());
    auto alert = platform::ui::AlertCenter::shared().visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "API error");
    // rfind with position 0 is a prefix test. The message must start with the fixed text,
    // including both trailing spaces.
    EXPECT_EQ(alert->message().rfind("error removing item from watchlist  ", 0), 0u);
}

TEST(AssetDetailViewModel, ACancelledLoadNeverFillsAndATapBeforeTheLoadDoesNothing) {
    ShellHarness shell;
    // Stalling the feature request keeps the load pending for as long as the test needs.
    StandInFixture::server().stallRoute("GET", "/qx/NQV/catalog/productinfo/feature/M500");
    auto model = AssetDetailViewModel::make(detailsModelsItem("movie", "M500"), shell.context);
    bool filled = false;
    auto handle = model->promise().done([&](const AssetDetailViewModel::FeaturePtr&) { filled = true; }, platform::DispatchQueue::main());
    // Running the loop until idle makes sure the stalled request has been issued before the
    // cancel.
    platform::RunLoop::main().runUntilIdle();
    // A tap before any data model exists must send no update.
    model->toggleInWatchlist();
    // The cancel comes before the stalled reply is released. When the reply arrives, done never
    // runs and dataModel stays null.
    model->promise().cancel();
    StandInFixture::server().releaseStalledRequests();
    shell.settle();
    EXPECT_FALSE(filled);
    EXPECT_EQ(model->dataModel(), nullptr);
    EXPECT_TRUE(StandInFixture::requestsEndingWith("/watchlist/update").empty());
}

}  // namespace
}  // namespace nqv
