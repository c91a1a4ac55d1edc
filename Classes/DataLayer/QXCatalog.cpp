/*
 * Implements the catalogue client's network calls. Each public load checks its argument, then
 * either fills a named service's URL through QXUrlRegistry or takes the given URL, and hands it to
 * QXResponseFromURL, QXResponseFromPOSTJSON or the networking object, returning that promise. An
 * argument that is missing or cannot be fetched never reaches the network: the anonymous helpers
 * turn it into an already-rejected promise. Keyed, search and offerings calls send the device code
 * as a parameter, while FreeVideoService puts it into the URL. The menu load skips the typed path
 * and walks the reply itself.
 */
#include "Classes/DataLayer/QXCatalog.hpp"

#include <algorithm>


#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/DataLayer/NQVNetworking+QXResponse.hpp"
#include "Classes/QXResponses/QXNavigationMenuResponses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/Text.hpp"

namespace nqv {

namespace {

// Logs which argument was missing and makes a kQXCatalogErrorMissingArgument error whose
// description is "Missing " followed by `what`, e.g. "Missing a URL".
platform::ErrorPtr missingArgumentError(const std::string& what) {
    platform::logFormat(platform::LogLevel::Error, "Catalogue call without {}", what);
    return platform::makeError(kQXCatalogErrorDomain, kQXCatalogErrorMissingArgument,
                               {{platform::kLocalizedDescriptionKey, "Missing " + what}});
}

// Lets a validation failure return through the same promise type as a real request without any
// network traffic.
template <typename T>
Promise<T> rejected(platform::ErrorPtr error) {
    return Promise<T>::rejected(std::move(error));
}

// The parameter object most requests start from; callers add their own keys to the returned copy.
nlohmann::json deviceCodeParameters() { return {{"deviceCode", PlatformUtilities::deviceCode()}}; }

}  // namespace

// An absent URL or an empty absolute string counts as a missing argument. Otherwise the scheme is
// lowercased before comparing, so "HTTPS" passes, while any other scheme such as "file" is logged
// and refused with kQXCatalogErrorUnsupportedURL.
platform::ErrorPtr QXCatalog::checkFetchableURL(const std::optional<platform::URL>& url) {
    if (!url || url->absoluteString().empty()) return missingArgumentError("a URL");
    std::string lowered = platform::ascii::lowercased(url->scheme());
    // A null result means the URL may be fetched; callers test the returned pointer.
    if (lowered == "http" || lowered == "https" || lowered == "mock") return nullptr;
    platform::logFormat(platform::LogLevel::Error, "Refused to fetch a URL of scheme \"{}\"", lowered);
    return platform::makeError(kQXCatalogErrorDomain, kQXCatalogErrorUnsupportedURL,
                               {{platform::kLocalizedDescriptionKey, "Only http, https and mock: URLs are loaded"}});
}

// Shared by loadBundle, loadCategory, loadFeature and loadPackage. The key fills the TKEY
// placeholder of the named service's URL and the device code goes as a parameter. An absent or
// empty key rejects before any request is made.
Promise<QXCatalog::Record> QXCatalog::getTypedService(const std::string& serviceName,
                                                      const std::optional<std::string>& contentKey) {
    if (!contentKey || contentKey->empty()) return rejected<Record>(missingArgumentError("a content key"));
    auto url = QXUrlRegistry::urlStringForService(serviceName, {{"TKEY", *contentKey}});
    return QXResponseFromURL(*networking(), url, deviceCodeParameters(), NQVResponseTypeJSON);
}

// Shared by the *FromURL loads. The URL is fetched as given with no parameters, and it is
// dereferenced only after checkFetchableURL has ruled out an absent value.
Promise<QXCatalog::Record> QXCatalog::getTypedURL(const std::optional<platform::URL>& url) {
    if (auto error = checkFetchableURL(url)) return rejected<Record>(std::move(error));
    return QXResponseFromURL(*networking(), url->absoluteString(), nullptr, NQVResponseTypeJSON);
}

// The key and the service, device and network codes all go into the URL template, so this request
// sends no parameters. networkCode() is read afresh at every call.
Promise<QXCatalog::Record> QXCatalog::loadAdaptiveVideo(const std::optional<std::string>& previewKey) {
    if (!previewKey || previewKey->empty()) return rejected<Record>(missingArgumentError("a preview key"));
    auto url = QXUrlRegistry::urlStringForService("FreeVideoService", {{"TKEY", *previewKey},
                                                                       {"SERVICE_CODE", AppConfiguration::serviceCode()},
                                                                       {"DEVICE_CODE", PlatformUtilities::deviceCode()},
                                                                       {"NETWORK_CODE", networkCode()}});
    return QXResponseFromURL(*networking(), url, nullptr, NQVResponseTypeJSON);
}

Promise<QXCatalog::Record> QXCatalog::loadBundle(const std::optional<std::string>& contentKey) {
    return getTypedService("Bundle", contentKey);
}

Promise<QXCatalog::Record> QXCatalog::loadCategory(const std::optional<std::string>& contentKey) {
    return getTypedService("ProductBrowse-Category", contentKey);
}

Promise<QXCatalog::Record> QXCatalog::loadFeature(const std::optional<std::string>& contentKey) {
    return getTypedService("ProductInfoService-Feature", contentKey);
}

Promise<QXCatalog::Record> QXCatalog::loadPackage(const std::optional<std::string>& contentKey) {
    return getTypedService("PackageService-Package", contentKey);
}

// Only an absent term rejects; an empty string is still sent as the search term.
Promise<QXCatalog::Record> QXCatalog::loadSearchQueryForTerm(const std::optional<std::string>& term) {
    if (!term) return rejected<Record>(missingArgumentError("a search text"));
    auto parameters = deviceCodeParameters();
    parameters["term"] = *term;
    return QXResponseFromURL(*networking(), QXUrlRegistry::urlStringForService("Search"), parameters,
                             NQVResponseTypeJSON);
}

// Keys are joined in list order with ':' between them, then the whole string is upper-cased, e.g.
// {"ab","Cd"} gives "AB:CD". An empty list sends an empty string rather than rejecting.
Promise<QXCatalog::Record> QXCatalog::loadOfferings(const std::vector<std::string>& offeringKeys) {
    std::string joined;
    for (std::size_t index = 0; index < offeringKeys.size(); ++index) {
        if (index > 0) joined += ':';
        joined += offeringKeys[index];
    }
    auto parameters = deviceCodeParameters();
    parameters["offeringIds"] = platform::unicode::uppercased(joined);
    return QXResponseFromPOSTJSON(*networking(), QXUrlRegistry::urlStringForService("Offerings"), parameters,
                                  NQVResponseTypeJSON);
}

Promise<QXCatalog::Record> QXCatalog::loadLandingResponseFromURL(const std::optional<platform::URL>& url) {
    return getTypedURL(url);
}

Promise<QXCatalog::Record> QXCatalog::loadProductBrowseResponseFromURL(const std::optional<platform::URL>& url) {
    return getTypedURL(url);
}

Promise<QXCatalog::Record> QXCatalog::loadCategoryBrowseFromURL(const std::optional<platform::URL>& url) {
    return getTypedURL(url);
}

Promise<QXCatalog::Record> QXCatalog::loadPackagesFromURL(const std::optional<platform::URL>& url) {
    return getTypedURL(url);
}

Promise<QXCatalog::Record> QXCatalog::loadPackageFromURL(const std::optional<platform::URL>& url) {
    return getTypedURL(url);
}

// The reply is read by hand at "navigationMenuResponse"."navigationMenu", and errors are not
// converted as the typed calls convert them.
Promise<std::shared_ptr<QXNavigationMenu>> QXCatalog::loadMenuFromURL(const std::optional<platform::URL>& url) {
    if (auto error = checkFetchableURL(url)) return rejected<std::shared_ptr<QXNavigationMenu>>(std::move(error));
    return networking()->GET(url->absoluteString(), nullptr, NQVResponseTypeJSON).then([](const NQVNetworkingResponsePtr& response) {
        static const nlohmann::json kNone;
        const nlohmann::json* menu = nullptr;
        // A null response, a non-object body, or a missing or non-object "navigationMenuResponse"
        // each leave `menu` null.
        if (const auto* document = response ? response->bodyJSON() : nullptr; document && document->is_object()) {
            auto reply = document->find("navigationMenuResponse");
            if (reply != document->end() && reply->is_object()) {
                auto found = reply->find("navigationMenu");
                if (found != reply->end()) menu = &*found;
            }
        }
        // If no menu was found, or the factory builds no record, the promise resolves with a
        // default-constructed menu, so a malformed reply does not reject here.
        auto record = menu ? QXResponseFactory::instanceOfClass<QXNavigationMenu>(*menu) : nullptr;
        // A reply without a menu gives an empty menu record, from which an empty menu is built.
        return record ? record : std::make_shared<QXNavigationMenu>();
    });
}

// Sends the caller's finished body as XML, with an empty JSON parameter object, and expects an XML
// reply. It resolves with the raw networking response, unparsed.
Promise<NQVNetworkingResponsePtr> QXCatalog::logBusinessIntelligenceMetric(const std::string& body) {
    return networking()->POSTXML(QXUrlRegistry::urlStringForService("BusinessLogic"), nlohmann::json::object(), body,
                                 NQVResponseTypeXML);
}

}  // namespace nqv
