// Fuzz target: arbitrary bytes through the JSON decoder and the XML-to-dictionary reader, then
// through the reply parser's envelope rule (record, list and text bodies) and its direct value
// rule, as the service clients use them. A JSON document the decoder refuses as too deep is also
// given to the parser as the JSON library builds it, so that the parser's own depth limit is
// fuzzed too. Built with clang and libFuzzer; the seed corpus is Tests/Fixtures and
// Tests/Fuzz/Seeds (deep documents). Any crash, leak or sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseFactory.hpp"
#include "Platform/Foundation/NestingDepth.hpp"
#include "Platform/Net/XMLDictionary.hpp"

namespace {

void parseEveryWay(const nlohmann::json& document, nqv::QXReplyEncoding encoding) {
    using nqv::QXKind;
    using nqv::QXResponseFactory;
    if (auto envelope = QXResponseFactory::responseFromDictionary(document)) (void)envelope->description();
    (void)QXResponseFactory::responseFromDictionary(document, QXKind::list(), QXKind::record<nqv::QXAffiliate>());
    (void)QXResponseFactory::responseFromDictionary(document, QXKind::text());
    (void)QXResponseFactory::instanceOfClass(QXKind::record<nqv::QXFeatureInfoResponse>(), document, encoding);
    (void)QXResponseFactory::instanceOfClass(QXKind::record<nqv::QXUserProfileResponse>(), document, encoding);
    if (document.is_object() && document.contains("navigationMenu")) {
        (void)QXResponseFactory::instanceOfClass<nqv::QXNavigationMenu>(document["navigationMenu"], encoding);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nqv::QXResponseFactory::sharedFactory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto json = platform::decodeJSON(bytes);
    if (json.is_discarded() && platform::isJSONTextNestedDeeperThan(bytes)) {
        json = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    }
    if (!json.is_discarded()) parseEveryWay(json, nqv::QXReplyEncoding::JSON);
    auto xml = platform::net::XMLDictionary::dictionaryWithXMLData(bytes);
    if (!xml.is_null()) parseEveryWay(xml, nqv::QXReplyEncoding::XML);
    return 0;
}
