#include "Tools/StandIn/PlaybackServices.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Tools/StandIn/SessionServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

using nlohmann::json;

constexpr const char* kPlaylistType = "application/vnd.apple.mpegurl";
// Every segment except the last is this long, and the playlists' target duration is its integer
// part.
constexpr double kSegmentSeconds = 10;
// For the preview programme the master playlist lists audio only, and its subtitle playlists are
// refused.
constexpr const char* kPreviewProgramme = "P300";

// Streams without a feature document: the preview and the key server's three test streams.
const std::map<std::string, double>& fixedRuntimes() {
    // Allocated once and never destroyed, so the map stays valid during static destruction; the
    // regexes below follow the same pattern. These entries are found before any file lookup, so
    // they need no feature document.
    static const auto& runtimes = *new std::map<std::string, double>{
        {kPreviewProgramme, 90}, {"REFUSED", 600}, {"EMPTY", 600}, {"GARBLED", 600}};
    return runtimes;
}

// Gives none both when the file cannot be opened and when its text is not JSON; parse is called
// with exceptions off, so a bad document never throws.
std::optional<json> readJSON(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    auto parsed = json::parse(contents.str(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// Wraps a body in the success envelope; errorEnvelope differs only in responseType "ERROR",
// returnCode 1 and an errorResponse body.
json envelope(json body) {
    return json{{"response",
                 {{"cacheExpiration", "2014-05-01T12:00:00Z"}, {"responseType", "OK"}, {"returnCode", 0},
                  {"serverVersion", 3}, {"body", std::move(body)}}}};
}

json errorEnvelope(const std::string& code, const std::string& message) {
    json info = {{"code", code}, {"title", "Error"}, {"message", message}};
    json body = {{"@xsi.type", "errorResponse"}, {"errors", {{"errorInfo", std::move(info)}}}};
    return json{{"response",
                 {{"cacheExpiration", "2014-05-01T12:00:00Z"}, {"responseType", "ERROR"}, {"returnCode", 1},
                  {"serverVersion", 3}, {"body", std::move(body)}}}};
}

CannedReply reply(std::string body, const char* contentType) {
    CannedReply canned;
    canned.contentType = contentType;
    canned.body = std::move(body);
    return canned;
}

CannedReply jsonReply(const json& document) { return reply(document.dump(), "application/json"); }

// "a=1&b=2" with "+" for spaces and percent escapes.
std::map<std::string, std::string> formFields(const std::string& body) {
    std::map<std::string, std::string> fields;
    std::stringstream pairs(body);
    std::string pair;
    // Each piece between '&'s becomes one field. A piece with no '=' gets an empty value, an empty
    // piece (as in "a=1&&b=2") adds an empty name, and a repeated name keeps its last value.
    while (std::getline(pairs, pair, '&')) {
        // '+' is turned into a space before percent decoding, so an escaped "%2B" still decodes to
        // a literal '+'.
        for (auto& character : pair) {
            if (character == '+') character = ' ';
        }
        auto equals = pair.find('=');
        auto name = platform::URL::decodeComponent(pair.substr(0, equals));
        auto value = equals == std::string::npos ? std::string() : platform::URL::decodeComponent(pair.substr(equals + 1));
        fields[name] = value;
    }
    return fields;
}

// After its scheme the URI reads "<programme>/key/1", the same shape as the test asset ids the
// entitlement handler checks for, such as "REFUSED/key/1".
std::string keyURI(const std::string& programme) { return "skd://" + programme + "/key/1"; }

std::string masterPlaylist(const std::string& programme) {
    const bool preview = programme == kPreviewProgramme;
    std::ostringstream text;
    text << "#EXTM3U\n#EXT-X-VERSION:5\n#EXT-X-INDEPENDENT-SEGMENTS\n";
    text << "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=YES,AUTOSELECT=YES,"
            "URI=\"audio-en.m3u8\"\n";
    text << "#EXT-X-MEDIA:TYPE=AUDIO,GROUP-ID=\"aud\",NAME=\"Spanish\",LANGUAGE=\"es\",DEFAULT=NO,AUTOSELECT=YES,"
            "URI=\"audio-es.m3u8\"\n";
    std::string renditions = "AUDIO=\"aud\"";
    // The preview declares no subtitle or caption groups, and renditions names only the groups
    // that were declared, so no variant refers to a group missing from the playlist.
    if (!preview) {
        text << "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"English\",LANGUAGE=\"en\",DEFAULT=NO,"
                "AUTOSELECT=YES,FORCED=NO,URI=\"subs-en.m3u8\"\n";
        text << "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"Spanish\",LANGUAGE=\"es\",DEFAULT=NO,"
                "AUTOSELECT=YES,FORCED=NO,URI=\"subs-es.m3u8\"\n";
        text << "#EXT-X-MEDIA:TYPE=CLOSED-CAPTIONS,GROUP-ID=\"cc\",NAME=\"English CC\",LANGUAGE=\"en\","
                "INSTREAM-ID=\"CC1\",DEFAULT=NO,AUTOSELECT=YES\n";
        renditions += ",SUBTITLES=\"subs\",CLOSED-CAPTIONS=\"cc\"";
    }
    text << "#EXT-X-STREAM-INF:BANDWIDTH=2000000,RESOLUTION=1280x720,CODECS=\"avc1.64001f,mp4a.40.2\"," << renditions
         << "\nhd.m3u8\n";
    text << "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360,CODECS=\"avc1.4d401e,mp4a.40.2\"," << renditions
         << "\nsd.m3u8\n";
    return text.str();
}

std::string mediaPlaylist(const std::string& programme, const std::string& name, double runtime) {
    // Subtitle playlists are recognised by the "subs-" prefix: they get no key line and ".vtt"
    // segments, while all others are keyed and use ".ts".
    const bool subtitles = name.rfind("subs-", 0) == 0;
    std::ostringstream text;
    text << "#EXTM3U\n#EXT-X-VERSION:5\n#EXT-X-TARGETDURATION:" << int(kSegmentSeconds)
         << "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n";
    if (!subtitles) {
        text << "#EXT-X-KEY:METHOD=SAMPLE-AES,URI=\"" << keyURI(programme)
             << "\",KEYFORMAT=\"com.apple.streamingkeydelivery\",KEYFORMATVERSIONS=\"1\"\n";
    }
    // Whole 10-second segments plus one shorter tail. A 95-second runtime gives ceil(9.5) = 10
    // segments, the last 5 seconds long; the 90-second preview gives exactly 9; a zero runtime
    // gives none.
    const int segments = int(std::ceil(runtime / kSegmentSeconds));
    for (int index = 0; index < segments; ++index) {
        double length = std::min(kSegmentSeconds, runtime - index * kSegmentSeconds);
        text << "#EXTINF:" << length << ",\n" << name << "/" << index << (subtitles ? ".vtt" : ".ts") << "\n";
    }
    text << "#EXT-X-ENDLIST\n";
    return text.str();
}

}  // namespace

PlaybackServices::PlaybackServices(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

std::string PlaybackServices::keyForAssetId(const std::string& assetId) {
    // Sixteen bytes that differ by asset: what a content key is to the player.
    std::string key = "CK:" + assetId;
    // Shorter strings are padded with '#' and longer ones cut to 16. For example, "CK:" +
    // "P1/key/1" is 11 characters, so five '#' follow.
    key.resize(16, '#');
    return key;
}

std::optional<double> PlaybackServices::runtimeOf(const std::string& programme) const {
    // A fixed stream takes precedence over any feature document of the same name.
    if (auto fixed = fixedRuntimes().find(programme); fixed != fixedRuntimes().end()) return fixed->second;
    // Only names of 1 to 16 capital letters or digits reach the file system, so no slash or dot
    // from the request enters the path.
    static const std::regex& kProgramme = *new std::regex("^[A-Z0-9]{1,16}$");
    if (!std::regex_match(programme, kProgramme)) return std::nullopt;
    auto feature = readJSON(dataDirectory_ / "qx" / "NQV" / "catalog" / "productinfo" / "feature" / (programme + ".json"));
    if (!feature) return std::nullopt;
    auto videos = feature->value("/response/body/videoResponses"_json_pointer, json::array());
    // The first object whose runtime is a number decides. A feature document with no such runtime
    // still makes the programme known, at 600 seconds.
    for (const auto& video : videos) {
        if (video.is_object() && video.value("runtime", json()).is_number()) return video["runtime"].get<double>();
    }
    return 600;
}

std::optional<CannedReply> PlaybackServices::answer(const SessionRequest& request) const {
    // The programme is whatever follows "VID" in the last path segment; the two segments before it
    // may be empty.
    static const std::regex& kPlayStart = *new std::regex("^/qx/[^/]+/playback/start/[^/]*/[^/]*/VID([^/]+)$");
    static const std::regex& kPlaylist = *new std::regex("^/media/([^/]+)/([a-z-]+)\\.m3u8$");
    static const std::regex& kEntitlement = *new std::regex("^/qx/[^/]+/drm/entitlement$");
    std::smatch match;
    if (request.method == "GET" && std::regex_match(request.path, match, kPlayStart)) {
        // For an unknown programme answer gives no reply, reporting the request as not a playback
        // service.
        if (!runtimeOf(match[1].str())) return std::nullopt;
        return playStart(match[1].str());
    }
    // The name group allows only lower-case letters and '-', so "master" and the six media names
    // all pass here and playlist decides among them.
    if (request.method == "GET" && std::regex_match(request.path, match, kPlaylist)) {
        return playlist(match[1].str(), match[2].str());
    }
    if (request.method == "POST" && std::regex_match(request.path, kEntitlement)) return entitlement(request);
    return std::nullopt;
}

CannedReply PlaybackServices::playStart(const std::string& programme) const {
    // Read fresh on every call. A missing or unparsable document becomes an SI-404 error envelope
    // rather than no reply.
    auto document = readJSON(dataDirectory_ / "session" / "ActivatedVideoPlayback.json");
    if (!document) return jsonReply(errorEnvelope("SI-404", "The stand-in has no play-start document"));
    auto& body = (*document)["response"]["body"];
    // The URLs keep the literal "${STANDIN_BASE_URL}" prefix; only the programme is filled in
    // here.
    const std::string media = "${STANDIN_BASE_URL}/media/" + programme + "/";
    body["TKey"] = "VK-" + programme;
    body["offeringTkey"] = "O" + programme;
    body["videoUrl"] = media + "master.m3u8";
    body["videoUrlSD"] = media + "sd.m3u8";
    return jsonReply(*document);
}

std::optional<CannedReply> PlaybackServices::playlist(const std::string& programme, const std::string& name) const {
    auto runtime = runtimeOf(programme);
    if (!runtime) return std::nullopt;
    if (name == "master") return reply(masterPlaylist(programme), kPlaylistType);
    static const std::regex& kMedia = *new std::regex("^(hd|sd|audio-en|audio-es|subs-en|subs-es)$");
    if (!std::regex_match(name, kMedia)) return std::nullopt;
    // The preview has no subtitle playlists, which matches its audio-only master playlist.
    if (programme == kPreviewProgramme && name.rfind("subs-", 0) == 0) return std::nullopt;
    return reply(mediaPlaylist(programme, name, *runtime), kPlaylistType);
}

CannedReply PlaybackServices::entitlement(const SessionRequest& request) const {
    auto fields = formFields(request.body);
    auto assetId = fields.find("assetId");
    // Without an asset id the plain entitlement document is returned, whatever else the form
    // holds.
    if (assetId == fields.end()) {
        auto document = readJSON(dataDirectory_ / "session" / "Entitlement.json");
        if (!document) return jsonReply(errorEnvelope("SI-404", "The stand-in has no entitlement document"));
        return jsonReply(*document);
    }
    const std::string& id = assetId->second;
    // The three test streams are answered before the key request is checked, so they need no "spc"
    // field.
    if (id == "REFUSED/key/1") return jsonReply(errorEnvelope("DRM-403", "This programme may not be played."));
    if (id == "EMPTY/key/1") return jsonReply(envelope(""));
    if (id == "GARBLED/key/1") return jsonReply(envelope("not*base64!"));
    // The player's key request carries the asset id it asks for.
    auto spc = platform::base64Decoded(fields["spc"]);
    // The decoded key request must be non-empty and contain the asset id. A missing "spc" is read
    // as empty text and is refused either way.
    if (!spc || spc->empty() || spc->find(id) == std::string::npos) {
        return jsonReply(errorEnvelope("DRM-400", "The key request is not valid."));
    }
    return jsonReply(envelope(platform::base64Encoded(keyForAssetId(id))));
}

}  // namespace nqv::standin
