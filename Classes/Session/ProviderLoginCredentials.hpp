#pragma once
// The user name and password a viewer submitted on the service's own provider login page, kept
// so that the page can be filled in on the next visit. They live only in the secure store (never
// in the defaults file, never in a log line) and are removed when the viewer signs out. Any thread.

#include <optional>
#include <string>

namespace nqv {

class ProviderLoginCredentials {
public:
    ProviderLoginCredentials() = delete;

    struct Values {
        std::string userName;
        std::string password;
    };

    static void save(const Values& values);
    static std::optional<Values> load();
    static void remove();
};

}  // namespace nqv
