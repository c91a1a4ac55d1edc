#pragma once
// The class-level description of a reply record class: its name and base, the fields it
// declares itself (name and declared kind, with a way to store and read each), its key renames
// and the exceptions to its list element kinds (a list field's element kind otherwise follows
// from its member type). The three lookups of the record root (mapPropertyNamed,
// classForArrayPropertyNamed, classForPropertyNamed) search the class and then its bases.
// One immutable instance per class, built on first use and kept for the process; any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXValue.hpp"

namespace nqv {

class QXClass;
class QXResponseFactory;

// Classes refer to each other lazily (a category lists categories), so kinds hold the class's
// accessor rather than the class.
using QXClassAccessor = const QXClass& (*)();

// A declared kind, in the words of the record tables.
struct QXKind {
    enum class Word { Text, Number, Date, URL, TimeCode, Dictionary, Record, List, Value, Scalar };

    Word word = Word::Value;
    QXClassAccessor recordClassAccessor = nullptr;
    const QXClass* recordClassPointer = nullptr;

    static QXKind text() { return {Word::Text}; }
    static QXKind number() { return {Word::Number}; }
    static QXKind date() { return {Word::Date}; }
    static QXKind url() { return {Word::URL}; }
    static QXKind timeCode() { return {Word::TimeCode}; }
    static QXKind dictionary() { return {Word::Dictionary}; }
    static QXKind list() { return {Word::List}; }
    static QXKind value() { return {Word::Value}; }
    static QXKind record(QXClassAccessor accessor) { return {Word::Record, accessor}; }
    // A kind for a class chosen at run time (found by name, for one).
    static QXKind record(const QXClass& recordClass) { return {Word::Record, nullptr, &recordClass}; }
    template <typename Record>
    static QXKind record() { return {Word::Record, &Record::staticClass}; }
    // The record root: a record whose class its "@xsi.type" names.
    static QXKind root();

    const QXClass* recordClass() const {
        if (recordClassPointer) return recordClassPointer;
        return recordClassAccessor ? &recordClassAccessor() : nullptr;
    }
    bool isRoot() const;
    bool operator==(const QXKind& other) const;
};

std::string_view describeKind(const QXKind& kind);

class QXResponseObject;
using QXResponseObjectPtr = std::shared_ptr<QXResponseObject>;

struct QXFieldDescriptor {
    std::string_view name;
    QXKind kind;
    // For a list: the element kind its member holds, which the list lookup answers unless the
    // class lists an exception for the key.
    std::optional<QXKind> memberElementKind;
    void (*store)(QXResponseObject& record, QXValue&& value);
    QXValue (*load)(const QXResponseObject& record);
};

struct QXRename {
    std::string_view key;
    std::string_view field;
};

// An exception to a list field's derived element kind; no kind means the list takes no elements.
struct QXListElement {
    std::string_view key;
    std::optional<QXKind> elementKind;
};

class QXClass {
public:
    using Factory = QXResponseObjectPtr (*)();
    // A class that builds itself from a decoded value (the self-parsing interface).
    using SelfParser = QXResponseObjectPtr (*)(const nlohmann::json& value, const QXResponseFactory& factory);

    QXClass(std::string_view name, const QXClass* superclass, Factory factory, std::vector<QXFieldDescriptor> fields,
            std::vector<QXRename> renames, std::vector<QXListElement> listElements, SelfParser selfParser = nullptr);
    QXClass(const QXClass&) = delete;
    QXClass& operator=(const QXClass&) = delete;

    std::string_view name() const { return name_; }
    const QXClass* superclass() const { return superclass_; }
    bool isRoot() const { return superclass_ == nullptr; }
    // True for this class and every class derived from it.
    bool isSubclassOfClass(const QXClass& other) const;
    // A new record of this class with no field stored.
    QXResponseObjectPtr makeInstance() const { return factory_(); }
    SelfParser selfParser() const { return selfParser_; }

    // The fields this class declares itself, in declaration order.
    const std::vector<QXFieldDescriptor>& fields() const { return fields_; }
    // Every field of the class and its bases, bases first.
    std::vector<const QXFieldDescriptor*> allFields() const;
    const std::vector<QXRename>& renames() const { return renames_; }
    const std::vector<QXListElement>& listElements() const { return listElements_; }

    // The field that a reply key fills: this class's renames, then its bases', else the key.
    std::string_view mapPropertyNamed(std::string_view key) const;
    // The element kind of the list field that a reply key fills: a listed exception (this class's,
    // then its bases'), else the field's member element kind; nothing for a key that fills no list.
    std::optional<QXKind> classForArrayPropertyNamed(std::string_view key) const;
    // The declared kind of a field, or nothing when there is no such field or it is untyped.
    std::optional<QXKind> classForPropertyNamed(std::string_view fieldName) const;
    // The descriptor of a field of this class or a base, whatever its kind.
    const QXFieldDescriptor* fieldNamed(std::string_view fieldName) const;

    // The three lookups above answered at once for a reply key: the fillable field it leads
    // to and, for a list, the element kind. Precomputed, since the tables never change.
    struct KeyResolution {
        const QXFieldDescriptor* field = nullptr;
        std::optional<QXKind> elementKind;
    };
    const KeyResolution* resolveReplyKey(std::string_view key) const;

    // Every class registered so far by name (the record classes, and any that other areas add).
    static const QXClass* classNamed(std::string_view name);
    static void registerClass(const QXClass& recordClass);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    void buildKeyResolutions();

    std::string_view name_;
    const QXClass* superclass_;
    Factory factory_;
    SelfParser selfParser_;
    std::vector<QXFieldDescriptor> fields_;
    std::vector<QXRename> renames_;
    std::vector<QXListElement> listElements_;
    std::unordered_map<std::string, KeyResolution, StringHash, std::equal_to<>> keyResolutions_;
};

}  // namespace nqv
