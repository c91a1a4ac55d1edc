#pragma once
// What the request encoders say about the client in their default headers: the application's
// name and version, the device and system, and the user's preferred languages. Any thread.

#include <string>
#include <vector>

namespace platform::net {

struct ClientDescription {
    std::string executableName;
    std::string bundleIdentifier;
    std::string shortVersion;
    std::string bundleVersion;
    std::string deviceModel;
    std::string systemVersion;
    double screenScale = 1.0;
};

// The process's description: the executable and bundle identity, the machine and kernel
// release, unless the application replaced it.
ClientDescription currentClientDescription();
void setCurrentClientDescription(ClientDescription description);

// The user's languages in order of preference, as language tags ("en-US"), read anew at every
// call from LANGUAGE, then LC_ALL, LC_MESSAGES and LANG; "en" when none is set.
std::vector<std::string> preferredLanguages();

// "en-US;q=1, fr;q=0.9, ...": weights from 1 down by 0.1, ending with the first weight of 0.5
// or less (so at most six languages).
std::string acceptLanguageHeaderValue(const std::vector<std::string>& languages);

// "<name>/<version> (<model>; iOS <system>; Scale/<scale>)", transliterated to ASCII when it
// holds other characters.
std::string userAgentHeaderValue(const ClientDescription& description);

}  // namespace platform::net
