#pragma once
// The stand-in's memory of what each viewer changed on their profile through "UpdateUserProfile",
// by user key: display name, e-mail address, mobile phone, postal code, newsletter consent and, where
// the region collects it, city. The profile service writes them over its document, so that a saved
// change is what is read back.
// Tests (and only tests) can make every save fail with a service error until told otherwise.
// Any thread: state is guarded by one mutex.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nqv::standin {

class ViewerProfiles {
public:
    struct Failure {
        std::string code;
        std::string message;
    };
    // What a save answers: the profile body to reply with, or the service error.
    struct SaveResult {
        std::optional<Failure> failure;
        std::string userTkey;
    };

    // Reads a JSON {"userRequest": {...}} and keeps its fields for the request's "tkey". A body
    // that is not such a record, or has no "tkey" or display name, fails with "SI-400".
    SaveResult save(const std::string& body);
    // Writes the fields kept for the body's "tkey" over a profile body ("response/body").
    void applyTo(nlohmann::json& profileBody);

    // Every later save fails with this error; none: saves succeed again.
    void setSaveFailure(std::optional<Failure> failure);
    // The fields kept for a viewer ("displayName", "emailAddress", "mobilePhoneNumber", "zipCode",
    // "marketingOptIn", "city" when sent), none before their first save.
    std::optional<nlohmann::json> savedProfile(const std::string& userTkey);
    void reset();

private:
    std::mutex mutex_;
    std::map<std::string, nlohmann::json> saved_;
    std::optional<Failure> failure_;
};

}  // namespace nqv::standin
