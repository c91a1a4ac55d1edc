/*
 * Implements the response test helpers, starting with reading fixture files under NQV_FIXTURES_DIR
 * as raw text, parsed JSON or XML converted into the same JSON shape. parseAsCaller turns a
 * manifest entry into the factory call its caller would make, resolving class names through the
 * registry after registering the Pellick classes. valuesEqual walks two value trees together,
 * records through their descriptors' fields and lists by index, and reports the path of the first
 * mismatch. forEachRecord and fieldValue use the same descriptors to visit records or load a
 * single field.
 */
#include "Tests/Classes/QXResponses/ResponseTestSupport.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "Classes/Pellick/PellickResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Platform/Net/XMLDictionary.hpp"

namespace nqv::testing {

// NQV_FIXTURES_DIR is supplied at build time, and every fixture path is relative to it.
std::filesystem::path fixturesDirectory() { return NQV_FIXTURES_DIR; }

std::string readFixtureText(const std::string& relativePath) {
    // Binary mode reads the bytes unchanged, with no newline translation.
    std::ifstream file(fixturesDirectory() / relativePath, std::ios::binary);
    // A missing file throws with its relative path rather than yielding empty text for the parser.
    if (!file) throw std::runtime_error("missing fixture " + relativePath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

nlohmann::json readJSONFixture(const std::string& relativePath) { return nlohmann::json::parse(readFixtureText(relativePath)); }

nlohmann::json readXMLFixture(const std::string& relativePath) {
    // XML fixtures become nlohmann::json, so both encodings go through the same parsing and
    // comparison helpers.
    return platform::net::XMLDictionary::dictionaryWithXMLData(readFixtureText(relativePath));
}

std::vector<nlohmann::json> manifestEntries(const std::string& relativePath) {
    auto manifest = readJSONFixture(relativePath);
    // The manifest is expected to be a JSON array. Each element becomes one entry.
    return {manifest.begin(), manifest.end()};
}

namespace {

// Throws if the key is absent (at()) or the class is not registered. The manifest's own value is
// quoted in the message.
QXKind kindOfClassNamed(const nlohmann::json& entry, const char* key) {
    // The samples include the resume-point service's replies, whose records register from their own area.
    registerPellickResponseClasses();
    const QXClass* recordClass = QXClass::classNamed(entry.at(key).get<std::string>());
    if (!recordClass) throw std::runtime_error(fmt::format("unknown class {} in manifest", reportText(entry.at(key))));
    return QXKind::record(*recordClass);
}

}  // namespace

// The "read" field chooses the call. "envelope" decodes the whole document as a QXResponse whose
// body kind comes from "body": "record" uses the root kind, "text" uses text, and anything else
// uses a list whose element class is named by "elementClass". Every other read value decodes some
// part of the document as the record class named by "class".
QXValue parseAsCaller(const nlohmann::json& entry, const nlohmann::json& document, QXReplyEncoding encoding) {
    const std::string read = entry.at("read");
    if (read == "envelope") {
        const std::string body = entry.at("body");
        std::shared_ptr<QXResponse> envelope;
        if (body == "record") {
            envelope = QXResponseFactory::responseFromDictionary(document, QXKind::root());
        } else if (body == "text") {
            envelope = QXResponseFactory::responseFromDictionary(document, QXKind::text());
        } else {
            envelope = QXResponseFactory::responseFromDictionary(document, QXKind::list(), kindOfClassNamed(entry, "elementClass"));
        }
        return QXValue::of(QXResponseObjectPtr(envelope));
    }
    const nlohmann::json* value = &document;
    if (read == "navigationMenu") {
        // JSON holds the menu under "navigationMenuResponse"; XML has that element as its root.
        const nlohmann::json& menuResponse = document.contains("navigationMenuResponse") ? document.at("navigationMenuResponse") : document;
        value = &menuResponse.at("navigationMenu");
    } else if (read == "clientLoginRequest") {
        value = &document.at("clientLoginRequest");
    }
    // Reads other than the two named ones decode the whole document. The encoding is passed on to
    // the factory.
    return QXResponseFactory::instanceOfClass(kindOfClassNamed(entry, "class"), value, encoding);
}

namespace {

// Used only for mismatch messages. Alternatives are tried in order; a record shows only its class
// name and a list only its length.
std::string describe(const QXValue& value) {
    if (value.isAbsent()) return "absent";
    if (auto* text = value.text()) return "\"" + *text + "\"";
    if (auto* number = value.get<Number>()) return number->stringValue();
    if (auto* date = value.get<platform::Date>()) return platform::dateDescription(*date);
    if (auto* url = value.get<platform::URL>()) return url->absoluteString();
    if (auto* timeCode = value.get<NQVTimeCode>()) return timeCode->description();
    if (auto* json = value.get<nlohmann::json>()) return reportText(*json);
    if (auto record = value.record()) return std::string(record->className());
    if (auto* list = value.list()) return fmt::format("list of {}", list->size());
    return "?";
}

// Always returns false so callers can write `return fail(...)`. The message is built only when a
// string was supplied.
bool fail(std::string* difference, const std::string& path, const QXValue& left, const QXValue& right) {
    if (difference) *difference = fmt::format("{}: {} != {}", path, describe(left), describe(right));
    return false;
}

bool equalAt(const QXValue& left, const QXValue& right, const std::string& path, std::string* difference) {
    // Different variant alternatives are unequal (Number 1 against text "1"). Passing this check
    // also guarantees that right.record(), right.list() and std::get<T> below succeed.
    if (left.storage.index() != right.storage.index()) return fail(difference, path, left, right);
    if (auto leftRecord = left.record()) {
        auto rightRecord = right.record();
        // Classes are compared by descriptor address, so a subclass instance never equals a base
        // instance with the same fields.
        if (&leftRecord->recordClass() != &rightRecord->recordClass()) return fail(difference, path, left, right);
        // allFields includes inherited fields, and the path grows as "value.field.subfield".
        for (const QXFieldDescriptor* field : leftRecord->recordClass().allFields()) {
            if (!equalAt(field->load(*leftRecord), field->load(*rightRecord), path + "." + std::string(field->name), difference)) {
                return false;
            }
        }
        return true;
    }
    if (auto* leftList = left.list()) {
        auto* rightList = right.list();
        // Lists of different lengths fail before any element is compared. Otherwise the first
        // differing element is reported as, for example, "value.items[2].title".
        if (leftList->size() != rightList->size()) return fail(difference, path, left, right);
        for (std::size_t i = 0; i < leftList->size(); ++i) {
            if (!equalAt((*leftList)[i], (*rightList)[i], fmt::format("{}[{}]", path, i), difference)) return false;
        }
        return true;
    }
    bool same = std::visit(
        [&](const auto& leftValue) {
            using T = std::decay_t<decltype(leftValue)>;
            // Records and lists returned above, so this branch exists only to make the visitor
            // compile for those types.
            if constexpr (std::is_same_v<T, QXResponseObjectPtr> || std::is_same_v<T, QXValueList>) {
                return true;
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                // Two absent values are equal.
                return true;
            } else {
                // Scalars use their own ==, so Numbers compare by value across kinds.
                return leftValue == std::get<T>(right.storage);
            }
        },
        left.storage);
    // fail is reached only on a mismatch, and it records the difference.
    return same || fail(difference, path, left, right);
}

}  // namespace

bool valuesEqual(const QXValue& left, const QXValue& right, std::string* difference) {
    return equalAt(left, right, "value", difference);
}

// Visits in pre-order. A record is visited before its field values are walked, lists are walked
// element by element, and scalars end the recursion.
void forEachRecord(const QXValue& value, const std::function<void(const QXResponseObject&)>& visit) {
    if (auto record = value.record()) {
        visit(*record);
        for (const QXFieldDescriptor* field : record->recordClass().allFields()) forEachRecord(field->load(*record), visit);
    } else if (auto* list = value.list()) {
        for (const auto& element : *list) forEachRecord(element, visit);
    }
}

QXValue fieldValue(const QXResponseObject& record, std::string_view fieldName) {
    // The name is a member name (after renaming), and the lookup includes the bases. An unknown
    // field throws with the field and class names.
    const QXFieldDescriptor* field = record.recordClass().fieldNamed(fieldName);
    if (!field) throw std::runtime_error(fmt::format("no field {} in {}", fieldName, record.className()));
    return field->load(record);
}

}  // namespace nqv::testing
