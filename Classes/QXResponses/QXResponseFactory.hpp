#pragma once
// The reply parser: turns a decoded reply (the JSON decoder's value, or the dictionary that the
// XML-to-dictionary reader gives) into typed reply records. It chooses each record's class (the
// declared kind, or the class that the object's "@xsi.type" names), converts each field by its
// declared kind, reads lists in their JSON and XML shapes, and wraps a typed reply's body in the
// envelope QXResponse.
//
// Reports on the shape of reply data go to the system log with fixed texts and never stop the
// parse: the value concerned comes out absent and parsing goes on. The parser keeps no mutable
// state; any number of calls may run at once on any threads. The records it returns belong to
// the caller.
//
// XML replies: the XML reader spells an attribute "x" as the key "_x", where JSON replies have
// "@x". When the parser reads an XML reply (a decoded reply whose root carries "__name"), or is
// told so, it reads "_x" as "@x" wherever a record knows "@x", and "_xsi:type" as "@xsi.type",
// so that the XML and JSON forms of one document give the same records.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXClass.hpp"
#include "Classes/QXResponses/QXResponse.hpp"
#include "Classes/QXResponses/QXValue.hpp"

namespace nqv {

// How a decoded document spells attributes: "@x" (JSON) or "_x" (XML-to-dictionary).
enum class QXReplyEncoding { JSON, XML };

class QXResponseFactory {
public:
    // The one parser of the process (it holds no state); the first use also registers every
    // record class.
    static const QXResponseFactory& sharedFactory();

    // Envelope rule. The expected body kind is QXKind::list() (with the element kind),
    // QXKind::text() or QXKind::root(); absent when the reply has no "response" root.
    static std::shared_ptr<QXResponse> responseFromDictionary(const nlohmann::json& reply, const QXKind& expectedResponseType,
                                                              std::optional<QXKind> expectedElementType);
    static std::shared_ptr<QXResponse> responseFromDictionary(const nlohmann::json& reply, const QXKind& expectedResponseType);
    static std::shared_ptr<QXResponse> responseFromDictionary(const nlohmann::json& reply);

    // Value rule: one decoded value (null pointer: absent) converted by a declared kind.
    static QXValue instanceOfClass(std::optional<QXKind> kind, const nlohmann::json* value,
                                   QXReplyEncoding encoding = QXReplyEncoding::JSON);
    static QXValue instanceOfClass(std::optional<QXKind> kind, const nlohmann::json& value,
                                   QXReplyEncoding encoding = QXReplyEncoding::JSON) {
        return instanceOfClass(kind, &value, encoding);
    }
    // The value rule for a record class, giving the record only when it is of that class (a
    // reply's "@xsi.type" may name another one).
    template <typename Record>
    static std::shared_ptr<Record> instanceOfClass(const nlohmann::json& value,
                                                   QXReplyEncoding encoding = QXReplyEncoding::JSON) {
        return std::dynamic_pointer_cast<Record>(instanceOfClass(QXKind::record<Record>(), &value, encoding).record());
    }

    // List rule: a list of values converted by the element kind (absent: every element is absent).
    static std::optional<QXValueList> instancesOfClass(std::optional<QXKind> elementKind, const nlohmann::json* value,
                                                       QXReplyEncoding encoding = QXReplyEncoding::JSON);

    // Fill rule: stores each entry of a decoded object into the field it leads to.
    static void populateFieldsForObject(QXResponseObject& object, const QXClass& objectClass,
                                        const nlohmann::json& dictionary,
                                        QXReplyEncoding encoding = QXReplyEncoding::JSON);

    // The record class that an "@xsi.type" names (27 names), or null.
    static const QXClass* classForXSIType(std::string_view typeName);

    // The diagnostic dump of a decoded object: one field declaration per entry.
    static std::string generatePropertiesForJSON(const nlohmann::json& object);

    // The value coercions, pure functions of their argument.
    static std::optional<std::string> stringForObject(const nlohmann::json& object);
    static std::optional<Number> numberForObject(const nlohmann::json& object);
    static std::optional<platform::URL> URLForObject(const nlohmann::json& object);
    static std::optional<platform::Date> dateFromResponse(const nlohmann::json* object);
    static std::optional<platform::Date> dateFromResponse(const nlohmann::json& object) { return dateFromResponse(&object); }
    // The date-time rule alone: the forms the service sends, read by hand, whole seconds.
    static std::optional<platform::Date> dateFromDateTimeText(std::string_view text);

private:
    QXResponseFactory();
};

}  // namespace nqv
