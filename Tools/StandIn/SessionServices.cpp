#include "Tools/StandIn/SessionServices.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>

#include <pugixml.hpp>

#include "Tools/StandIn/ProviderLoginPages.hpp"
#include "Tools/StandIn/RequestLimits.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::standin {
namespace {

using nlohmann::json;

constexpr const char* kJSON = "application/json";
constexpr const char* kXML = "text/xml";

// A null body leaves the body key out entirely, as in the playback stop and keepalive replies.
json envelope(json body) {
    json response = {{"cacheExpiration", "2014-05-01T12:00:00Z"}, {"responseType", "OK"}, {"returnCode", 0},
                     {"serverVersion", 3}};
    if (!body.is_null()) response["body"] = std::move(body);
    return json{{"response", std::move(response)}};
}

// Error replies keep the normal outer shape but carry responseType ERROR and returnCode 1. Callers
// send them with status 200, so a client tells failure from the envelope, not the status.
json errorEnvelope(const std::string& code, const std::string& message) {
    json info = {{"code", code}, {"title", "Error"}, {"message", message}};
    json body = {{"@xsi.type", "errorResponse"}, {"errors", {{"errorInfo", std::move(info)}}}};
    json response = {{"cacheExpiration", "2014-05-01T12:00:00Z"}, {"responseType", "ERROR"}, {"returnCode", 1},
                     {"serverVersion", 3}, {"body", std::move(body)}};
    return json{{"response", std::move(response)}};
}

// Every caller below uses the default 200 except savePlaybackMarker, which sends 400 for a bad
// marker.
CannedReply jsonReply(const json& document, int status = 200) {
    CannedReply reply;
    reply.status = status;
    reply.contentType = kJSON;
    reply.body = document.dump();
    return reply;
}

// A document reply read from XML: the root's children become the dictionary's entries. Any type
// but "OK" carries the explanation at body/errors/errorInfo/message.
CannedReply xmlReplyOfType(const std::string& responseType, const std::string& message = {}) {
    // Only "OK" counts as accepted. Any other string, such as one set through
    // setParentalControlsAnswer, gets returnCode 1 and an error block.
    const bool accepted = responseType == "OK";
    pugi::xml_document document;
    auto root = document.append_child("response");
    root.append_child("responseType").text().set(responseType.c_str());
    root.append_child("returnCode").text().set(accepted ? "0" : "1");
    if (!accepted) {
        auto info = root.append_child("body").append_child("errors").append_child("errorInfo");
        // The error code is "PIN" whatever the message says.
        info.append_child("code").text().set("PIN");
        info.append_child("message").text().set(message.c_str());
    }
    std::ostringstream text;
    document.save(text, "", pugi::format_raw);
    CannedReply reply;
    reply.contentType = kXML;
    reply.body = text.str();
    return reply;
}

CannedReply xmlReply(bool accepted, const std::string& message = {}) { return xmlReplyOfType(accepted ? "OK" : "ERROR", message); }

// A PIN as the number it stands for ("0427" -> "427"); none for anything but one to nine digits.
std::optional<std::string> canonicalPIN(const std::string& text) {
    // "0427" gives "427" and "0" gives "0". An empty string, "12a" and ten digits give none. Nine
    // digits at most keeps stol within range of long.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    return std::to_string(std::stol(text));
}

// The text of the first element of that name anywhere in an XML body.
std::optional<std::string> xmlValue(const pugi::xml_document& document, const char* name) {
    // The first match in document order wins, at any depth.
    auto node = document.find_node([&](const pugi::xml_node& candidate) {
        return candidate.type() == pugi::node_element && std::string_view(candidate.name()) == name;
    });
    if (!node) return std::nullopt;
    return std::string(node.text().as_string());
}

std::vector<std::string> xmlValues(const pugi::xml_document& document, const char* name) {
    std::vector<std::string> values;
    // Nested matches are collected too. Every caller passes a document that parseXMLBody has
    // accepted, so the recursion depth stays within kMaxBodyNesting.
    std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node node) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == name) values.emplace_back(child.text().as_string());
            walk(child);
        }
    };
    walk(document);
    return values;
}

// Spaces after each ';' are trimmed. Requiring "name=" keeps a cookie named "ux" from matching
// "u". With "a=1; u=K7" and name "u" the result is "K7"; a missing cookie gives an empty string.
std::string cookieValue(const std::string& cookies, const std::string& name) {
    std::size_t start = 0;
    while (start < cookies.size()) {
        auto end = cookies.find(';', start);
        std::string pair = cookies.substr(start, end == std::string::npos ? std::string::npos : end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.rfind(name + "=", 0) == 0) return pair.substr(name.size() + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

std::string userCookie(const std::string& userTkey) {
    return std::string(SessionServices::kUserCookieName) + "=" + userTkey + "; Path=/";
}

// A user key goes into a cookie: keep it to characters a cookie value may hold.
bool isCookieSafe(const std::string& text) {
    // An empty key fails this check, so a request without a user key never sets a cookie.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.';
    });
}

// Cut ids name one marker whatever their letter case, as the application's marker cache assumes.
std::string markerKey(std::string cutId) {
    // "oabc12" and "OABC12" both map to the key "OABC12".
    std::transform(cutId.begin(), cutId.end(), cutId.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return cutId;
}

// A missing key and a non-number value both give none.
std::optional<double> numberIn(const json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

}  // namespace

SessionServices::SessionServices(std::filesystem::path dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

std::optional<json> SessionServices::document(const std::string& name) const {
    std::ifstream file(dataDirectory_ / "session" / name, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    auto parsed = json::parse(contents.str(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

CannedReply SessionServices::documentReply(const std::string& name, const std::string& setCookieUser) const {
    auto contents = document(name);
    // A missing document is answered with an SI-404 error envelope rather than no reply, so the
    // route still counts as handled.
    if (!contents) return jsonReply(errorEnvelope("SI-404", "The stand-in has no document " + name), 200);
    auto reply = jsonReply(*contents);
    // The default empty user fails the cookie check, so plain document replies set no cookie.
    if (isCookieSafe(setCookieUser)) reply.setCookies.push_back(userCookie(setCookieUser));
    return reply;
}

// tokenSerial_ is not cleared here, so tokens issued after a reset continue the earlier numbering.
void SessionServices::reset() {
    std::lock_guard lock(mutex_);
    viewers_.clear();
    sequence_ = 0;
    registeredAccount_.reset();
    newPINRequests_ = 0;
    profiles_.reset();
    forgotPINRequests_ = 0;
    parentalControlsAnswer_.reset();
}

// Callers must hold mutex_. The seed file is read only when a viewer is first created, so editing
// the seed has no effect on existing viewers until reset.
SessionServices::Viewer& SessionServices::viewerFor(const std::string& userTkey) {
    auto found = viewers_.find(userTkey);
    if (found != viewers_.end()) return found->second;
    Viewer viewer;
    if (auto seed = document("watchlist-seed.json")) {
        auto lists = seed->value("watchlists", json::object());
        if (lists.contains(userTkey) && lists[userTkey].is_array()) {
            for (const auto& key : lists[userTkey]) {
                if (key.is_string()) viewer.watchlist.push_back(key.get<std::string>());
            }
        }
        auto last = seed->value("lastPlayed", json::object());
        if (last.contains(userTkey) && last[userTkey].is_object()) {
            viewer.lastPlayed = last[userTkey].value("offeringTkey", std::string());
            viewer.lastPlayedPercent = last[userTkey].value("percentComplete", 0.0);
        }
        // Resume points the viewer starts with, oldest first.
        auto markers = seed->value("markers", json::object());
        if (markers.contains(userTkey) && markers[userTkey].is_array()) {
            for (const auto& entry : markers[userTkey]) {
                if (!entry.is_object() || !entry.value("cutId", json()).is_string()) continue;
                Marker marker;
                marker.cutId = entry["cutId"].get<std::string>();
                marker.position = entry.value("position", 0.0);
                if (entry.contains("runtime") && entry["runtime"].is_number()) marker.runtime = entry["runtime"].get<double>();
                // Seeded markers get rising sequence numbers in file order, so the last entry
                // counts as the most recently watched.
                marker.sequence = ++sequence_;
                // Two seed entries whose cut ids differ only in case share a key, and the later
                // one replaces the earlier.
                viewer.markers[markerKey(marker.cutId)] = marker;
            }
        }
    }
    // The key's first use, even a read through an accessor, creates the viewer with seeded state.
    return viewers_.emplace(userTkey, std::move(viewer)).first->second;
}

json SessionServices::assetFor(const std::string& offeringTkey) const {
    auto assets = document("assets.json");
    // Without assets.json nothing is found, and the feature directory is not scanned.
    if (!assets) return nullptr;
    auto table = assets->value("assets", json::object());
    auto found = table.find(offeringTkey);
    if (found != table.end()) return *found;
    // Any programme of the catalogue can go on a watchlist: its feature document stands in.
    std::error_code error;
    // The scan always uses the NQV catalogue, whatever service code the request named.
    const auto features = dataDirectory_ / "qx" / "NQV" / "catalog" / "productinfo" / "feature";
    for (const auto& entry : std::filesystem::directory_iterator(features, error)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        auto feature = json::parse(contents.str(), nullptr, false);
        // Unreadable or non-JSON files are skipped rather than ending the search.
        if (feature.is_discarded()) continue;
        auto body = feature.value("/response/body"_json_pointer, json());
        // The match goes by the body's offeringTkey field, not the file name. The first match in
        // directory order wins.
        if (!body.is_object() || body.value("offeringTkey", std::string()) != offeringTkey) continue;
        return assetRecordOf(std::move(body));
    }
    return nullptr;
}

json SessionServices::assetRecordOf(json detailsBody) {
    // The record keeps the details fields minus this fixed list of keys, and gets the feature type
    // marker.
    for (const char* key : {"providerId", "advisories", "prerollUrl", "productExtras", "soundTrack", "trivia", "awards",
                            "categoryNames", "socialResponse", "previousEpisodes", "nextEpisodes"}) {
        detailsBody.erase(key);
    }
    detailsBody["@xsi.type"] = "featureResponse";
    return detailsBody;
}

json SessionServices::trayItem(const std::string& offeringTkey, std::optional<double> percentComplete) const {
    json item = {{"@xsi.type", "trayItemResponse"}, {"offeringTkey", offeringTkey}};
    auto asset = assetFor(offeringTkey);
    // An offering known to neither source still gets a tray item, without an asset record.
    if (!asset.is_null()) item["assetResponse"] = asset;
    if (percentComplete) item["percentComplete"] = *percentComplete;
    return item;
}

std::optional<CannedReply> SessionServices::answer(const SessionRequest& request) {
    // Never destroyed: a server kept for a whole run may still answer while the process exits.
    static const std::regex& kMobileLogin = *new std::regex("^/qx/[^/]+/login/mobile/([^/]+)$");
    static const std::regex& kRegisterToken = *new std::regex("^/qx/[^/]+/device/registertoken$");
    static const std::regex& kActivate = *new std::regex("^/qx/[^/]+/device/activate$");
    static const std::regex& kProfile = *new std::regex("^/qx/[^/]+/profile/get/[^/]+$");
    static const std::regex& kPlayStart = *new std::regex("^/qx/[^/]+/playback/start/[^/]*/[^/]*/[^/]+$");
    static const std::regex& kPlayStop = *new std::regex("^/qx/[^/]+/playback/stop$");
    static const std::regex& kKeepAlive = *new std::regex("^/qx/[^/]+/playback/keepalive$");
    static const std::regex& kRegister = *new std::regex("^/qx/[^/]+/profile/register$");
    static const std::regex& kUpdateProfile = *new std::regex("^/qx/[^/]+/profile/update$");
    static const std::regex& kParentalControls = *new std::regex("^/qx/[^/]+/profile/parentalcontrols$");
    static const std::regex& kChangePIN = *new std::regex("^/qx/[^/]+/profile/pin/change/[^/]+$");
    static const std::regex& kForgotPIN = *new std::regex("^/qx/[^/]+/profile/pin/forgot/([^/]+)$");
    static const std::regex& kVerify = *new std::regex("^/qx/[^/]+/profile/verify/[^/]*$");
    static const std::regex& kNewPIN = *new std::regex("^/qx/[^/]+/profile/newpin/[^/]*$");
    static const std::regex& kEntitlement = *new std::regex("^/qx/[^/]+/drm/entitlement$");
    static const std::regex& kWatchlist = *new std::regex("^/qx/[^/]+/user/([^/]+)/watchlist$");
    static const std::regex& kUpdateWatchlist = *new std::regex("^/qx/[^/]+/user/([^/]+)/watchlist/update$");
    static const std::regex& kMarker = *new std::regex("^/qx/[^/]+/marker/get/([^/]+)$");
    static const std::regex& kSaveMarker = *new std::regex("^/qx/[^/]+/marker/save$");
    static const std::regex& kContinueWatching = *new std::regex("^/qx/[^/]+/user/continuewatching$");
    static const std::regex& kOfferings = *new std::regex("^/qx/([A-Za-z0-9_]+)/catalog/offerings$");

    // Provider login pages are checked before everything else and for any method.
    if (auto page = ProviderLoginPages::answer(request)) return page;

    const std::string& path = request.path;
    const bool isGet = request.method == "GET";
    const bool isPost = request.method == "POST";
    // Markers, continue watching and offerings take the user from this cookie. Without a cookie
    // the key is empty, and all such requests share the viewer stored under "".
    const std::string cookieUser = cookieValue(request.cookies, kUserCookieName);
    std::smatch match;

    if (isPost && std::regex_match(path, match, kMobileLogin)) return mobileLogin(request, match[1].str());
    if (isGet && std::regex_match(path, kRegisterToken)) return documentReply("RegisterDeviceTokenService.json");
    if (isGet && std::regex_match(path, kActivate)) return documentReply("SeamlessActivationService.json");
    // A reply built from the profile also sets the user cookie to the profile's tkey. With no
    // profile document, documentReply answers SI-404 and sets no cookie.
    if (isGet && std::regex_match(path, kProfile)) {
        auto profile = profileDocument();
        auto reply = profile ? jsonReply(*profile) : documentReply("UserProfileService.json");
        if (profile) {
            auto tkey = profile->value("/response/body/tkey"_json_pointer, std::string());
            if (isCookieSafe(tkey)) reply.setCookies.push_back(userCookie(tkey));
        }
        return reply;
    }
    if (isGet && std::regex_match(path, kPlayStart)) return documentReply("ActivatedVideoPlayback.json");
    if (isGet && std::regex_match(path, kPlayStop)) return jsonReply(envelope(nullptr));
    if (isPost && std::regex_match(path, kKeepAlive)) return jsonReply(envelope(nullptr));
    if (isPost && std::regex_match(path, kRegister)) return registerAccount(request);
    if (isPost && std::regex_match(path, kVerify)) return verifyRegistration(request);
    if (isPost && std::regex_match(path, kNewPIN)) return generateNewPIN(request);
    if (isPost && std::regex_match(path, kUpdateProfile)) return updateProfile(request);
    if (isPost && std::regex_match(path, kParentalControls)) return saveParentalControls(request);
    if (isPost && std::regex_match(path, kChangePIN)) return changePIN(request);
    if (isPost && std::regex_match(path, match, kForgotPIN)) return forgotPIN(match[1].str());
    if (isPost && std::regex_match(path, kEntitlement)) return documentReply("Entitlement.json");
    // Watchlist requests take the user from the path, not from the cookie.
    if (isGet && std::regex_match(path, match, kWatchlist)) return watchlist(match[1].str());
    if (isPost && std::regex_match(path, match, kUpdateWatchlist)) return updateWatchlist(request, match[1].str());
    if (isGet && std::regex_match(path, match, kMarker)) return playbackMarker(cookieUser, match[1].str());
    if (isPost && std::regex_match(path, kSaveMarker)) return savePlaybackMarker(request, cookieUser);
    if (isGet && std::regex_match(path, kContinueWatching)) return continueWatching(cookieUser);
    if (isPost && std::regex_match(path, match, kOfferings)) return offerings(request, match[1].str(), cookieUser);
    // No pattern matched: the request is left for other services.
    return std::nullopt;
}

CannedReply SessionServices::mobileLogin(const SessionRequest& request, const std::string& affiliateCode) {
    pugi::xml_document body;
    // Login errors come back as JSON with status 200, the code sitting inside clientLoginRequest
    // rather than in an error envelope.
    if (!parseXMLBody(request.body, body)) {
        return jsonReply(json{{"clientLoginRequest",
                               {{"affiliateErrorCode", "SI-400"}, {"affiliateErrorMessage", "The request is not XML."}}}});
    }
    // The first userTkey and token elements anywhere in the body are used. Both must be non-empty.
    auto userTkey = xmlValue(body, "userTkey").value_or("");
    auto token = xmlValue(body, "token").value_or("");
    if (userTkey.empty() || token.empty()) {
        return jsonReply(json{{"clientLoginRequest",
                               {{"affiliateErrorCode", "SI-401"},
                                {"affiliateErrorMessage", "The device registration is not valid."}}}});
    }
    // Without MobileLogin.json the reply is built from an empty object, with only the fields set
    // below.
    auto reply = document("MobileLogin.json").value_or(json::object());
    auto& login = reply["clientLoginRequest"];
    long serial;
    {
        std::lock_guard lock(mutex_);
        // The serial is taken under the lock so concurrent logins never share a token. The first
        // login after start gives "AUTHN-1" and "DEVREG-1".
        serial = ++tokenSerial_;
    }
    login["affiliateCode"] = affiliateCode;
    login["masterUserTkey"] = userTkey;
    login["affiliateErrorCode"] = "";
    login["affiliateErrorMessage"] = "";
    // A fresh remember-me token replaces the one that signed in.
    login["rememberMeToken"] = {{"userTkey", userTkey},
                                {"authnDataElement", "AUTHN-" + std::to_string(serial)},
                                {"expirationTime", 1893456000},
                                {"token", "DEVREG-" + std::to_string(serial)},
                                {"affiliateCode", affiliateCode}};
    auto canned = jsonReply(reply);
    if (isCookieSafe(userTkey)) canned.setCookies.push_back(userCookie(userTkey));
    return canned;
}

CannedReply SessionServices::watchlist(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(userTkey);
    json items = json::array();
    for (const auto& key : viewer.watchlist) {
        std::optional<double> percent;
        // A percentage is sent only when the marker has a positive runtime. Position 30 with
        // runtime 120 gives 25.
        if (auto marker = viewer.markers.find(markerKey(key)); marker != viewer.markers.end() && marker->second.runtime &&
                                                    *marker->second.runtime > 0) {
            percent = 100.0 * marker->second.position / *marker->second.runtime;
        }
        items.push_back(trayItem(key, percent));
    }
    json body = {{"@xsi.type", "trayInfoResponse"},
                 {"sortOrderType", "USER_DEFINED"},
                 {"typeId", "WATCHLIST"},
                 {"userTKey", userTkey},
                 {"trayItems", std::move(items)}};
    // An empty lastPlayed key is treated like none.
    if (viewer.lastPlayed && !viewer.lastPlayed->empty()) {
        body["lastPlayed"] = trayItem(*viewer.lastPlayed, viewer.lastPlayedPercent);
    }
    return jsonReply(envelope(std::move(body)));
}

CannedReply SessionServices::updateWatchlist(const SessionRequest& request, const std::string& userTkey) {
    pugi::xml_document body;
    if (!parseXMLBody(request.body, body)) return jsonReply(errorEnvelope("SI-400", "The request is not XML."));
    auto operation = xmlValue(body, "operationType").value_or("");
    // One value may carry several keys joined by commas (a whole watchlist cleared at once).
    std::vector<std::string> keys;
    // Every offeringTkey element counts, and empty pieces are dropped: "A,,B" gives A and B.
    for (const auto& value : xmlValues(body, "offeringTkey")) {
        std::stringstream pieces(value);
        std::string key;
        while (std::getline(pieces, key, ',')) {
            if (!key.empty()) keys.push_back(key);
        }
    }
    if (keys.empty() || (operation != "add" && operation != "delete")) {
        return jsonReply(errorEnvelope("SI-400", "The watchlist update is not valid."));
    }
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(userTkey);
    std::vector<std::string> changed;
    for (const auto& key : keys) {
        auto found = std::find(viewer.watchlist.begin(), viewer.watchlist.end(), key);
        if (operation == "add") {
            // An unknown key ends the request with SI-404. Keys processed before it in the same
            // request stay added.
            if (assetFor(key).is_null()) return jsonReply(errorEnvelope("SI-404", "Unknown offering " + key));
            // Adding a key that is already listed does not duplicate it but still reports it as
            // changed.
            if (found == viewer.watchlist.end()) viewer.watchlist.push_back(key);
            changed.push_back(key);
        } else if (found != viewer.watchlist.end()) {
            viewer.watchlist.erase(found);
            changed.push_back(key);
        }
    }
    std::string joined;
    // Changed keys are joined with commas in request order, for example "A,B".
    for (const auto& key : changed) joined += (joined.empty() ? "" : ",") + key;
    json record = {{"@xsi.type", "trayItemResponse"}, {"status", operation}};
    // A delete that removed nothing leaves offeringTkey out of the reply.
    if (!joined.empty()) record["offeringTkey"] = joined;
    return jsonReply(envelope(std::move(record)));
}

CannedReply SessionServices::playbackMarker(const std::string& userTkey, const std::string& cutId) {
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(userTkey);
    auto found = viewer.markers.find(markerKey(cutId));
    CannedReply reply;
    reply.contentType = kJSON;
    // No marker yet: an empty answer, which the client reads as "no marker".
    if (found == viewer.markers.end()) return reply;
    // cutId is returned as it was saved, not in the upper-case form of its key.
    json marker = {{"cutId", found->second.cutId}, {"position", found->second.position}, {"created", 1400000000}};
    // The service's word for an unknown running time.
    marker["runtime"] = found->second.runtime ? *found->second.runtime : 99999998.0;
    return jsonReply(marker);
}

CannedReply SessionServices::savePlaybackMarker(const SessionRequest& request, const std::string& userTkey) {
    auto body = parseJSONBody(request.body);
    if (body.is_discarded() || !body.is_object() || !body.contains("cutId") || !body["cutId"].is_string() ||
        !numberIn(body, "position")) {
        return jsonReply(json{{"error", "The marker is not valid."}}, 400);
    }
    std::string cutId = body["cutId"].get<std::string>();
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(userTkey);
    // A marker is created on first save. Cut ids differing only in case update the same marker.
    auto& marker = viewer.markers[markerKey(cutId)];
    marker.cutId = cutId;
    marker.position = *numberIn(body, "position");
    // A save without runtime keeps the runtime stored before, so the percentages stay available.
    if (auto runtime = numberIn(body, "runtime")) marker.runtime = runtime;
    // Every save takes the next sequence number, and continueWatching orders by it.
    marker.sequence = ++sequence_;
    viewer.lastPlayed = cutId;
    // Position 30 with runtime 120 gives 25. Without a positive runtime the percentage is 0.
    viewer.lastPlayedPercent = marker.runtime && *marker.runtime > 0 ? 100.0 * marker.position / *marker.runtime : 0;
    return jsonReply(json{{"cutId", cutId}, {"position", marker.position}});
}

CannedReply SessionServices::continueWatching(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(userTkey);
    std::vector<std::pair<long, std::string>> started;
    for (const auto& [key, marker] : viewer.markers) {
        // Markers at position 0 or below are left out as not started.
        if (marker.position > 0) started.emplace_back(marker.sequence, key);
    }
    // Most recently watched first.
    std::sort(started.begin(), started.end(), std::greater<>());
    json items = json::array();
    for (const auto& [sequence, key] : started) {
        // The key comes from the markers just walked, so operator[] only finds and never inserts.
        const auto& marker = viewer.markers[key];
        std::optional<double> percent;
        if (marker.runtime && *marker.runtime > 0) percent = 100.0 * marker.position / *marker.runtime;
        items.push_back(trayItem(marker.cutId, percent));
    }
    return jsonReply(envelope({{"@xsi.type", "trayInfoResponse"},
                               {"typeId", "CONTINUE_WATCHING"},
                               {"userTKey", userTkey},
                               {"trayItems", std::move(items)}}));
}

// An offering's asset record is its programme's feature document in the region's catalogue (the
// offering key is the programme's key after an "O"), so a resumed title reads as it does in its
// details; the viewer's asset records stand in for programmes without one.
json SessionServices::catalogueAssetFor(const std::string& serviceCode, const std::string& offeringTkey) const {
    // Only "O" followed by capitals and digits reaches the file name, so the key cannot hold a
    // path separator.
    static const std::regex& kOfferingKey = *new std::regex("^O[A-Z0-9]+$");
    if (!std::regex_match(offeringTkey, kOfferingKey)) return nullptr;
    // "OABC12" reads productinfo/feature/ABC12.json in the serviceCode catalogue.
    std::ifstream file(dataDirectory_ / "qx" / serviceCode / "catalog" / "productinfo" / "feature" /
                           (offeringTkey.substr(1) + ".json"),
                       std::ios::binary);
    if (file) {
        auto feature = json::parse(file, nullptr, false);
        if (!feature.is_discarded()) {
            auto body = feature.value("/response/body"_json_pointer, json());
            if (body.is_object()) return assetRecordOf(std::move(body));
        }
    }
    // With no readable feature file, the lookup falls back to assets.json and then the NQV feature
    // scan.
    return assetFor(offeringTkey);
}

// The offerings asked for by key, in the order asked, each with the viewer's progress; keys the
// catalogue does not know are left out.
CannedReply SessionServices::offerings(const SessionRequest& request, const std::string& serviceCode,
                                       const std::string& userTkey) {
    // A body that is not JSON, or has no string offeringIds, gives an empty list rather than an
    // error.
    auto body = parseJSONBody(request.body);
    std::string joined;
    if (body.is_object() && body.contains("offeringIds") && body["offeringIds"].is_string()) {
        joined = body["offeringIds"].get<std::string>();
    }
    std::vector<std::string> keys;
    std::stringstream stream(joined);
    // Keys are separated by colons and upper-cased, so "oabc:OXY" asks for "OABC" and then "OXY".
    for (std::string key; std::getline(stream, key, ':');) {
        if (!key.empty()) keys.push_back(markerKey(key));
    }
    json items = json::array();
    for (const auto& key : keys) {
        auto asset = catalogueAssetFor(serviceCode, key);
        if (asset.is_null()) continue;
        json item = {{"@xsi.type", "trayItemResponse"}, {"offeringTkey", key}, {"assetResponse", std::move(asset)}};
        // Without a cookie user no viewer is created and no progress is sent.
        if (!userTkey.empty()) {
            // The lock is taken per item, so the file reads in catalogueAssetFor happen outside
            // it.
            std::lock_guard lock(mutex_);
            auto& viewer = viewerFor(userTkey);
            if (auto marker = viewer.markers.find(key); marker != viewer.markers.end() && marker->second.runtime &&
                                                        *marker->second.runtime > 0) {
                item["percentComplete"] = 100.0 * marker->second.position / *marker->second.runtime;
            }
        }
        items.push_back(std::move(item));
    }
    return jsonReply(envelope({{"@xsi.type", "trayInfoResponse"}, {"typeId", "OFFERINGS"}, {"trayItems", std::move(items)}}));
}

CannedReply SessionServices::changePIN(const SessionRequest& request) {
    pugi::xml_document body;
    if (!parseXMLBody(request.body, body)) return xmlReply(false, "The request is not an XML document.");
    auto tkey = xmlValue(body, "TKEY").value_or("");
    auto oldPin = xmlValue(body, "OLD_PIN").value_or("");
    auto newPin = xmlValue(body, "NEW_PIN").value_or("");
    // The new PIN is checked before taking the lock; an invalid one is refused at once.
    auto pin = canonicalPIN(newPin);
    if (tkey.empty() || !pin) return xmlReply(false, "The new PIN is not valid.");
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(tkey);
    // A viewer without a PIN cannot change one. Both sides are compared in canonical form, so an
    // old PIN of "0427" matches a stored "427".
    if (viewer.pin.empty() || canonicalPIN(oldPin) != viewer.pin) return xmlReply(false, "The PIN you entered is not correct.");
    viewer.pin = *pin;
    return xmlReply(true);
}

// One record serves three requests: with the four limits it creates the first PIN (an account
// without one) or saves the limits (the PIN must match); without them it checks the PIN.
CannedReply SessionServices::saveParentalControls(const SessionRequest& request) {
    static constexpr const char* kLimitKeys[] = {"masterTVRating", "masterTHEARating", "defaultSubAccountTVRating",
                                                 "defaultSubAccountTHEARating"};
    pugi::xml_document body;
    if (!parseXMLBody(request.body, body)) return xmlReply(false, "The request is not an XML document.");
    const auto tkey = xmlValue(body, "tkey").value_or("");
    // A missing or malformed masterPin is refused before any state is touched.
    const auto pin = canonicalPIN(xmlValue(body, "masterPin").value_or(""));
    if (tkey.empty() || !pin) return xmlReply(false, "The request names no viewer or no PIN.");
    nlohmann::json levels = json::object();
    for (const char* key : kLimitKeys) {
        // A limit element that is present counts even when empty; the check below then refuses it.
        if (auto value = xmlValue(body, key)) levels[key] = *value;
    }
    std::lock_guard lock(mutex_);
    // A forced answer takes precedence over every PIN and limit rule, but only after the request
    // has passed the parse checks above.
    if (parentalControlsAnswer_) return xmlReplyOfType(*parentalControlsAnswer_, "The stand-in was told to refuse this request.");
    auto& viewer = viewerFor(tkey);
    // No limits at all means a PIN check. It fails for an account that has no PIN yet.
    if (levels.empty()) {
        if (viewer.pin.empty()) return xmlReply(false, "The account has no PIN yet.");
        return xmlReply(*pin == viewer.pin, "The PIN you entered is not correct.");
    }
    // Sending one to three of the four limits is refused.
    if (levels.size() != std::size(kLimitKeys)) return xmlReply(false, "A parental limit is missing.");
    for (const auto& [key, value] : levels.items()) {
        if (value.get<std::string>().empty()) return xmlReply(false, "A parental limit is missing.");
    }
    // The first save sets any valid PIN. Later saves must repeat the stored one.
    if (!viewer.pin.empty() && *pin != viewer.pin) return xmlReply(false, "The PIN you entered is not correct.");
    viewer.pin = *pin;
    viewer.parentalLevels = std::move(levels);
    return xmlReply(true);
}

CannedReply SessionServices::forgotPIN(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    // The counter only rises when the account has a PIN.
    if (viewerFor(userTkey).pin.empty()) return xmlReply(false, "The account has no PIN to send.");
    ++forgotPINRequests_;
    return xmlReply(true);
}

std::optional<json> SessionServices::profileDocument() {
    auto profile = document("UserProfileService.json");
    if (!profile) return profile;
    auto& body = (*profile)["response"]["body"];
    {
        std::lock_guard lock(mutex_);
        if (registeredAccount_) {
            // Registration fields overwrite the same keys in the stored profile body.
            for (const auto& [key, value] : registeredAccount_->items()) body[key] = value;
        }
        // The account's PIN and limits as the parental-controls requests left them.
        const auto& viewer = viewerFor(body.value("tkey", std::string()));
        // Only whether a PIN exists is exposed, never the PIN itself.
        body["masterPin"] = !viewer.pin.empty();
        if (viewer.parentalLevels) {
            const auto& levels = *viewer.parentalLevels;
            body["parentalControls"] = {{"allResponses",
                                         {{{"name", "TH"}, {"value", levels.value("masterTHEARating", std::string())}},
                                          {{"name", "TV"}, {"value", levels.value("masterTVRating", std::string())}}}}};
            body["defaultSubAccountTHEARating"] = levels.value("defaultSubAccountTHEARating", std::string());
            body["defaultSubAccountTVRating"] = levels.value("defaultSubAccountTVRating", std::string());
        }
    }
    // profiles_ gets the body last, after the lock is released, so its changes are applied over
    // everything merged above.
    profiles_.applyTo(body);
    return profile;
}

CannedReply SessionServices::updateProfile(const SessionRequest& request) {
    auto saved = profiles_.save(request.body);
    // A failed save is answered with the failure's own code and message.
    if (saved.failure) return jsonReply(errorEnvelope(saved.failure->code, saved.failure->message));
    auto profile = profileDocument();
    if (!profile) return jsonReply(errorEnvelope("SI-404", "The stand-in has no profile document."));
    return jsonReply(*profile);
}

CannedReply SessionServices::registerAccount(const SessionRequest& request) {
    auto parsed = parseJSONBody(request.body);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("userRequest") || !parsed["userRequest"].is_object()) {
        return jsonReply(errorEnvelope("SI-400", "The request is not a registration."));
    }
    const auto& record = parsed["userRequest"];
    auto text = [&](const char* key) {
        auto found = record.find(key);
        return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const auto displayName = text("displayName");
    // The display name needs at least three bytes, and the affiliate and service codes must be
    // present as strings.
    if (displayName.size() < 3 || text("affiliateCode").empty() || text("serviceCode").empty()) {
        return jsonReply(errorEnvelope("SI-400", "The registration is missing a field."));
    }
    if (displayName == kTakenUsername) return jsonReply(errorEnvelope("SI-409", "That QX ID is already taken."));
    json account = {{"displayName", displayName},
                    {"emailAddress", text("emailAddress")},
                    {"affiliateCode", text("affiliateCode")},
                    {"affiliateToken", text("affiliateToken")},
                    {"registrationState", "VERIFY"},
                    {"masterPin", false}};
    // The profile document is read before the lock is taken. With no document or tkey, the viewer
    // stored under "" is reset instead.
    const auto profileTkey = document("UserProfileService.json").value_or(json::object()).value("/response/body/tkey"_json_pointer, std::string());
    {
        std::lock_guard lock(mutex_);
        registeredAccount_ = account;
        // A new account starts without a PIN or limits of its own.
        auto& viewer = viewerFor(profileTkey);
        // Registering again also clears the PIN and limits left by an earlier registration.
        viewer.pin.clear();
        viewer.parentalLevels.reset();
    }
    auto profile = profileDocument();
    if (!profile) return jsonReply(errorEnvelope("SI-404", "The stand-in has no profile document."));
    return jsonReply(*profile);
}

CannedReply SessionServices::verifyRegistration(const SessionRequest& request) {
    auto values = ProviderLoginPages::formValues(request.body);
    std::lock_guard lock(mutex_);
    // operator[] turns a missing field into an empty value, which fails the comparison.
    if (values["VERIFICATION_PIN"] != kVerificationPIN) return xmlReply(false, "The verification PIN is not correct.");
    // Without a prior registration the right PIN is still answered as accepted; there is simply no
    // state to change.
    if (registeredAccount_) (*registeredAccount_)["registrationState"] = "ACTIVE";
    return xmlReply(true);
}

CannedReply SessionServices::generateNewPIN(const SessionRequest& request) {
    auto values = ProviderLoginPages::formValues(request.body);
    const auto& email = values["EMAIL"];
    // Any text containing '@' passes. Only the request count changes, as read by newPINRequests.
    if (email.empty() || email.find('@') == std::string::npos) return xmlReply(false, "The address is not valid.");
    std::lock_guard lock(mutex_);
    ++newPINRequests_;
    return xmlReply(true);
}

std::optional<json> SessionServices::registeredAccount() {
    std::lock_guard lock(mutex_);
    // The caller gets a copy taken under the lock.
    return registeredAccount_;
}

int SessionServices::newPINRequests() {
    std::lock_guard lock(mutex_);
    return newPINRequests_;
}

std::string SessionServices::parentalPINFor(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    // Reading creates and seeds the viewer if it does not exist yet.
    return viewerFor(userTkey).pin;
}

void SessionServices::setParentalPIN(const std::string& userTkey, const std::string& pin) {
    std::lock_guard lock(mutex_);
    // A PIN that canonicalPIN rejects clears the stored one, leaving the account without a PIN.
    viewerFor(userTkey).pin = canonicalPIN(pin).value_or(std::string());
}

std::optional<json> SessionServices::parentalLevelsFor(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    return viewerFor(userTkey).parentalLevels;
}

int SessionServices::forgotPINRequests() {
    std::lock_guard lock(mutex_);
    return forgotPINRequests_;
}

void SessionServices::setParentalControlsAnswer(std::optional<std::string> responseType) {
    std::lock_guard lock(mutex_);
    // nullopt restores the normal PIN and limit handling.
    parentalControlsAnswer_ = std::move(responseType);
}

std::vector<std::string> SessionServices::watchlistFor(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    return viewerFor(userTkey).watchlist;
}

std::optional<json> SessionServices::markerFor(const std::string& userTkey, const std::string& cutId) {
    std::lock_guard lock(mutex_);
    auto& viewer = viewerFor(userTkey);
    auto found = viewer.markers.find(markerKey(cutId));
    if (found == viewer.markers.end()) return std::nullopt;
    json marker = {{"cutId", found->second.cutId}, {"position", found->second.position}};
    // Unlike playbackMarker, an unknown runtime is left out here rather than filled in.
    if (found->second.runtime) marker["runtime"] = *found->second.runtime;
    return marker;
}

}  // namespace nqv::standin
