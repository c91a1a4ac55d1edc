#pragma once
// What a record class's .cpp needs to declare its tables once: NQV_FIELD / NQV_FIELD_NAMED
// (the declared kind follows from the member's type) and NQV_RESPONSE_CLASS_TABLE, which
// defines the class's staticClass() with its fields, key renames and the exceptions to its list
// element kinds (a list field's element kind otherwise follows from its member type).
//
//   NQV_RESPONSE_CLASS_TABLE(QXCDN, {NQV_FIELD(code)}, {}, {})
//
// A class that builds itself from the decoded value (the self-parsing interface) declares
// `static QXResponseObjectPtr initWithParserObject(const nlohmann::json&, const QXResponseFactory&)`;
// the value rule then calls it instead of filling fields. No record class of the service does.

#include <type_traits>

#include "Classes/QXResponses/QXResponseObject.hpp"
#include "Platform/Foundation/Traits.hpp"

namespace nqv::detail {

using platform::IsVector;

template <typename T>
struct IsRecordRef : std::false_type {};
template <typename T>
struct IsRecordRef<RecordRef<T>> : std::true_type {
    using Declared = T;
};

// A converted element of a list into the member's element type; absent when it does not fit.
template <typename Element>
std::optional<Element> elementFromValue(QXValue&& value) {
    if constexpr (IsRecordRef<Element>::value) {
        if (auto* record = value.get<QXResponseObjectPtr>(); record && *record) return Element(std::move(*record));
        return std::nullopt;
    } else {
        if (auto* element = value.get<Element>()) return std::move(*element);
        return std::nullopt;
    }
}

template <typename Element>
QXValue valueFromElement(const Element& element) {
    if constexpr (IsRecordRef<Element>::value) {
        return QXValue::of(element.record());
    } else {
        return QXValue::of(element);
    }
}

template <typename Element>
QXKind kindOfElement() {
    if constexpr (IsRecordRef<Element>::value) return QXKind::record<typename IsRecordRef<Element>::Declared>();
    else if constexpr (std::is_same_v<Element, std::string>) return QXKind::text();
    else if constexpr (std::is_same_v<Element, Number>) return QXKind::number();
    else return QXKind::dictionary();
}

template <typename Member>
struct FieldCodec;

// text, number, date, URL, time code, dictionary
template <typename T>
struct FieldCodec<std::optional<T>> {
    static QXKind kind() {
        if constexpr (std::is_same_v<T, std::string>) return QXKind::text();
        else if constexpr (std::is_same_v<T, Number>) return QXKind::number();
        else if constexpr (std::is_same_v<T, platform::Date>) return QXKind::date();
        else if constexpr (std::is_same_v<T, platform::URL>) return QXKind::url();
        else if constexpr (std::is_same_v<T, NQVTimeCode>) return QXKind::timeCode();
        else if constexpr (std::is_same_v<T, nlohmann::json>) return QXKind::dictionary();
        else return QXKind::list();
    }
    static std::optional<QXKind> elementKind() {
        if constexpr (IsVector<T>::value) return kindOfElement<typename T::value_type>();
        else return std::nullopt;
    }
    static void store(std::optional<T>& member, QXValue&& value) {
        if constexpr (IsVector<T>::value) {
            using Element = typename T::value_type;
            auto* list = value.get<QXValueList>();
            if (!list) {
                member.reset();
                return;
            }
            T elements;
            elements.reserve(list->size());
            for (auto& item : *list) {
                if (auto element = elementFromValue<Element>(std::move(item))) elements.push_back(std::move(*element));
            }
            member = std::move(elements);
        } else {
            if (auto* present = value.get<T>()) member = std::move(*present);
            else member.reset();
        }
    }
    static QXValue load(const std::optional<T>& member) {
        if (!member) return {};
        if constexpr (IsVector<T>::value) {
            QXValueList list;
            list.reserve(member->size());
            for (auto& element : *member) list.push_back(valueFromElement(element));
            return QXValue::of(std::move(list));
        } else {
            return QXValue::of(*member);
        }
    }
};

template <typename Declared>
struct FieldCodec<RecordRef<Declared>> {
    static QXKind kind() { return QXKind::record<Declared>(); }
    static std::optional<QXKind> elementKind() { return std::nullopt; }
    static void store(RecordRef<Declared>& member, QXValue&& value) {
        auto* record = value.get<QXResponseObjectPtr>();
        member = record ? RecordRef<Declared>(std::move(*record)) : RecordRef<Declared>();
    }
    static QXValue load(const RecordRef<Declared>& member) {
        return member ? QXValue::of(member.record()) : QXValue();
    }
};

// The untyped kind: never filled from a reply key.
template <>
struct FieldCodec<QXValue> {
    static QXKind kind() { return QXKind::value(); }
    static std::optional<QXKind> elementKind() { return std::nullopt; }
    static void store(QXValue& member, QXValue&& value) { member = std::move(value); }
    static QXValue load(const QXValue& member) { return member; }
};

template <typename MemberPointer>
struct MemberPointerTraits;
template <typename Class, typename Member>
struct MemberPointerTraits<Member Class::*> {
    using ClassType = Class;
    using MemberType = Member;
};

template <auto MemberPointer>
QXFieldDescriptor makeField(std::string_view name) {
    using Traits = MemberPointerTraits<decltype(MemberPointer)>;
    using Class = typename Traits::ClassType;
    using Member = typename Traits::MemberType;
    return QXFieldDescriptor{
        name,
        FieldCodec<Member>::kind(),
        FieldCodec<Member>::elementKind(),
        [](QXResponseObject& object, QXValue&& value) {
            if (auto* record = dynamic_cast<Class*>(&object)) FieldCodec<Member>::store(record->*MemberPointer, std::move(value));
        },
        [](const QXResponseObject& object) -> QXValue {
            if (auto* record = dynamic_cast<const Class*>(&object)) return FieldCodec<Member>::load(record->*MemberPointer);
            return {};
        },
    };
}

template <typename Self>
QXClass::SelfParser selfParserOf() {
    if constexpr (requires(const nlohmann::json& value, const QXResponseFactory& factory) {
                      Self::initWithParserObject(value, factory);
                  }) {
        return [](const nlohmann::json& value, const QXResponseFactory& factory) -> QXResponseObjectPtr {
            return Self::initWithParserObject(value, factory);
        };
    } else {
        return nullptr;
    }
}

template <typename Self>
const QXClass* superclassOf() {
    if constexpr (std::is_same_v<typename Self::Super, void>) return nullptr;
    else return &Self::Super::staticClass();
}

}  // namespace nqv::detail

#define NQV_FIELD(member) ::nqv::detail::makeField<&Self::member>(#member)
#define NQV_FIELD_NAMED(name, member) ::nqv::detail::makeField<&Self::member>(name)

// Defines ClassName::staticClass() from three braced tables: fields (in declaration order),
// key renames {"key", "field"} and list element kind exceptions {"key", kind or std::nullopt}.
#define NQV_RESPONSE_CLASS_TABLE(ClassName, ...)                                                      \
    const ::nqv::QXClass& ClassName::staticClass() {                                                 \
        using Self = ClassName;                                                                       \
        /* Never destroyed: replies still parsing on worker threads at exit read it. */               \
        static const ::nqv::QXClass& instance =                                                       \
            *new ::nqv::QXClass(::nqv::detail::makeClass<Self>(#ClassName, __VA_ARGS__));             \
        return instance;                                                                              \
    }

namespace nqv::detail {

template <typename Self>
QXClass makeClass(std::string_view name, std::vector<QXFieldDescriptor> fields, std::vector<QXRename> renames,
                  std::vector<QXListElement> listElements) {
    return QXClass(
        name, superclassOf<Self>(), []() -> QXResponseObjectPtr { return std::make_shared<Self>(); }, std::move(fields),
        std::move(renames), std::move(listElements), selfParserOf<Self>());
}

}  // namespace nqv::detail
