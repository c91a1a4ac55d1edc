/*
 * Keeps the process-wide map from archive class names to unarchive functions, which
 * ModelObject::unarchiveObject dispatches through, and holds the JSON codec for Number. The
 * content classes are registered lazily, on the first lookup.
 */
#include "Classes/DataModels/ModelSerialization.hpp"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace nqv {

// Defined with the list of the content model classes (ContentModelClasses.cpp).
void registerContentModelClasses();

namespace {

struct ModelClassRegistry {
    std::shared_mutex mutex;
    std::unordered_map<std::string, ModelObject::Unarchiver> unarchivers;
};

ModelClassRegistry& registry() {
    // A function-local static, so the registry exists before any registration, whatever the static
    // initialisation order.
    static ModelClassRegistry instance;
    return instance;
}

void registerContentModelClassesOnce() {
    static std::once_flag once;
    std::call_once(once, [] { registerContentModelClasses(); });
}

}  // namespace

void ModelObject::registerModelClass(std::string_view name, Unarchiver unarchiver) {
    auto& classes = registry();
    std::unique_lock lock(classes.mutex);
    // Registering a name again replaces its earlier unarchiver.
    classes.unarchivers[std::string(name)] = unarchiver;
}

std::shared_ptr<ModelObject> ModelObject::unarchiveObject(const nlohmann::json& archive) {
    if (!archive.is_object()) return nullptr;
    auto className = archive.find("$class");
    if (className == archive.end() || !className->is_string()) return nullptr;
    // Registration runs before the lookup so that the content classes are found on the first call.
    registerContentModelClassesOnce();
    Unarchiver unarchiver = nullptr;
    {
        auto& classes = registry();
        std::shared_lock lock(classes.mutex);
        auto found = classes.unarchivers.find(className->get<std::string>());
        if (found == classes.unarchivers.end()) return nullptr;
        // The pointer is copied out and the lock is released before the call, so nested models can
        // unarchive through this function again.
        unarchiver = found->second;
    }
    return unarchiver(archive);
}

namespace model_detail {

nlohmann::json Codec<Number>::archive(const Number& value) {
    switch (value.type()) {
        case Number::Type::Boolean: return value.boolValue();
        case Number::Type::Integer: return value.integerValue();
        case Number::Type::UnsignedInteger: return static_cast<std::uint64_t>(value.integerValue());
        case Number::Type::Real: return value.doubleValue();
    }
    // Null for a kind not listed above, which leaves the field's key out of the archive.
    return nullptr;
}

std::optional<Number> Codec<Number>::read(const nlohmann::json& archive) {
    if (archive.is_boolean()) return Number::boolean(archive.get<bool>());
    // Unsigned is tested before integer because the JSON library also reports unsigned numbers as
    // integers.
    if (archive.is_number_unsigned()) return Number::unsignedInteger(archive.get<std::uint64_t>());
    if (archive.is_number_integer()) return Number::integer(archive.get<std::int64_t>());
    if (archive.is_number_float()) return Number::real(archive.get<double>());
    return std::nullopt;
}

}  // namespace model_detail

}  // namespace nqv
