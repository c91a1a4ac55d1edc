#include "Classes/Configuration/QXUrlRegistry.hpp"

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Precondition.hpp"
#include "Platform/Foundation/PropertyList.hpp"
#include "Platform/Foundation/ResettableOnce.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/URL.hpp"

namespace nqv {
namespace {

using Table = std::map<std::string, std::string>;

struct RegistryState {
    Table services;
    Table domains;
    Table globalParameters;
};

platform::ResettableOnce<RegistryState>& registryHolder() {
    static platform::ResettableOnce<RegistryState> once;
    return once;
}

bool isNameCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_';
}

// Fills "${NAME}" variables left to right; `lookUp` gives the text to insert, or nothing to keep
// the variable as written. Only the input is searched, so inserted text is never expanded.
template <typename LookUp>
std::string fillVariables(std::string_view text, LookUp lookUp) {
    std::string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        // A "${" counts only when at least one name character follows and a "}" comes right after
        // the name. Otherwise the "$" is copied as a plain character. For example, "${A-B}" stays
        // as written, because "-" ends the name before any "}".
        if (text[index] == '$' && index + 1 < text.size() && text[index + 1] == '{') {
            std::size_t nameEnd = index + 2;
            while (nameEnd < text.size() && isNameCharacter(text[nameEnd])) ++nameEnd;
            if (nameEnd > index + 2 && nameEnd < text.size() && text[nameEnd] == '}') {
                auto name = text.substr(index + 2, nameEnd - index - 2);
                if (auto value = lookUp(std::string(name))) {
                    result += *value;
                } else {
                    // An unknown name keeps the whole "${NAME}" text, braces included.
                    result.append(text.substr(index, nameEnd + 1 - index));
                }
                index = nameEnd + 1;
                continue;
            }
        }
        result += text[index++];
    }
    return result;
}

// Reads a property-list resource as a table of texts; reports "dictionary" and gives nothing when
// it cannot. Entries that are not texts are left out.
std::optional<Table> readTextTable(const std::string& resourceName) {
    std::optional<nlohmann::json> dictionary;
    if (auto path = platform::Bundle::main().pathForResource(resourceName, "plist")) {
        dictionary = platform::PropertyList::readFile(*path);
    }
    // A missing resource, an unreadable file and a top level that is not a dictionary all end here
    // in the same way.
    if (!dictionary || !dictionary->is_object()) {
        platform::logMessage(platform::LogLevel::Error, platform::invalidParameterMessage("dictionary"));
        return std::nullopt;
    }
    Table table;
    for (const auto& [key, value] : dictionary->items()) {
        if (value.is_string()) {
            table[key] = value.get<std::string>();
        } else {
            platform::logFormat(platform::LogLevel::Warning, "{}: the entry \"{}\" is not text; ignored", resourceName,
                                key);
        }
    }
    return table;
}

RegistryState initialRegistry() {
    const std::string& region = AppConfiguration::regionCode();
    const std::string& environment = AppConfiguration::environment();
    auto services = readTextTable("Services_" + region);
    auto domains = readTextTable("Domains_" + region + "_" + environment);
    // Either table being absent fails a precondition here, after readTextTable has already logged
    // its report.
    platform::requireParameter(services.has_value(), "services");
    platform::requireParameter(domains.has_value(), "domains");

    RegistryState state;
    state.services = std::move(*services);
    std::string port = std::to_string(AppConfiguration::standInPort());
    for (auto& [name, value] : *domains) {
        state.domains[name] = fillVariables(value, [&](const std::string& variable) -> std::optional<std::string> {
            if (variable == "STANDIN_PORT") return port;
            return std::nullopt;
        });
    }
    state.globalParameters = {{"SERVICE_CODE", AppConfiguration::serviceCode()},
                              {"PLATFORM_CODE", AppConfiguration::platformCode()}};
    return state;
}

// Every public lookup goes through here, so the first one triggers the loading and its
// precondition checks.
const RegistryState& registry() { return registryHolder().get(initialRegistry); }

}  // namespace

std::string QXUrlRegistry::urlStringForService(const std::string& serviceName, const Parameters& parameters) {
    const auto& services = registry().services;
    auto found = services.find(serviceName);
    // A service whose template is empty counts as missing.
    if (found == services.end() || found->second.empty()) {
        platform::preconditionFailure("No URL template for the service \"" + serviceName + "\"");
    }
    return replaceVariablesInString(found->second, parameters);
}

std::string QXUrlRegistry::replaceVariablesInString(std::string_view text, const Parameters& parameters) {
    const auto& current = registry();
    return fillVariables(text, [&](const std::string& name) -> std::optional<std::string> {
        // The first table that has the name decides, even when its value is empty.
        if (auto found = parameters.find(name); found != parameters.end()) {
            // An empty caller value also hides any global or domain value of the same name.
            if (found->second.empty()) return std::nullopt;
            // Only caller values are URL-encoded; global and domain values go in as stored.
            return platform::URL::encodeComponent(found->second);
        }
        const Table* configured = nullptr;
        Table::const_iterator entry;
        // Global parameters are searched before domains, so a domain entry named SERVICE_CODE or
        // PLATFORM_CODE is never used to fill a variable.
        if (entry = current.globalParameters.find(name); entry != current.globalParameters.end()) {
            configured = &current.globalParameters;
        } else if (entry = current.domains.find(name); entry != current.domains.end()) {
            configured = &current.domains;
        }
        if (!configured || entry->second.empty()) return std::nullopt;
        return entry->second;
    });
}

// Unlike readTextTable, this keeps entries of any type and signals failure only through the
// precondition.
nlohmann::json QXUrlRegistry::dictionaryFromPlist(const std::string& resourceName) {
    std::optional<nlohmann::json> dictionary;
    if (auto path = platform::Bundle::main().pathForResource(resourceName, "plist")) {
        dictionary = platform::PropertyList::readFile(*path);
    }
    platform::requireParameter(dictionary && dictionary->is_object(), "dictionary");
    return std::move(*dictionary);
}

std::optional<std::string> QXUrlRegistry::domainValue(const std::string& name) {
    const auto& domains = registry().domains;
    auto found = domains.find(name);
    // An entry with an empty value comes back as empty text, not as absent.
    if (found == domains.end()) return std::nullopt;
    return found->second;
}

// Drops the loaded tables, so the next lookup reads the files and the configuration again.
void QXUrlRegistry::resetForTesting() { registryHolder().resetForTesting(); }

}  // namespace nqv
