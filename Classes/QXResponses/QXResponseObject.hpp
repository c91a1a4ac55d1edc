#pragma once
// The root of every reply record. A record is a plain set of fields, each declared with one
// kind; the reply parser creates it empty and stores fields one by one, and afterwards it is
// only read (any thread, no locking). Records are shared by reference.
//
// Each record class declares its fields as public members of the `fields::` types (absent is an
// empty optional or a null record) and its tables once, in its .cpp, with NQV_RESPONSE_CLASS_TABLE.
// A record field holds whatever record the reply's "@xsi.type" named, which need not be of the
// declared class: read it through RecordRef::get(), which checks the class.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/QXResponses/QXClass.hpp"

namespace nqv {

// A record field declared with a record class. Holds the record the parser built, of the
// declared class or of the class the reply's "@xsi.type" named.
template <typename Declared>
class RecordRef {
public:
    RecordRef() = default;
    RecordRef(QXResponseObjectPtr record) : record_(std::move(record)) {}  // NOLINT: a record converts

    // The record when it is of the declared class (or derived from it), else null.
    std::shared_ptr<Declared> get() const { return std::dynamic_pointer_cast<Declared>(record_); }
    // The record whatever its class.
    const QXResponseObjectPtr& record() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }
    void reset() { record_.reset(); }

private:
    QXResponseObjectPtr record_;
};

// The field types of the record tables' kinds.
namespace fields {
using Text = std::optional<std::string>;
using Number = std::optional<nqv::Number>;
using Date = std::optional<platform::Date>;
using URL = std::optional<platform::URL>;
using TimeCode = std::optional<nqv::NQVTimeCode>;
using Dictionary = std::optional<nlohmann::json>;
template <typename Declared>
using Record = RecordRef<Declared>;
template <typename Element>
using List = std::optional<std::vector<Element>>;
template <typename Declared>
using RecordList = List<RecordRef<Declared>>;
}  // namespace fields

class QXResponseObject {
public:
    using Super = void;
    QXResponseObject() = default;
    virtual ~QXResponseObject() = default;

    static const QXClass& staticClass();
    virtual const QXClass& recordClass() const { return staticClass(); }
    std::string_view className() const { return recordClass().name(); }
    bool isKindOfClass(const QXClass& other) const { return recordClass().isSubclassOfClass(other); }

    // The class-level hooks of the root: every key names its own field; no list element kinds.
    static std::string_view mapPropertyNamed(std::string_view key) { return staticClass().mapPropertyNamed(key); }
    static std::optional<QXKind> classForArrayPropertyNamed(std::string_view key) {
        return staticClass().classForArrayPropertyNamed(key);
    }
    static std::optional<QXKind> classForPropertyNamed(std::string_view name) {
        return staticClass().classForPropertyNamed(name);
    }
};

}  // namespace nqv

// Declares a record class's class-level interface; its tables go in its .cpp
// (NQV_RESPONSE_CLASS_TABLE).
#define NQV_RESPONSE_CLASS(ClassName, BaseName)                                                            \
public:                                                                                                    \
    using Super = BaseName;                                                                                \
    static const ::nqv::QXClass& staticClass();                                                            \
    const ::nqv::QXClass& recordClass() const override { return staticClass(); }                           \
    static std::string_view mapPropertyNamed(std::string_view key) {                                       \
        return staticClass().mapPropertyNamed(key);                                                        \
    }                                                                                                      \
    static std::optional<::nqv::QXKind> classForArrayPropertyNamed(std::string_view key) {                 \
        return staticClass().classForArrayPropertyNamed(key);                                              \
    }                                                                                                      \
    static std::optional<::nqv::QXKind> classForPropertyNamed(std::string_view name) {                     \
        return staticClass().classForPropertyNamed(name);                                                  \
    }
