// The player on the run loop's clock, reading real HLS playlists from the stand-in: selection
// groups, key requests, readiness and failure, time, seeks and the end of the stream.

#include "Platform/AV/Player.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace platform::av {
namespace {

using nqv::standin::CannedReply;
using nqv::standin::StandInServer;

// Answers every key request on its own queue: with a key, with an error, or declines it.
class KeyDelegate : public ResourceLoaderDelegate {
public:
    // Hold accepts the request but never answers it, so a test can finish the kept request itself
    // later.
    enum class Answer { Key, Error, Decline, Hold };
    explicit KeyDelegate(Answer answer) : answer_(answer) {}

    // Records the URL, keeps the request alive in requests and notes whether the call arrived on
    // queue. onDelegateQueue is overwritten on each call, so it reflects the latest request only.
    // Returning true claims the request and false declines it.
    bool shouldWaitForLoadingOfRequestedResource(ResourceLoader&, const LoadingRequestPtr& request) override {
        // The lock lets a test on the main run loop poll requests while this runs on the delegate
        // queue.
        std::lock_guard lock(mutex_);
        urls.push_back(request->url());
        onDelegateQueue = DispatchQueue::current() == queue;
        requests.push_back(request);
        switch (answer_) {
            case Answer::Key:
                // Data first, then finishLoading, so the request already holds the bytes when it
                // completes; a test reads them back through receivedData.
                request->respondWithData("0123456789abcdef");
                request->finishLoading();
                return true;
            case Answer::Error:
                request->finishLoadingWithError(makeError("test.keys", 7));
                return true;
            case Answer::Decline:
                return false;
            case Answer::Hold:
                return true;
        }
        // Reached only for a value outside the four enumerators.
        return false;
    }

    // Passed to setDelegate together with the delegate, so key callbacks are expected on this
    // serial queue.
    DispatchQueuePtr queue = DispatchQueue::makeSerial("test key queue");
    std::mutex mutex_;
    std::vector<std::string> urls;
    std::vector<LoadingRequestPtr> requests;
    bool onDelegateQueue = false;

private:
    Answer answer_;
};

class PlayerTest : public ::testing::Test {
protected:
    // One server serves the whole suite and is started once; a failed start aborts the suite's
    // setup.
    static void SetUpTestSuite() {
        server_ = new StandInServer();
        ASSERT_TRUE(server_->start());
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // Routes added by setReply in one test would otherwise still answer in the next.
    void SetUp() override { server_->clearRoutes(); }

    // The delegate is wired on its own queue before the item exists, so the first key request
    // already finds it. The main run loop is then driven, with a limit of 20, until the status
    // leaves Unknown. The item is returned even if the limit ran out, so callers assert the status
    // themselves.
    PlayerItemPtr loadItem(const std::string& path, std::shared_ptr<KeyDelegate> delegate) {
        auto asset = URLAsset::make(server_->urlFor(path));
        asset->resourceLoader().setDelegate(delegate, delegate->queue);
        auto item = PlayerItem::make(asset);
        player->replaceCurrentItemWithPlayerItem(item);
        RunLoop::main().runUntil([&] { return item->status().value() != PlayerItemStatus::Unknown; }, 20);
        return item;
    }
    // Runs a seek to completion and tells whether it finished.
    std::optional<bool> seek(double seconds, double before, double after) {
        // The flag lives in a shared_ptr copied into the callback, so a completion that arrives
        // late still writes to live storage. An empty optional means no completion came before the
        // virtual clock went idle.
        auto finished = std::make_shared<std::optional<bool>>();
        player->seekToTime(seconds, before, after, [finished](bool done) { *finished = done; });
        time.runUntilIdle();
        return *finished;
    }

    static inline StandInServer* server_ = nullptr;
    // Virtual clock: advance moves playback time without real waiting.
    VirtualTimeScope time;
    PlayerPtr player = Player::make();
};

TEST(HLSPlaylistTest, ReadsMasterAndMediaPlaylists) {
    // A NAME with a comma inside quotes must stay whole, and the quoted CODECS list must not split
    // the attribute list.
    auto master = parseMasterPlaylist(
        "#EXTM3U\n#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"s\",NAME=\"Deutsch, DE\",LANGUAGE=\"de\",URI=\"s.m3u8\"\n"
        "#EXT-X-STREAM-INF:BANDWIDTH=100,CODECS=\"a,b\"\nlow.m3u8\n");
    ASSERT_TRUE(master);
    ASSERT_EQ(master->renditions.size(), 1u);
    EXPECT_EQ(master->renditions[0].name, "Deutsch, DE");
    EXPECT_EQ(master->variants.at(0).uri, "low.m3u8");
    EXPECT_EQ(master->variants.at(0).bandwidth, 100);

    // CRLF line endings are accepted, and the key URI repeated before each segment is kept once in
    // keyURIs. Segment starts are running sums of the EXTINF durations: 0, then 4.5, for a total
    // of 4.5 + 3 = 7.5.
    auto media = parseMediaPlaylist("#EXTM3U\r\n#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"skd://K1/cut/9\"\r\n#EXTINF:4.5,\r\na.ts\r\n"
                                    "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"skd://K1/cut/9\"\r\n#EXTINF:3,\r\nb.ts\r\n");
    ASSERT_TRUE(media);
    EXPECT_EQ(media->segmentStarts, (std::vector<double>{0, 4.5}));
    EXPECT_DOUBLE_EQ(media->totalDuration, 7.5);
    // The text has no end tag, so the playlist counts as not complete.
    EXPECT_FALSE(media->isComplete);
    EXPECT_EQ(media->keyURIs, std::vector<std::string>{"skd://K1/cut/9"});

    // Empty text, a missing header, a header with nothing after it, and a non-numeric EXTINF
    // duration are each refused by both parsers.
    for (const char* broken : {"", "hello", "#EXTM3U\n", "#EXTM3U\n#EXTINF:x,\na.ts\n"}) {
        EXPECT_FALSE(parseMediaPlaylist(broken)) << broken;
        EXPECT_FALSE(parseMasterPlaylist(broken)) << broken;
    }
    // A relative URI replaces the last path component of the base. The query is dropped even
    // though it holds a slash, so that slash must not be read as part of the path.
    EXPECT_EQ(resolvePlaylistURI("http://h:1/media/E/master.m3u8?a=b/c", "hd.m3u8"), "http://h:1/media/E/hd.m3u8");
    // A path that starts with a slash keeps only the scheme and host of the base.
    EXPECT_EQ(resolvePlaylistURI("http://h/media/E/master.m3u8", "/x/y.m3u8"), "http://h/x/y.m3u8");
    // A full URL is taken as it stands.
    EXPECT_EQ(resolvePlaylistURI("http://h/a.m3u8", "https://o/b.m3u8"), "https://o/b.m3u8");
}

TEST_F(PlayerTest, AssetGivesDurationGroupsAndKeysOfTheStream) {
    auto delegate = std::make_shared<KeyDelegate>(KeyDelegate::Answer::Key);
    auto item = loadItem("/media/E201/master.m3u8", delegate);
    ASSERT_EQ(item->status().value(), PlayerItemStatus::ReadyToPlay);
    EXPECT_EQ(item->duration(), 2580);
    // One key request for the whole stream, with the skd URL named by its playlist.
    EXPECT_EQ(delegate->urls, std::vector<std::string>{"skd://E201/key/1"});
    EXPECT_TRUE(delegate->onDelegateQueue);
    EXPECT_EQ(delegate->requests.at(0)->receivedData(), "0123456789abcdef");

    auto audible = item->asset()->mediaSelectionGroupForMediaCharacteristic(MediaCharacteristic::Audible);
    auto legible = item->asset()->mediaSelectionGroupForMediaCharacteristic(MediaCharacteristic::Legible);
    ASSERT_TRUE(audible && legible);
    std::vector<std::string> names;
    for (const auto& option : legible->options) names.push_back(option->displayName);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Spanish", "English CC"}));
    EXPECT_EQ(legible->options[2]->mediaType, MediaType::ClosedCaption);
    EXPECT_EQ(item->selectedMediaOption(audible)->displayName, "English");
    EXPECT_FALSE(item->selectedMediaOption(legible)) << "subtitles start off";

    item->selectMediaOption(legible->options[1], legible);
    EXPECT_EQ(item->selectedMediaOption(legible), legible->options[1]);
    // A null option turns the legible group off, but for the audible group it leaves the current
    // selection in place.
    item->selectMediaOption(nullptr, legible);
    EXPECT_FALSE(item->selectedMediaOption(legible));
    item->selectMediaOption(nullptr, audible);
    EXPECT_EQ(item->selectedMediaOption(audible)->displayName, "English") << "audio cannot be turned off";
}

TEST_F(PlayerTest, KeyFailuresFailTheItemWithTheirError) {
    struct Case {
        KeyDelegate::Answer answer;
        const char* domain;
    };
    // An error from the delegate reaches the item with its own domain, while a declined request
    // fails with kMediaErrorDomain.
    for (const auto& test : {Case{KeyDelegate::Answer::Error, "test.keys"}, Case{KeyDelegate::Answer::Decline, kMediaErrorDomain}}) {
        auto delegate = std::make_shared<KeyDelegate>(test.answer);
        auto item = loadItem("/media/E201/master.m3u8", delegate);
        ASSERT_EQ(item->status().value(), PlayerItemStatus::Failed);
        ASSERT_TRUE(item->error().value());
        EXPECT_EQ(item->error().value()->domain, test.domain);
    }
    // Finished without any data: no key, no playback.
    auto holding = std::make_shared<KeyDelegate>(KeyDelegate::Answer::Hold);
    auto asset = URLAsset::make(server_->urlFor("/media/E201/master.m3u8"));
    asset->resourceLoader().setDelegate(holding, holding->queue);
    auto item = PlayerItem::make(asset);
    player->replaceCurrentItemWithPlayerItem(item);
    // Waits under the delegate's lock because requests is appended on the delegate queue.
    RunLoop::main().runUntil([&] { std::lock_guard lock(holding->mutex_); return !holding->requests.empty(); }, 20);
    time.runUntilIdle();
    EXPECT_EQ(item->status().value(), PlayerItemStatus::Unknown) << "an unanswered key request keeps the item waiting";
    // Finishing the held request without any data moves the item to Failed.
    holding->requests.at(0)->finishLoading();
    time.runUntilIdle();
    EXPECT_EQ(item->status().value(), PlayerItemStatus::Failed);
}

TEST_F(PlayerTest, UnreadableStreamsFail) {
    // The route answers 200 with the playlist content type but an HTML body, so only parsing can
    // fail it; NOPE has no route at all.
    server_->setReply("GET", "/media/BROKEN/master.m3u8", CannedReply{200, "application/vnd.apple.mpegurl", "<html>", {}, {}});
    auto delegate = std::make_shared<KeyDelegate>(KeyDelegate::Answer::Key);
    for (const char* path : {"/media/NOPE/master.m3u8", "/media/BROKEN/master.m3u8"}) {
        EXPECT_EQ(loadItem(path, delegate)->status().value(), PlayerItemStatus::Failed) << path;
    }
    // A file URL is expected to fail on the virtual clock alone, without running the main run
    // loop.
    auto item = PlayerItem::make(URLAsset::make("file:///etc/passwd"));
    player->replaceCurrentItemWithPlayerItem(item);
    time.runUntilIdle();
    EXPECT_EQ(item->status().value(), PlayerItemStatus::Failed);
}

TEST_F(PlayerTest, TimeFollowsTheRateUntilTheEnd) {
    auto item = loadItem("/media/E201/master.m3u8", std::make_shared<KeyDelegate>(KeyDelegate::Answer::Key));
    int ends = 0;
    auto subscription = item->observePlayedToEnd([&] { ++ends; });
    EXPECT_EQ(item->currentTime(), 0);
    // Worked timeline: paused for 5 it stays at 0; rate 1 for 10 gives 10; rate 2 for 5 adds 10 to
    // reach 20; rate -1 for 8 takes 8 off to 12. A further 100 would go below zero, so time clamps
    // at 0 and the rate drops to 0 with no end notification.
    time.advance(5);
    EXPECT_EQ(item->currentTime(), 0) << "paused";
    player->play();
    time.advance(10);
    EXPECT_DOUBLE_EQ(player->currentTime(), 10);
    player->setRate(2);
    time.advance(5);
    EXPECT_DOUBLE_EQ(player->currentTime(), 20);
    player->setRate(-1);
    time.advance(8);
    EXPECT_DOUBLE_EQ(player->currentTime(), 12);
    time.advance(100);
    EXPECT_DOUBLE_EQ(player->currentTime(), 0) << "running back stops at the start";
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(ends, 0);

    // From 2570, 9.5 seconds reach 2579.5, short of the 2580 duration. The next 0.5 reaches it,
    // fires the end once and stops the rate.
    ASSERT_EQ(seek(2570, 0, 0), true);
    player->play();
    time.advance(9.5);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player->rate(), 1);
    time.advance(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 2580);
}

TEST_F(PlayerTest, SeeksLandAtOrBeforeTheTargetAndALaterSeekInterrupts) {
    auto item = loadItem("/media/E201/master.m3u8", std::make_shared<KeyDelegate>(KeyDelegate::Answer::Key));
    struct Case {
        double target, before, after, landing;
    };
    // before is how far the landing may fall short of the target. With infinite tolerance, 125
    // lands on 120. 125 is 5 past 120, over a tolerance of 3, so it lands exactly. 128 is 8 past
    // 120, within a tolerance of 8, so it lands on 120. 9999 lands on 2570, and -5 clamps to 0.
    for (const auto& test : {Case{125, kTimeInfinity, 0, 120}, Case{125, 0, 0, 125}, Case{125, 3, 0, 125},
                             Case{128, 8, 0, 120}, Case{9999, kTimeInfinity, 0, 2570}, Case{-5, 0, 0, 0}}) {
        ASSERT_EQ(seek(test.target, test.before, test.after), true);
        EXPECT_DOUBLE_EQ(item->currentTime(), test.landing) << test.target << " with " << test.before;
    }
    std::vector<std::pair<int, bool>> completions;
    // Two seeks with no run between them: the first is reported unfinished, the second finished,
    // in that order, and the time is the later target.
    player->seekToTime(100, 0, 0, [&](bool finished) { completions.emplace_back(1, finished); });
    player->seekToTime(200, 0, 0, [&](bool finished) { completions.emplace_back(2, finished); });
    time.runUntilIdle();
    EXPECT_EQ(completions, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_DOUBLE_EQ(item->currentTime(), 200);

    player->seekToTime(300, 0, 0, [&](bool finished) { completions.emplace_back(3, finished); });
    // Removing the item interrupts a seek that is still pending.
    player->replaceCurrentItemWithPlayerItem(nullptr);
    time.runUntilIdle();
    EXPECT_EQ(completions.back(), std::make_pair(3, false)) << "leaving the player interrupts a seek";
}

TEST_F(PlayerTest, ASeekBeforeReadinessIsWhereTheItemStarts) {
    auto delegate = std::make_shared<KeyDelegate>(KeyDelegate::Answer::Key);
    auto asset = URLAsset::make(server_->urlFor("/media/E201/master.m3u8"));
    asset->resourceLoader().setDelegate(delegate, delegate->queue);
    auto item = PlayerItem::make(asset);
    std::optional<bool> finished;
    // The seek is asked of the item before the player has it. It is expected to complete only once
    // the item is ready, with infinite tolerance taking 605 back to 600.
    item->seekToTime(605, kTimeInfinity, 0, [&](bool done) { finished = done; });
    player->replaceCurrentItemWithPlayerItem(item);
    RunLoop::main().runUntil([&] { return finished.has_value(); }, 20);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(item->status().value(), PlayerItemStatus::ReadyToPlay);
    EXPECT_DOUBLE_EQ(item->currentTime(), 600);
}

TEST_F(PlayerTest, AStreamWithoutAnEndHasNoDuration) {
    // The media playlist has a single 10-second segment and no end tag.
    server_->setReply("GET", "/media/LIVE/master.m3u8",
                      CannedReply{200, "application/vnd.apple.mpegurl", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nlive.m3u8\n", {}, {}});
    server_->setReply("GET", "/media/LIVE/live.m3u8",
                      CannedReply{200, "application/vnd.apple.mpegurl", "#EXTM3U\n#EXTINF:10,\n0.ts\n", {}, {}});
    auto item = loadItem("/media/LIVE/master.m3u8", std::make_shared<KeyDelegate>(KeyDelegate::Answer::Key));
    ASSERT_EQ(item->status().value(), PlayerItemStatus::ReadyToPlay) << "no keys to ask for";
    // With no end the duration is NaN, and time is expected to run on past the single segment to
    // 3600 rather than stop.
    EXPECT_TRUE(std::isnan(item->duration()));
    EXPECT_FALSE(item->asset()->mediaSelectionGroupForMediaCharacteristic(MediaCharacteristic::Legible));
    player->play();
    time.advance(3600);
    EXPECT_DOUBLE_EQ(item->currentTime(), 3600);
}

}  // namespace
}  // namespace platform::av
