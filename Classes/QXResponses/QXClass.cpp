/*
 * Describes reply record classes at run time: declared kinds, per-class field, rename and
 * list-exception tables, and a process-wide name registry. Every lookup walks from the class up
 * through its bases, so the most-derived entry wins. The constructor precomputes, for each key a
 * table can name, the field it fills and the list element kind, and resolveReplyKey serves these
 * answers from a map.
 */
#include "Classes/QXResponses/QXClass.hpp"

#include <mutex>

#include "Classes/QXResponses/QXResponseClasses.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"

namespace nqv {

QXKind QXKind::root() { return record<QXResponseObject>(); }

// A record kind whose class cannot be resolved (no pointer and no accessor) is not the root.
bool QXKind::isRoot() const { return word == Word::Record && recordClass() && recordClass()->isRoot(); }

// Non-record kinds compare by word alone. Record kinds compare their resolved class, so a kind
// built from an accessor equals one built from a pointer to the same class.
bool QXKind::operator==(const QXKind& other) const {
    if (word != other.word) return false;
    return word != Word::Record || recordClass() == other.recordClass();
}

std::string_view describeKind(const QXKind& kind) {
    switch (kind.word) {
        case QXKind::Word::Text: return "text";
        case QXKind::Word::Number: return "number";
        case QXKind::Word::Date: return "date";
        case QXKind::Word::URL: return "URL";
        case QXKind::Word::TimeCode: return "time code";
        case QXKind::Word::Dictionary: return "dictionary";
        case QXKind::Word::Record: return kind.recordClass() ? kind.recordClass()->name() : "record";
        case QXKind::Word::List: return "list";
        case QXKind::Word::Value: return "value";
        case QXKind::Word::Scalar: return "scalar";
    }
    // Reached only for a value outside the enumerators.
    return "value";
}

QXClass::QXClass(std::string_view name, const QXClass* superclass, Factory factory, std::vector<QXFieldDescriptor> fields,
                 std::vector<QXRename> renames, std::vector<QXListElement> listElements, SelfParser selfParser)
    : name_(name),
      superclass_(superclass),
      factory_(factory),
      selfParser_(selfParser),
      fields_(std::move(fields)),
      renames_(std::move(renames)),
      listElements_(std::move(listElements)) {
    // Runs after every table is moved in, and it needs the superclass already built. It never
    // resolves a record accessor, so a class whose fields refer back to itself can be constructed.
    buildKeyResolutions();
}

bool QXClass::isSubclassOfClass(const QXClass& other) const {
    // Compares addresses, relying on one instance per class.
    for (const QXClass* current = this; current; current = current->superclass_) {
        if (current == &other) return true;
    }
    return false;
}

std::vector<const QXFieldDescriptor*> QXClass::allFields() const {
    // Recursion puts base fields first. The pointers point into each class's own fields_ vector,
    // so they stay valid as long as the classes do.
    std::vector<const QXFieldDescriptor*> result = superclass_ ? superclass_->allFields() : std::vector<const QXFieldDescriptor*>{};
    for (const auto& field : fields_) result.push_back(&field);
    return result;
}

std::string_view QXClass::mapPropertyNamed(std::string_view key) const {
    for (const QXClass* current = this; current; current = current->superclass_) {
        for (const auto& rename : current->renames_) {
            // The first match wins, and derived classes are searched first, so a subclass rename
            // overrides a base rename of the same key.
            if (rename.key == key) return rename.field;
        }
    }
    return key;
}

std::optional<QXKind> QXClass::classForArrayPropertyNamed(std::string_view key) const {
    for (const QXClass* current = this; current; current = current->superclass_) {
        for (const auto& entry : current->listElements_) {
            // An exception with no kind yields nothing, the same answer as a key that fills no
            // list.
            if (entry.key == key) return entry.elementKind;
        }
    }
    // No exception listed: the list field's member type says what its elements are.
    const QXFieldDescriptor* field = fieldNamed(mapPropertyNamed(key));
    if (!field || field->kind.word != QXKind::Word::List) return std::nullopt;
    return field->memberElementKind;
}

const QXFieldDescriptor* QXClass::fieldNamed(std::string_view fieldName) const {
    for (const QXClass* current = this; current; current = current->superclass_) {
        for (const auto& field : current->fields_) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

std::optional<QXKind> QXClass::classForPropertyNamed(std::string_view fieldName) const {
    const QXFieldDescriptor* field = fieldNamed(fieldName);
    // Value and Scalar fields count as untyped, so buildKeyResolutions never gives them a
    // resolution.
    if (!field || field->kind.word == QXKind::Word::Value || field->kind.word == QXKind::Word::Scalar) return std::nullopt;
    return field->kind;
}

void QXClass::buildKeyResolutions() {
    // Only keys that some table names can lead to a field: field names, rename keys and list keys.
    std::vector<std::string_view> candidates;
    for (const QXClass* current = this; current; current = current->superclass_) {
        for (const auto& field : current->fields_) candidates.push_back(field.name);
        for (const auto& rename : current->renames_) candidates.push_back(rename.key);
        for (const auto& entry : current->listElements_) candidates.push_back(entry.key);
    }
    for (std::string_view key : candidates) {
        // A key named by several tables (a field redeclared in a base, say) is resolved once; the
        // result would be the same each time.
        if (keyResolutions_.contains(key)) continue;
        std::string_view fieldName = mapPropertyNamed(key);
        if (!classForPropertyNamed(fieldName)) continue;
        KeyResolution resolution;
        resolution.field = fieldNamed(fieldName);
        if (resolution.field->kind.word == QXKind::Word::List) resolution.elementKind = classForArrayPropertyNamed(key);
        // The map owns a copy of the key. Lookup by string_view needs no allocation because the
        // hash and std::equal_to<> are transparent.
        keyResolutions_.emplace(std::string(key), resolution);
    }
}

const QXClass::KeyResolution* QXClass::resolveReplyKey(std::string_view key) const {
    auto found = keyResolutions_.find(key);
    return found == keyResolutions_.end() ? nullptr : &found->second;
}

namespace {

struct ClassRegistry {
    std::mutex mutex;
    std::unordered_map<std::string_view, const QXClass*> classesByName;
};

ClassRegistry& classRegistry() {
    static ClassRegistry* registry = new ClassRegistry();  // lives for the process
    return *registry;
}

}  // namespace

// The lock is taken only after registerResponseClasses returns, because registerClass locks the
// same non-recursive std::mutex.
const QXClass* QXClass::classNamed(std::string_view name) {
    registerResponseClasses();
    auto& registry = classRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.classesByName.find(name);
    return found == registry.classesByName.end() ? nullptr : found->second;
}

void QXClass::registerClass(const QXClass& recordClass) {
    auto& registry = classRegistry();
    std::lock_guard lock(registry.mutex);
    // emplace keeps the first class registered under a name and ignores any later one. The key
    // views the class's own name, so each registered class must outlive the registry.
    registry.classesByName.emplace(recordClass.name(), &recordClass);
}

}  // namespace nqv
