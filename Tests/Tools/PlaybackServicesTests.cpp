// The stand-in's play start, HLS playlists and key server.

#include "Tools/StandIn/PlaybackServices.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

using nlohmann::json;

class PlaybackServicesTest : public ::testing::Test {
protected:
    std::optional<CannedReply> ask(std::string method, std::string path, std::string body = {}) {
        // An empty optional means the services leave the request unanswered, as the last check of
        // the play-start test relies on.
        return services.answer({std::move(method), std::move(path), {}, std::move(body), {}});
    }
    json keyReply(const std::string& assetId, const std::string& spc) {
        // The SPC is base64-encoded and then URL-encoded, because base64's '+', '/' and '=' would
        // otherwise be misread in a form body.
        auto reply = ask("POST", "/qx/NQV/drm/entitlement",
                         "spc=" + platform::URL::encodeComponent(platform::base64Encoded(spc)) + "&dvc=IPHONE&vid=VK-E201&prd=E201&assetId=" +
                             platform::URL::encodeComponent(assetId));
        EXPECT_TRUE(reply);
        // A missing reply parses "null" instead, so the caller's checks fail rather than
        // dereferencing an empty optional.
        return json::parse(reply ? reply->body : "null");
    }

    // gtest builds a fresh fixture for each test, so no test sees another's services.
    PlaybackServices services{StandInServer::defaultDataDirectory()};
};

TEST_F(PlaybackServicesTest, PlayStartNamesTheProgrammesOwnStream) {
    auto reply = ask("GET", "/qx/NQV/playback/start/CABLECO/U1/VIDM500");
    ASSERT_TRUE(reply);
    auto body = json::parse(reply->body)["response"]["body"];
    EXPECT_EQ(body["TKey"], "VK-M500");
    EXPECT_EQ(body["offeringTkey"], "OM500");
    EXPECT_EQ(body["videoUrl"], "${STANDIN_BASE_URL}/media/M500/master.m3u8");
    EXPECT_EQ(body["time"], 120);
    // An unknown programme id gets no reply here.
    EXPECT_FALSE(ask("GET", "/qx/NQV/playback/start/CABLECO/U1/VIDNOPE")) << "left to the session document";
}

TEST_F(PlaybackServicesTest, MasterPlaylistHasRenditionsAndVariants) {
    auto master = ask("GET", "/media/E201/master.m3u8");
    ASSERT_TRUE(master);
    EXPECT_EQ(master->contentType, "application/vnd.apple.mpegurl");
    // rfind from position 0 is a starts-with check.
    EXPECT_EQ(master->body.rfind("#EXTM3U\n", 0), 0u);
    for (const char* line : {"TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Spanish\"", "TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\"",
                             "TYPE=CLOSED-CAPTIONS", "\nhd.m3u8\n", "\nsd.m3u8\n"}) {
        EXPECT_NE(master->body.find(line), std::string::npos) << line;
    }
    auto preview = ask("GET", "/media/P300/master.m3u8");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->body.find("SUBTITLES"), std::string::npos) << "the preview has audio renditions only";
    EXPECT_FALSE(ask("GET", "/media/NOPE/master.m3u8"));
    // Known media with an unknown playlist name gets no reply either.
    EXPECT_FALSE(ask("GET", "/media/E201/other.m3u8"));
}

TEST_F(PlaybackServicesTest, MediaPlaylistLastsTheRuntimeAndIsKeyed) {
    auto media = ask("GET", "/media/E201/hd.m3u8");
    ASSERT_TRUE(media);
    EXPECT_NE(media->body.find("#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"skd://E201/key/1\""), std::string::npos);
    // 2580 / 10 gives 258 segments numbered from 0, so 257 is the last one present and 258 must be
    // absent.
    EXPECT_NE(media->body.find("hd/257.ts"), std::string::npos) << "2580 s in 10 s segments";
    EXPECT_EQ(media->body.find("hd/258.ts"), std::string::npos);
    EXPECT_NE(media->body.find("#EXT-X-ENDLIST"), std::string::npos);
    auto subtitles = ask("GET", "/media/E201/subs-es.m3u8");
    ASSERT_TRUE(subtitles);
    EXPECT_EQ(subtitles->body.find("EXT-X-KEY"), std::string::npos);
}

TEST_F(PlaybackServicesTest, KeyServerAnswers) {
    auto valid = keyReply("E201/key/1", "SPC:E201/key/1");
    EXPECT_EQ(valid["response"]["responseType"], "OK");
    // The body decodes to exactly the key the services derive for the same asset id.
    EXPECT_EQ(platform::base64Decoded(valid["response"]["body"].get<std::string>()),
              PlaybackServices::keyForAssetId("E201/key/1"));

    struct Case {
        const char* assetId;
        const char* spc;
        const char* responseType;
        json body;
    };
    // A null body means only the response type is checked. In these cases a refusing asset gives
    // ERROR, the EMPTY and GARBLED assets give OK with an empty or non-base64 body, and an SPC
    // naming another asset gives ERROR.
    for (const auto& test : std::vector<Case>{{"REFUSED/key/1", "SPC:REFUSED/key/1", "ERROR", nullptr},
                                              {"EMPTY/key/1", "SPC:EMPTY/key/1", "OK", ""},
                                              {"GARBLED/key/1", "SPC:GARBLED/key/1", "OK", "not*base64!"},
                                              {"E201/key/1", "SPC:other", "ERROR", nullptr}}) {
        auto reply = keyReply(test.assetId, test.spc);
        EXPECT_EQ(reply["response"]["responseType"], test.responseType) << test.assetId;
        if (!test.body.is_null()) {
            EXPECT_EQ(reply["response"]["body"], test.body) << test.assetId;
        }
    }
    // A request with an SPC but no assetId gets a fixed entitlement token instead of a key.
    auto plain = ask("POST", "/qx/NQV/drm/entitlement", "spc=abc");
    ASSERT_TRUE(plain);
    EXPECT_EQ(json::parse(plain->body)["response"]["body"], "ENTITLEMENT-TOKEN-1");
}

}  // namespace
}  // namespace nqv::standin
