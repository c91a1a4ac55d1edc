#pragma once
// The application's handling of cookies, as class operations on the shared cookie jar (the
// jar of the HTTP clients and of the web pages the application shows). No state of its own;
// any thread. Log lines name cookies, never their values.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Net/HTTPCookie.hpp"

namespace nqv {

class NQVCookieManager {
public:
    NQVCookieManager() = delete;

    // The first cookie of that name (exact case) that a request to the URL carries; any cookie
    // of the jar when the URL text is absent or empty. Null when there is none.
    static platform::net::HTTPCookiePtr getCookieForUrlString(const std::optional<std::string>& urlString,
                                                              const std::string& name);
    // Deletes every cookie except those named "dap".
    static void deleteAllCookies();
    // Stores the cookie of a property map (see platform::net::HTTPCookie); a null map fails the
    // precondition "dict"; a map without the required properties stores nothing.
    static void setCookieWithDict(const nlohmann::json& dict);
    // Stores the affiliate cookie "aff" for ".SERVER", path "/".
    static void createQxstCookieForAffiliate(const std::string& affiliate);
    // Deletes every cookie named "registration" or "ACMSESSIONID", whatever its domain.
    static void deleteRegistrationCookie();
    // Deletes the first cookie of that name found as getCookieForUrlString finds it. An empty
    // name fails the precondition "name.length > 0".
    static void deleteCookieForUrlString(const std::optional<std::string>& urlString, const std::string& name);
    // One line per cookie, each after a line feed; absent (and a log line) when the jar is empty.
    static std::optional<std::string> description();
};

}  // namespace nqv
