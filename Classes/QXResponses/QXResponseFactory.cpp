/*
 * Turns a decoded service reply into typed records; the reply is JSON, or XML read into the same
 * tree. responseFromDictionary picks the spelling, finds the "response" root, reads the four
 * envelope fields through the coercions and hands the body to a Parser. The other entry points
 * each run one Parser rule directly. The value, recordValue, record, list and fill rules call one
 * another, and each value and list step adds one level to a counter that cuts the tree at the
 * decoders' depth limit. Problems are logged as warnings and leave that value absent; they do not
 * stop the parse.
 */
#include "Classes/QXResponses/QXResponseFactory.hpp"

#include <array>

#include <fmt/format.h>

#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/Foundation/NestingDepth.hpp"

namespace nqv {
namespace {

using Json = nlohmann::json;
using Word = QXKind::Word;

// The type key as JSON spells it, and as the XML reader spells it, where attributes carry a
// leading underscore.
constexpr std::string_view kXSITypeKey = "@xsi.type";
constexpr std::string_view kXMLXSITypeKey = "_xsi:type";

// Warnings go to the system log. dump logs an object's keys, rendered as property declarations, at
// info level.
void report(std::string_view text) { platform::logMessage(platform::LogLevel::Warning, text); }
void dump(const Json& object) {
    platform::logMessage(platform::LogLevel::Info, QXResponseFactory::generatePropertiesForJSON(object));
}

// The table stores each accessor function, not a class. The class is fetched only on lookup, so
// building the table needs no other static to exist yet.
struct XSIEntry {
    std::string_view typeName;
    QXClassAccessor recordClass;
};

// Compared exactly, in this order. "adminPackageResponse" gives the subclass without fields.
const std::array<XSIEntry, 27> kXSITable = {{
    {"productBrowseResponse", &QXProductBrowseResponse::staticClass},
    {"adminAssetResponse", &QXAdminAssetResponse::staticClass},
    {"featureResponse", &QXFeatureResponse::staticClass},
    {"landingResponse", &QXLandingResponse::staticClass},
    {"featureInfoResponse", &QXFeatureInfoResponse::staticClass},
    {"adminPackageLandingResponse", &QXAdminPackageLandingResponse::staticClass},
    {"categoryBrowseResponse", &QXCategoryBrowseResponse::staticClass},
    {"promotionResponse", &QXPromotionResponse::staticClass},
    {"bundleResponse", &QXBundleResponse::staticClass},
    {"adminPackageElementResponse", &QXAdminPackageElementResponse::staticClass},
    {"adminCategoryResponse", &QXAdminCategoryResponse::staticClass},
    {"bundleCategoryResponse", &QXBundleCategoryResponse::staticClass},
    {"collectionCatalogResponse", &QXCollectionCatalogResponse::staticClass},
    {"adminPackageResponse", &QXAdminPackageLandingResponse::staticClass},
    {"registerDeviceTokenResponse", &QXRegisterDeviceTokenResponse::staticClass},
    {"errorResponse", &QXErrorResponse::staticClass},
    {"videoPlaybackInfoResponse", &QXVideoPlaybackInfoResponse::staticClass},
    {"trayInfoResponse", &QXTrayInfoResponse::staticClass},
    {"seriesPassInfoResponse", &QXSeriesPassInfoResponse::staticClass},
    {"userProfileResponse", &QXUserProfileResponse::staticClass},
    {"affiliateVideoInfoResponse", &QXAffiliateVideoInfoResponse::staticClass},
    {"searchQueryResponse", &QXSearchQueryResponse::staticClass},
    {"adaptiveVideoResponse", &QXAdaptiveVideoResponse::staticClass},
    {"quicklinkResponse", &QXQuicklinkResponse::staticClass},
    {"seriesPasslistResponse", &QXSeriesPasslistResponse::staticClass},
    {"trayItemResponse", &QXTrayItemResponse::staticClass},
    {"watchlistResponse", &QXWatchlistResponse::staticClass},
}};

// Returns null both for a non-object and for a missing key, so callers test one pointer. A key
// that is present with a JSON null value still returns that element.
const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// A string prints without quotes; any other value is formatted through reportText.
std::string displayText(const Json& value) { return value.is_string() ? value.get<std::string>() : reportText(value); }

constexpr std::string_view kNestedTooDeeplyReport = "Reply nested too deeply; the deeper values are left out";

// The rules of the parser for one document, which spells attributes one way. The rules call
// one another once per level of the document; a document deeper than the decoders allow (one
// built by other code) is cut at that depth, so that it cannot exhaust the stack.
class Parser {
public:
    // A Parser holds only the spelling and the depth state. Each entry point builds a fresh one
    // per call, so that mutable state is never shared between calls.
    explicit Parser(QXReplyEncoding encoding) : encoding_(encoding) {}

    // The object's "@xsi.type" entry, however the document spells it.
    const Json* typeEntry(const Json& object) const {
        return member(object, encoding_ == QXReplyEncoding::XML ? kXMLXSITypeKey : kXSITypeKey);
    }

    // The class an "@xsi.type" names; null after the report when the table lacks it.
    const QXClass* classForTypeEntry(const Json& typeName) const {
        // Only a string can name a class. A number or object in the type entry counts as unknown
        // and is reported.
        const QXClass* named = typeName.is_string() ? QXResponseFactory::classForXSIType(typeName.get_ref<const std::string&>())
                                                    : nullptr;
        if (!named) report(fmt::format("Unknown XSI Type {}", displayText(typeName)));
        return named;
    }

    // A JSON null and a missing kind both give an absent value before any depth is spent. A
    // missing value (a null pointer) still reaches the kind switch. There a date comes out absent
    // through dateFromResponse, and a non-root record kind still yields an empty instance through
    // the record rule.
    QXValue value(std::optional<QXKind> kind, const Json* value) const {
        if (value && value->is_null()) return {};
        if (!kind) return {};
        // Level raises depth_ for this call and lowers it again on every return.
        Level level(*this);
        if (level.isTooDeep()) return {};
        if (kind->word == Word::Record) {
            const QXClass* recordClass = kind->recordClass();
            if (!recordClass) return {};
            return recordValue(*recordClass, value);
        }
        switch (kind->word) {
            case Word::Text: return value ? QXValue::of(QXResponseFactory::stringForObject(*value)) : QXValue();
            case Word::Number: return value ? QXValue::of(QXResponseFactory::numberForObject(*value)) : QXValue();
            case Word::Date: return QXValue::of(QXResponseFactory::dateFromResponse(value));
            case Word::Dictionary:
                if (!value) return {};
                // Kept as it is: copying it recurses once per level.
                if (platform::isNestedDeeperThan(*value, platform::kMaximumNestingDepth - depth_)) {
                    report(kNestedTooDeeplyReport);
                    return {};
                }
                // Only objects are dumped to the log; arrays and scalars are kept without a dump.
                if (value->is_object()) dump(*value);
                return QXValue::of(*value);
            case Word::URL: return value ? QXValue::of(QXResponseFactory::URLForObject(*value)) : QXValue();
            case Word::TimeCode:
                if (!value) return {};
                // A time code must arrive as text; a number is reported and dropped, not
                // converted.
                if (!value->is_string()) {
                    report("Expected credits time to be a string");
                    return {};
                }
                return QXValue::of(NQVTimeCode::timeCodeWithString(value->get_ref<const std::string&>()));
            // A list kind also lands here and gives absent. Lists are read only through the list
            // rule, from fill or from the entry points.
            default: return {};
        }
    }

    // A value of a record class, the root included (cases 2, 3 and 10 of the value rule).
    QXValue recordValue(const QXClass& declaredClass, const Json* value) const {
        // A class with its own parser receives the raw value and the shared factory, and skips
        // type lookup and fill. This path is taken only when a value is present.
        if (auto selfParser = declaredClass.selfParser(); selfParser && value) {
            return QXValue::of(selfParser(*value, QXResponseFactory::sharedFactory()));
        }
        // The root itself is never instantiated. It needs an object whose type entry names a class
        // in the table; otherwise the result is absent. For example, {"@xsi.type":"errorResponse"}
        // resolves to QXErrorResponse, and the recursion takes the non-root path.
        if (declaredClass.isRoot()) {
            if (!value || !value->is_object()) return {};
            const Json* typeName = typeEntry(*value);
            if (!typeName) return {};
            const QXClass* named = classForTypeEntry(*typeName);
            if (!named) return {};
            return recordValue(*named, value);
        }
        return QXValue::of(record(declaredClass, value));
    }

    // Record rule.
    QXResponseObjectPtr record(const QXClass& declaredClass, const Json* value) const {
        // A one-element array stands for its element. A longer one is reported and its first
        // element used. An empty one is treated as a missing value, which still yields an unfilled
        // instance.
        if (value && value->is_array()) {
            if (value->size() != 1) report("Expected a single member array");
            value = value->empty() ? nullptr : &(*value)[0];
            if (value && value->is_array()) {
                report("Expected a dictionary but got an object");
                return nullptr;
            }
        }
        // A scalar where a record is expected gives null, not an empty instance.
        if (value && !value->is_object()) return nullptr;
        const QXClass* recordClass = &declaredClass;
        if (value) {
            // A type entry inside the object replaces the declared class, and no check ties the
            // two classes together. An unknown name drops the whole record.
            if (const Json* typeName = typeEntry(*value)) {
                recordClass = classForTypeEntry(*typeName);
                if (!recordClass) return nullptr;
            }
        }
        // With no value, the fresh instance is returned with its default fields.
        QXResponseObjectPtr result = recordClass->makeInstance();
        if (value) fill(*result, *recordClass, *value);
        return result;
    }

    // List rule.
    std::optional<QXValueList> list(std::optional<QXKind> elementKind, const Json* value) const {
        // An object with one member is read through that member. So {"item":[a,b]} gives the list
        // [a,b], and {"item":{...}} gives a one-element list. An object with several members is
        // itself the only element.
        if (!value) return std::nullopt;
        Level level(*this);
        if (level.isTooDeep()) return std::nullopt;
        if (value->is_object()) {
            if (value->size() == 1) {
                const Json& only = value->begin().value();
                if (only.is_array()) return list(elementKind, &only);
                return single(elementKind, &only);
            }
            return single(elementKind, value);
        }
        if (value->is_array()) {
            // An empty array gives no list at all, not an empty one, so the field ends up absent.
            if (value->empty()) return std::nullopt;
            QXValueList elements;
            elements.reserve(value->size());
            for (const Json& item : *value) {
                QXValue element = this->value(elementKind, &item);
                // Elements that come out absent (null, or an unknown type) are dropped, so the
                // list can be shorter than the array. If every element is dropped, an empty list
                // is returned.
                if (!element.isAbsent()) elements.push_back(std::move(element));
            }
            return elements;
        }
        // An empty string counts as no list, without a report.
        if (value->is_string() && value->get_ref<const std::string&>().empty()) return std::nullopt;
        report("Unexpected Dictionary Format");
        return std::nullopt;
    }

    // Fill rule.
    void fill(QXResponseObject& object, const QXClass& objectClass, const Json& dictionary) const {
        // Each key is resolved against the class's reply keys. Unmatched keys are reported unless
        // the skip rule covers them, and the remaining keys are still read.
        if (!dictionary.is_object()) return;
        for (auto entry = dictionary.begin(); entry != dictionary.end(); ++entry) {
            const std::string& key = entry.key();
            const QXClass::KeyResolution* resolution = resolve(objectClass, key);
            if (!resolution) {
                if (isSkippedKey(key)) continue;
                reportUnmatchedKey(objectClass, dictionary, key, entry.value());
                continue;
            }
            const QXFieldDescriptor& field = *resolution->field;
            // A list field needs its element kind from the resolution. Without one, the report is
            // made and the list rule still runs with no kind, so every element comes out absent.
            if (field.kind.word == Word::List) {
                if (!resolution->elementKind) {
                    report(fmt::format("Class {} did not define an array element class type for property {}", objectClass.name(),
                                       field.name));
                }
                auto elements = list(resolution->elementKind, &entry.value());
                // Each matched key stores a value, an absent one included.
                field.store(object, elements ? QXValue::of(std::move(*elements)) : QXValue());
            } else {
                field.store(object, value(field.kind, &entry.value()));
            }
        }
    }

private:
    // One level of rule calls; past the limit the value is left out after one report.
    class Level {
    public:
        explicit Level(const Parser& parser) : parser_(parser) { ++parser_.depth_; }
        ~Level() { --parser_.depth_; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        bool isTooDeep() const {
            // The first rule call is depth 1, so the limit counts nested rule calls.
            // reportedDepth_ keeps it to one report per parser, however many branches are cut.
            if (parser_.depth_ <= platform::kMaximumNestingDepth) return false;
            if (!parser_.reportedDepth_) report(kNestedTooDeeplyReport);
            parser_.reportedDepth_ = true;
            return true;
        }

    private:
        const Parser& parser_;
    };

    const QXClass::KeyResolution* resolve(const QXClass& objectClass, const std::string& key) const {
        // In XML, "_id" is tried first as "@id" and then as "_id". Keys that start with "__" are
        // never converted.
        if (encoding_ == QXReplyEncoding::XML && key.size() > 1 && key[0] == '_' && key[1] != '_') {
            // An XML attribute: the record knows it under "@" when it renames it.
            std::string attributeKey(1, '@');
            attributeKey.append(key, 1, std::string::npos);
            if (const auto* resolution = objectClass.resolveReplyKey(attributeKey)) return resolution;
        }
        return objectClass.resolveReplyKey(key);
    }

    bool isSkippedKey(std::string_view key) const {
        // In JSON only the type entry is skipped silently.
        if (encoding_ == QXReplyEncoding::JSON) return key == kXSITypeKey;
        // The XML reader's own root name and the document's namespace declarations carry no data.
        return key == kXMLXSITypeKey || key == "__name" || key == "_xmlns" || key.starts_with("_xmlns:");
    }

    void reportUnmatchedKey(const QXClass& objectClass, const Json& dictionary, const std::string& key, const Json& value) const {
        // Logs the shape of the whole object, then the unmatched entry under the name the class
        // maps it to, then the warning.
        dump(dictionary);
        // The dump shows the value's kind only: an empty list or map stands for a structured one,
        // which is not copied (copying recurses once per level).
        Json single = Json::object();
        single[std::string(objectClass.mapPropertyNamed(key))] =
            value.is_object() ? Json::object() : value.is_array() ? Json::array() : value;
        dump(single);
        report(fmt::format("Unable to find property {} in class {}", key, objectClass.name()));
    }

    // Wraps one value as a one-element list; an absent value gives no list.
    std::optional<QXValueList> single(std::optional<QXKind> elementKind, const Json* item) const {
        QXValue element = value(elementKind, item);
        if (element.isAbsent()) return std::nullopt;
        QXValueList elements;
        elements.push_back(std::move(element));
        return elements;
    }

    QXReplyEncoding encoding_;
    // The rules are const (the parser holds no data of the document); only the depth changes.
    mutable std::size_t depth_ = 0;
    mutable bool reportedDepth_ = false;
};

// Only the presence of "__name" on the root selects the XML spelling, and it selects it for the
// whole document.
bool isXMLDocument(const Json& reply) { return reply.is_object() && reply.contains("__name"); }

}  // namespace

// Constructing the factory registers the classes; this is why every entry point calls
// sharedFactory first.
QXResponseFactory::QXResponseFactory() { registerResponseClasses(); }

const QXResponseFactory& QXResponseFactory::sharedFactory() {
    // The factory is built once on first call and never destroyed, so it stays usable while other
    // statics are destroyed at exit.
    static const QXResponseFactory* factory = new QXResponseFactory();  // kept for the process
    return *factory;
}

std::shared_ptr<QXResponse> QXResponseFactory::responseFromDictionary(const Json& reply, const QXKind& expectedResponseType,
                                                                      std::optional<QXKind> expectedElementType) {
    sharedFactory();
    Parser parser(isXMLDocument(reply) ? QXReplyEncoding::XML : QXReplyEncoding::JSON);
    const Json* root = nullptr;
    // The root is the "response" member. For a reply without one, it is the document itself when
    // its "__name" is "response".
    if (!reply.is_object()) {
        report("Expected a dictionary");
    } else if (const Json* response = member(reply, "response")) {
        root = response;
    } else if (const Json* name = member(reply, "__name"); name && name->is_string() && *name == "response") {
        root = &reply;
    }
    if (!root) {
        report("Expected a 'response' body");
        return nullptr;
    }

    auto envelope = std::make_shared<QXResponse>();
    // cacheExpiration goes through dateFromResponse, which logs an unreadable value and leaves it
    // absent.
    const Json* cacheExpiration = member(*root, "cacheExpiration");
    envelope->cacheExpiration = cacheExpiration ? dateFromResponse(cacheExpiration) : std::nullopt;
    if (const Json* responseType = member(*root, "responseType")) envelope->responseType = stringForObject(*responseType);
    if (const Json* returnCode = member(*root, "returnCode")) envelope->returnCode = numberForObject(*returnCode);
    if (const Json* serverVersion = member(*root, "serverVersion")) envelope->serverVersion = numberForObject(*serverVersion);

    const Json* body = member(*root, "body");
    // The expected kind decides the body's shape. A list needs an element kind. Text is converted
    // even when it is not a string, after a report. A root kind lets the body's own type entry
    // pick the class.
    switch (expectedResponseType.word) {
        case Word::List: {
            if (!expectedElementType) report("Need to specify an element class if parsing an array response");
            auto elements = parser.list(expectedElementType, body);
            // A body that yields no list leaves the envelope's body absent, not an empty list.
            if (elements) envelope->body = QXValue::of(std::move(*elements));
            break;
        }
        case Word::Text:
            if (!body || !body->is_string()) report("Expected a string but got something else");
            if (body) envelope->body = QXValue::of(stringForObject(*body));
            break;
        default:
            if (expectedResponseType.isRoot()) {
                envelope->body = parser.value(expectedResponseType, body);
            } else {
                report("Unexpected - TODO IMPLEMENT");
            }
            break;
    }
    return envelope;
}

std::shared_ptr<QXResponse> QXResponseFactory::responseFromDictionary(const Json& reply, const QXKind& expectedResponseType) {
    return responseFromDictionary(reply, expectedResponseType, std::nullopt);
}

// With no expected kind, the body is read as a root record and its type entry picks the class.
std::shared_ptr<QXResponse> QXResponseFactory::responseFromDictionary(const Json& reply) {
    return responseFromDictionary(reply, QXKind::root(), std::nullopt);
}

// Lets other code read parts of a reply with the caller's spelling. Each call uses a fresh parser
// at depth zero.
QXValue QXResponseFactory::instanceOfClass(std::optional<QXKind> kind, const Json* value, QXReplyEncoding encoding) {
    sharedFactory();
    return Parser(encoding).value(kind, value);
}

std::optional<QXValueList> QXResponseFactory::instancesOfClass(std::optional<QXKind> elementKind, const Json* value,
                                                               QXReplyEncoding encoding) {
    sharedFactory();
    return Parser(encoding).list(elementKind, value);
}

void QXResponseFactory::populateFieldsForObject(QXResponseObject& object, const QXClass& objectClass, const Json& dictionary,
                                                QXReplyEncoding encoding) {
    sharedFactory();
    Parser(encoding).fill(object, objectClass, dictionary);
}

// A linear scan with an exact, case-sensitive match; the first entry that matches wins.
const QXClass* QXResponseFactory::classForXSIType(std::string_view typeName) {
    for (const auto& entry : kXSITable) {
        if (entry.typeName == typeName) return &entry.recordClass();
    }
    return nullptr;
}

// Makes one declaration line per key, with a type name chosen by the value's JSON kind, joined by
// newlines. A non-object gives empty text. For example, {"id":3,"name":"x"} gives two lines, in
// key order.
std::string QXResponseFactory::generatePropertiesForJSON(const Json& object) {
    std::string text;
    if (!object.is_object()) return text;
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        const Json& value = entry.value();
        std::string_view typeName = value.is_object()                          ? "NSDictionary"
                                    : value.is_array()                         ? "NSArray"
                                    : value.is_string()                        ? "NSString"
                                    : value.is_number() || value.is_boolean() ? "NSNumber"
                                    : value.is_null()                          ? "NSNull"
                                                                               : "NSData";
        if (!text.empty()) text += '\n';
        text += fmt::format("@property (nonatomic, readonly) {} *{};", typeName, entry.key());
    }
    return text;
}

}  // namespace nqv
