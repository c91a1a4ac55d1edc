/*
 * Keeps each viewer's profile edits in memory and replays them onto profile replies. save checks
 * an update body and stores its fields under its "tkey", unless a test has set a failure; applyTo
 * later copies them over a profile body with the same key and rewrites its consent preference. One
 * mutex guards all state, so every method may run from any thread.
 */
#include "Tools/StandIn/ViewerProfiles.hpp"

#include "Tools/StandIn/RequestLimits.hpp"

namespace nqv::standin {

using nlohmann::json;

ViewerProfiles::SaveResult ViewerProfiles::save(const std::string& body) {
    auto parsed = parseJSONBody(body);
    // A malformed body fails before the lock is taken, so a set failure never hides it.
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("userRequest") || !parsed["userRequest"].is_object()) {
        return {Failure{"SI-400", "The request is not a profile update."}, {}};
    }
    const auto& record = parsed["userRequest"];
    // Missing or non-string fields read as empty text, so a JSON boolean "marketingOptIn": true is
    // kept as "false".
    auto text = [&record](const char* key) {
        auto found = record.find(key);
        return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    const auto tkey = text("tkey");
    if (tkey.empty() || text("displayName").empty()) return {Failure{"SI-400", "The profile update is missing a field."}, {}};
    std::lock_guard lock(mutex_);
    // The failure still carries the key, and nothing is stored.
    if (failure_) return {failure_, tkey};
    // Each save replaces the whole record: a field left out of a later update becomes empty text
    // rather than keeping its earlier value.
    saved_[tkey] = json{{"displayName", text("displayName")},
                        {"emailAddress", text("emailAddress")},
                        {"mobilePhoneNumber", text("mobilePhoneNumber")},
                        {"zipCode", text("zipCode")},
                        {"marketingOptIn", text("marketingOptIn") == "true" ? "true" : "false"}};
    if (record.contains("city")) saved_[tkey]["city"] = text("city");
    return {std::nullopt, tkey};
}

void ViewerProfiles::applyTo(json& profileBody) {
    if (!profileBody.is_object()) return;
    // A body without "tkey" looks up the empty key, which save never stores, so it is left
    // unchanged.
    const auto tkey = profileBody.value("tkey", std::string());
    std::lock_guard lock(mutex_);
    auto found = saved_.find(tkey);
    if (found == saved_.end()) return;
    for (const char* key : {"displayName", "emailAddress", "mobilePhoneNumber", "zipCode", "city"}) {
        if (found->second.contains(key)) profileBody[key] = found->second[key];
    }
    // The consent travels as a preference of the profile.
    json preferences = json::array();
    // Other preferences keep their order and old MARKETING_OPT_IN entries are dropped, so exactly
    // one ends up last; other members of "preferences" are lost when it is replaced.
    if (profileBody.contains("preferences") && profileBody["preferences"].is_object() &&
        profileBody["preferences"].contains("allResponses") && profileBody["preferences"]["allResponses"].is_array()) {
        for (const auto& preference : profileBody["preferences"]["allResponses"]) {
            if (!preference.is_object() || preference.value("name", std::string()) != "MARKETING_OPT_IN") {
                preferences.push_back(preference);
            }
        }
    }
    preferences.push_back({{"name", "MARKETING_OPT_IN"}, {"value", found->second["marketingOptIn"]}});
    profileBody["preferences"] = json{{"allResponses", std::move(preferences)}};
}

void ViewerProfiles::setSaveFailure(std::optional<Failure> failure) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(failure);
}

std::optional<json> ViewerProfiles::savedProfile(const std::string& userTkey) {
    std::lock_guard lock(mutex_);
    auto found = saved_.find(userTkey);
    if (found == saved_.end()) return std::nullopt;
    return found->second;
}

void ViewerProfiles::reset() {
    std::lock_guard lock(mutex_);
    saved_.clear();
    failure_.reset();
}

}  // namespace nqv::standin
