#pragma once
// The one mechanism that gives the content models equality, hash, copy and keyed archiving.
// A model class derives from ModelObject (directly or through another model class), opens with
// NQV_MODEL_CLASS(Class, Base), lists its stored fields once with NQV_MODEL_FIELDS and writes
// NQV_MODEL_IMPLEMENTATION(Class) in its .cpp; the four operations then work over the base's
// fields followed by its own, in declared order:
//
//   class CreditDataModel : public ModelObject {
//       NQV_MODEL_CLASS(CreditDataModel, ModelObject)
//   public: ...
//   private:
//       std::optional<std::string> credit_;
//       std::optional<std::string> name_;
//       NQV_MODEL_FIELDS(NQV_MODEL_FIELD("credit", credit_), NQV_MODEL_FIELD("name", name_))
//   };
//   NQV_MODEL_IMPLEMENTATION(CreditDataModel)   // in CreditDataModel.cpp
//
// - Equality: same class (exactly, as the models compare) and every field equal. Nested models
//   and item identifiers compare with their own equality; shared pointers compare what they point
//   to, two null pointers being equal.
// - Hash: combines the class name and every field's hash; equal models hash alike.
// - Copy: a new object of the same class sharing the field values (models are immutable, so
//   sharing their parts is safe).
// - Archive: a JSON object {"$class": "<Class>", "<field>": value, ...}; absent fields are left
//   out. `Class::unarchive(archive)` and ModelObject::unarchiveObject(archive) read it back (a
//   field that is missing or of the wrong shape stays at its default). Nested models are archived
//   with their class, so a field declared with a base class reads back the subclass it held.
//
// A class without fields of its own still writes NQV_MODEL_FIELDS() so that its table is its own.
//
// Models are built by their own static factories, which construct with ModelAccess::make and then
// fill the fields before handing the object out as std::shared_ptr<const T>. Built models are
// never changed, so any thread may read them. The class registry is filled once, on first use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Date.hpp"
#include "Classes/QXResponses/NQVTimeCode.hpp"
#include "Classes/QXResponses/Number.hpp"
#include "Platform/Foundation/Traits.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/UIKit/Geometry.hpp"

namespace nqv {

class ModelObject;

// One stored field of a model class: its archive key and its member.
template <typename Owner, typename Member>
struct ModelField {
    std::string_view name;
    Member Owner::*member;
};

template <typename Owner, typename Member>
constexpr ModelField<Owner, Member> makeModelField(std::string_view name, Member Owner::*member) {
    return {name, member};
}

// The mechanism's way in to a model class's table and to its protected construction.
struct ModelAccess {
    template <typename Model>
    static std::shared_ptr<Model> make() {
        return std::shared_ptr<Model>(new Model());
    }
    template <typename Model>
    static std::shared_ptr<Model> copy(const Model& model) {
        return std::shared_ptr<Model>(new Model(model));
    }
    template <typename Model>
    static auto fields() {
        return Model::modelFields();
    }
};

// The hash combination of the mechanism (order-sensitive).
inline std::size_t combineHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

class ModelObject {
public:
    virtual ~ModelObject() = default;

    // The class's name as archives spell it.
    virtual std::string_view modelClassName() const = 0;
    // True when `other` is of this exact class and every field is equal.
    virtual bool isEqual(const ModelObject& other) const = 0;
    virtual std::size_t hash() const = 0;
    // The keyed archive of the model (see the header's contract).
    virtual nlohmann::json archive() const = 0;
    // A new object of the same class with the same field values.
    virtual std::shared_ptr<ModelObject> copy() const = 0;

    // Reads an archive of any registered model class, by its "$class"; null when the archive
    // names no registered class or is not an object.
    static std::shared_ptr<ModelObject> unarchiveObject(const nlohmann::json& archive);

    using Unarchiver = std::shared_ptr<ModelObject> (*)(const nlohmann::json& archive);
    // Makes a class readable by unarchiveObject (the content models are registered on first use).
    static void registerModelClass(std::string_view name, Unarchiver unarchiver);

protected:
    ModelObject() = default;
    ModelObject(const ModelObject&) = default;
    ModelObject& operator=(const ModelObject&) = delete;

    static std::tuple<> modelFields() { return {}; }
};

// Two models, either of which may be absent: equal when both are absent or both are present and
// equal.
inline bool modelsEqual(const std::shared_ptr<const ModelObject>& left, const std::shared_ptr<const ModelObject>& right) {
    if (left == right) return true;
    if (!left || !right) return false;
    return left->isEqual(*right);
}

// A copy of a model with its static type.
template <typename Model>
std::shared_ptr<const Model> copyModel(const Model& model) {
    return std::dynamic_pointer_cast<const Model>(std::shared_ptr<const ModelObject>(model.copy()));
}

namespace model_detail {

using platform::IsOptional;
using platform::IsSharedPointer;
using platform::IsStringMap;
using platform::IsVector;

// A pointee with its own equality, hash and archive outside the model tree (the item identifier).
template <typename T>
concept SelfArchiving = requires(const T& value, const nlohmann::json& archive) {
    { value.isEqual(value) } -> std::convertible_to<bool>;
    { value.hash() } -> std::convertible_to<std::size_t>;
    { value.archive() } -> std::convertible_to<nlohmann::json>;
    T::unarchive(archive);
};

template <typename T>
struct Codec;

template <typename T>
    requires std::is_arithmetic_v<T>
struct Codec<T> {
    static bool equal(T left, T right) { return left == right; }
    static std::size_t hash(T value) { return std::hash<T>{}(value); }
    static nlohmann::json archive(T value) { return value; }
    static bool unarchive(const nlohmann::json& archive, T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!archive.is_boolean()) return false;
        } else {
            if (!archive.is_number()) return false;
        }
        value = archive.get<T>();
        return true;
    }
};

template <>
struct Codec<std::string> {
    static bool equal(const std::string& left, const std::string& right) { return left == right; }
    static std::size_t hash(const std::string& value) { return std::hash<std::string>{}(value); }
    static nlohmann::json archive(const std::string& value) { return value; }
    static bool unarchive(const nlohmann::json& archive, std::string& value) {
        if (!archive.is_string()) return false;
        value = archive.get<std::string>();
        return true;
    }
};

template <>
struct Codec<Number> {
    static bool equal(const Number& left, const Number& right) { return left == right; }
    // Numbers equal across kinds (1, 1.0, true) hash alike.
    static std::size_t hash(const Number& value) { return std::hash<double>{}(value.doubleValue()); }
    static nlohmann::json archive(const Number& value);
    static std::optional<Number> read(const nlohmann::json& archive);
};

template <>
struct Codec<platform::Date> {
    static bool equal(const platform::Date& left, const platform::Date& right) { return left == right; }
    static std::size_t hash(const platform::Date& value) { return std::hash<double>{}(platform::timeIntervalSince1970(value)); }
    static nlohmann::json archive(const platform::Date& value) { return platform::dateJSON(value); }
    static std::optional<platform::Date> read(const nlohmann::json& archive) {
        // Archives written before dates had their JSON form hold the bare number of seconds.
        if (archive.is_number()) return platform::dateWithTimeIntervalSince1970(archive.get<double>());
        return platform::dateFromJSON(archive);
    }
};

template <>
struct Codec<NQVTimeCode> {
    static bool equal(const NQVTimeCode& left, const NQVTimeCode& right) { return left == right; }
    static std::size_t hash(const NQVTimeCode& value) { return value.hash(); }
    static nlohmann::json archive(const NQVTimeCode& value) { return value.archive(); }
    static std::optional<NQVTimeCode> read(const nlohmann::json& archive) { return NQVTimeCode::unarchive(archive); }
};

template <>
struct Codec<platform::URL> {
    static bool equal(const platform::URL& left, const platform::URL& right) { return left == right; }
    static std::size_t hash(const platform::URL& value) { return value.hash(); }
    static nlohmann::json archive(const platform::URL& value) { return value.absoluteString(); }
    static std::optional<platform::URL> read(const nlohmann::json& archive) {
        if (!archive.is_string()) return std::nullopt;
        return platform::URL::fromString(archive.get<std::string>());
    }
};

template <>
struct Codec<platform::ui::Size> {
    static bool equal(const platform::ui::Size& left, const platform::ui::Size& right) { return left == right; }
    static std::size_t hash(const platform::ui::Size& value) {
        return combineHash(std::hash<double>{}(value.width), std::hash<double>{}(value.height));
    }
    static nlohmann::json archive(const platform::ui::Size& value) {
        return {{"width", value.width}, {"height", value.height}};
    }
    static bool unarchive(const nlohmann::json& archive, platform::ui::Size& value) {
        if (!archive.is_object()) return false;
        auto width = archive.find("width");
        auto height = archive.find("height");
        if (width == archive.end() || height == archive.end() || !width->is_number() || !height->is_number()) {
            return false;
        }
        value = {width->get<double>(), height->get<double>()};
        return true;
    }
};

// Values that may be absent in an archive but have no empty state of their own (Number, Date,
// time code, URL) are only declared inside std::optional; `read` gives them absent.
template <typename T>
concept ReadOnlyCodec = requires(const nlohmann::json& archive) {
    { Codec<T>::read(archive) } -> std::same_as<std::optional<T>>;
};

template <typename T>
struct Codec<std::optional<T>> {
    static bool equal(const std::optional<T>& left, const std::optional<T>& right) {
        if (!left || !right) return !left && !right;
        return Codec<T>::equal(*left, *right);
    }
    static std::size_t hash(const std::optional<T>& value) { return value ? Codec<T>::hash(*value) : 0; }
    static nlohmann::json archive(const std::optional<T>& value) {
        return value ? Codec<T>::archive(*value) : nlohmann::json();
    }
    static bool unarchive(const nlohmann::json& archive, std::optional<T>& value) {
        if (archive.is_null()) {
            value.reset();
            return true;
        }
        if constexpr (ReadOnlyCodec<T>) {
            value = Codec<T>::read(archive);
            return value.has_value();
        } else {
            T element{};
            if (!Codec<T>::unarchive(archive, element)) return false;
            value = std::move(element);
            return true;
        }
    }
};

template <typename T, typename A>
struct Codec<std::vector<T, A>> {
    static bool equal(const std::vector<T, A>& left, const std::vector<T, A>& right) {
        if (left.size() != right.size()) return false;
        for (std::size_t index = 0; index < left.size(); ++index) {
            if (!Codec<T>::equal(left[index], right[index])) return false;
        }
        return true;
    }
    static std::size_t hash(const std::vector<T, A>& value) {
        std::size_t seed = value.size();
        for (const auto& element : value) seed = combineHash(seed, Codec<T>::hash(element));
        return seed;
    }
    static nlohmann::json archive(const std::vector<T, A>& value) {
        auto array = nlohmann::json::array();
        for (const auto& element : value) array.push_back(Codec<T>::archive(element));
        return array;
    }
    // Elements that do not read back are left out, so one bad entry never loses the list.
    static bool unarchive(const nlohmann::json& archive, std::vector<T, A>& value) {
        if (!archive.is_array()) return false;
        value.clear();
        for (const auto& entry : archive) {
            T element{};
            if (Codec<T>::unarchive(entry, element)) value.push_back(std::move(element));
        }
        return true;
    }
};

template <typename T>
struct Codec<std::map<std::string, T>> {
    static bool equal(const std::map<std::string, T>& left, const std::map<std::string, T>& right) {
        if (left.size() != right.size()) return false;
        for (auto leftEntry = left.begin(), rightEntry = right.begin(); leftEntry != left.end(); ++leftEntry, ++rightEntry) {
            if (leftEntry->first != rightEntry->first || !Codec<T>::equal(leftEntry->second, rightEntry->second)) {
                return false;
            }
        }
        return true;
    }
    static std::size_t hash(const std::map<std::string, T>& value) {
        std::size_t seed = value.size();
        for (const auto& [key, element] : value) {
            seed = combineHash(seed, combineHash(std::hash<std::string>{}(key), Codec<T>::hash(element)));
        }
        return seed;
    }
    static nlohmann::json archive(const std::map<std::string, T>& value) {
        auto object = nlohmann::json::object();
        for (const auto& [key, element] : value) object[key] = Codec<T>::archive(element);
        return object;
    }
    static bool unarchive(const nlohmann::json& archive, std::map<std::string, T>& value) {
        if (!archive.is_object()) return false;
        value.clear();
        for (const auto& [key, entry] : archive.items()) {
            T element{};
            if (Codec<T>::unarchive(entry, element)) value.emplace(key, std::move(element));
        }
        return true;
    }
};

template <typename T>
struct Codec<std::shared_ptr<T>> {
    using Pointee = std::remove_const_t<T>;
    static bool equal(const std::shared_ptr<T>& left, const std::shared_ptr<T>& right) {
        if (left == right) return true;
        if (!left || !right) return false;
        return left->isEqual(*right);
    }
    static std::size_t hash(const std::shared_ptr<T>& value) { return value ? value->hash() : 0; }
    static nlohmann::json archive(const std::shared_ptr<T>& value) { return value ? value->archive() : nlohmann::json(); }
    static bool unarchive(const nlohmann::json& archive, std::shared_ptr<T>& value) {
        if (archive.is_null()) {
            value.reset();
            return true;
        }
        if constexpr (std::is_base_of_v<ModelObject, Pointee>) {
            // Checked: an archive naming a class outside the declared one reads as absent.
            value = std::dynamic_pointer_cast<Pointee>(ModelObject::unarchiveObject(archive));
        } else {
            static_assert(SelfArchiving<Pointee>, "a model field points to a model or a self-archiving value");
            value = Pointee::unarchive(archive);
        }
        return value != nullptr;
    }
};

template <typename Fields, typename Visit>
void forEachField(const Fields& fields, Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
}

}  // namespace model_detail

// The equality of a model class over its table (used by NQV_MODEL_CLASS).
template <typename Model>
bool modelFieldsEqual(const Model& self, const ModelObject& other) {
    if (&self == &other) return true;
    auto* that = dynamic_cast<const Model*>(&other);
    if (!that || typeid(*that) != typeid(self)) return false;
    bool equal = true;
    model_detail::forEachField(ModelAccess::fields<Model>(), [&](const auto& field) {
        if (!equal) return;
        using Member = std::remove_cvref_t<decltype(self.*(field.member))>;
        equal = model_detail::Codec<Member>::equal(self.*(field.member), that->*(field.member));
    });
    return equal;
}

template <typename Model>
std::size_t modelFieldsHash(const Model& self) {
    std::size_t seed = std::hash<std::string_view>{}(self.modelClassName());
    model_detail::forEachField(ModelAccess::fields<Model>(), [&](const auto& field) {
        using Member = std::remove_cvref_t<decltype(self.*(field.member))>;
        seed = combineHash(seed, model_detail::Codec<Member>::hash(self.*(field.member)));
    });
    return seed;
}

template <typename Model>
nlohmann::json modelFieldsArchive(const Model& self) {
    nlohmann::json archive = nlohmann::json::object();
    archive["$class"] = std::string(self.modelClassName());
    model_detail::forEachField(ModelAccess::fields<Model>(), [&](const auto& field) {
        using Member = std::remove_cvref_t<decltype(self.*(field.member))>;
        auto value = model_detail::Codec<Member>::archive(self.*(field.member));
        if (!value.is_null()) archive[std::string(field.name)] = std::move(value);
    });
    return archive;
}

// Reads the fields of an archive into a model built empty; keys that are missing or do not read
// back leave their field at its default.
template <typename Model>
void unarchiveModelFields(Model& self, const nlohmann::json& archive) {
    if (!archive.is_object()) return;
    model_detail::forEachField(ModelAccess::fields<Model>(), [&](const auto& field) {
        using Member = std::remove_cvref_t<decltype(self.*(field.member))>;
        auto found = archive.find(std::string(field.name));
        if (found == archive.end()) return;
        Member value{};
        if (model_detail::Codec<Member>::unarchive(*found, value)) self.*(field.member) = std::move(value);
    });
}

template <typename Model>
std::shared_ptr<Model> unarchiveModel(const nlohmann::json& archive) {
    if (!archive.is_object()) return nullptr;
    auto className = archive.find("$class");
    if (className != archive.end() && (!className->is_string() || *className != Model::kModelClassName)) return nullptr;
    auto model = ModelAccess::make<Model>();
    unarchiveModelFields(*model, archive);
    return model;
}

template <typename Model>
void registerModelClass() {
    ModelObject::registerModelClass(Model::kModelClassName, [](const nlohmann::json& archive) -> std::shared_ptr<ModelObject> {
        return unarchiveModel<Model>(archive);
    });
}

}  // namespace nqv

// Opens a model class: names it and its model base, and declares the mechanism's operations
// (defined in the class's .cpp with NQV_MODEL_IMPLEMENTATION, where the classes its fields point
// to are complete). Leaves the class in its private section.
#define NQV_MODEL_CLASS(ClassName, BaseName)                                                               \
    friend struct ::nqv::ModelAccess;                                                                      \
                                                                                                           \
public:                                                                                                    \
    using ModelSuper = BaseName;                                                                           \
    using ModelSelf = ClassName;                                                                           \
    static constexpr std::string_view kModelClassName = #ClassName;                                        \
    std::string_view modelClassName() const override { return kModelClassName; }                           \
    bool isEqual(const ::nqv::ModelObject& other) const override;                                         \
    std::size_t hash() const override;                                                                     \
    nlohmann::json archive() const override;                                                               \
    std::shared_ptr<::nqv::ModelObject> copy() const override;                                            \
    static std::shared_ptr<ClassName> unarchive(const nlohmann::json& archive);                            \
                                                                                                           \
private:

// Defines the operations that NQV_MODEL_CLASS declared, from the class's field table.
#define NQV_MODEL_IMPLEMENTATION(ClassName)                                                                \
    bool ClassName::isEqual(const ::nqv::ModelObject& other) const {                                      \
        return ::nqv::modelFieldsEqual<ClassName>(*this, other);                                           \
    }                                                                                                      \
    std::size_t ClassName::hash() const { return ::nqv::modelFieldsHash<ClassName>(*this); }               \
    nlohmann::json ClassName::archive() const { return ::nqv::modelFieldsArchive<ClassName>(*this); }      \
    std::shared_ptr<::nqv::ModelObject> ClassName::copy() const { return ::nqv::ModelAccess::copy(*this); } \
    std::shared_ptr<ClassName> ClassName::unarchive(const nlohmann::json& archive) {                       \
        return ::nqv::unarchiveModel<ClassName>(archive);                                                  \
    }

// One entry of NQV_MODEL_FIELDS: the archive key and the member.
#define NQV_MODEL_FIELD(key, member) ::nqv::makeModelField(key, &ModelSelf::member)

// The class's stored fields, in declared order; the base's come first by themselves.
#define NQV_MODEL_FIELDS(...)                                                                              \
protected:                                                                                                 \
    static auto modelFields() { return std::tuple_cat(ModelSuper::modelFields(), std::make_tuple(__VA_ARGS__)); }
