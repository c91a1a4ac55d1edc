#pragma once
// Turns a service name into the URL to call. The URL templates come from the region's services
// file ("Services_<region>"), the per-environment values from the domains file
// ("Domains_<region>_<environment>"); both are read once per process at the first call (concurrent
// first callers wait), then only read, from any thread. Class operations only.
//
// Template variables are "${NAME}" (ASCII letters, digits, "_"; case-sensitive), filled from the
// call's parameters, then "SERVICE_CODE" and "PLATFORM_CODE", then the domains file; a variable
// nobody knows, or whose value is empty, stays as written. Values from the call's parameters are
// percent-encoded as one URL component before they go in, so that no parameter can change the
// request's path, query or host; configured values go in as they are. Inserted text is never
// expanded again. Domain values may use "${STANDIN_PORT}", filled once from the stand-in port
// setting when the file is read (the "Dev" environment points at the local stand-in).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace nqv {

class QXUrlRegistry {
public:
    using Parameters = std::map<std::string, std::string>;

    QXUrlRegistry() = delete;

    // The service's URL with its variables filled. A service without a template, or with an empty
    // one, fails a precondition.
    static std::string urlStringForService(const std::string& serviceName, const Parameters& parameters = {});
    // Any text with its variables filled, as above (the argument is not changed).
    static std::string replaceVariablesInString(std::string_view text, const Parameters& parameters = {});
    // The dictionary of a property-list resource; a missing or unreadable one, or one whose root is
    // not a dictionary, fails the precondition "dictionary".
    static nlohmann::json dictionaryFromPlist(const std::string& resourceName);

    // A value of the domains file in force (configuration lookups such as the server's name).
    static std::optional<std::string> domainValue(const std::string& name);

    // Tests: read the files again at the next call, as a new process would.
    static void resetForTesting();
};

}  // namespace nqv
