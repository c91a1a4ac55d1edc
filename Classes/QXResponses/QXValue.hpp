#pragma once
// One converted reply value, as the reply parser hands it from a rule to the field it fills:
// absent, a text, a number, a date, a URL, a time code, a dictionary kept as decoded, a record,
// or a list of such values. Plain value; any thread.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Date.hpp"
#include "Classes/QXResponses/NQVTimeCode.hpp"
#include "Classes/QXResponses/Number.hpp"
#include "Platform/Foundation/URL.hpp"
#include "Platform/Foundation/NestingDepth.hpp"

namespace nqv {

class QXResponseObject;
using QXResponseObjectPtr = std::shared_ptr<QXResponseObject>;

struct QXValue;
using QXValueList = std::vector<QXValue>;

struct QXValue {
    using Storage = std::variant<std::monostate, std::string, Number, platform::Date, platform::URL, NQVTimeCode, nlohmann::json,
                                 QXResponseObjectPtr, QXValueList>;
    Storage storage;

    QXValue() = default;
    template <typename T>
    static QXValue of(T value) {
        QXValue result;
        result.storage.template emplace<T>(std::move(value));
        return result;
    }
    // Absent stays absent; a present optional is wrapped.
    template <typename T>
    static QXValue of(std::optional<T> value) {
        return value ? of(std::move(*value)) : QXValue();
    }

    bool isAbsent() const {
        if (std::holds_alternative<std::monostate>(storage)) return true;
        if (auto* record = std::get_if<QXResponseObjectPtr>(&storage)) return *record == nullptr;
        return false;
    }
    template <typename T>
    const T* get() const { return std::get_if<T>(&storage); }
    template <typename T>
    T* get() { return std::get_if<T>(&storage); }

    const std::string* text() const { return get<std::string>(); }
    const QXResponseObjectPtr record() const {
        auto* found = get<QXResponseObjectPtr>();
        return found ? *found : nullptr;
    }
    const QXValueList* list() const { return get<QXValueList>(); }
};

// A decoded value as report text. Texts from XML replies may hold bytes that are not UTF-8;
// they are replaced rather than refused. Printing recurses once per level, so a value nested
// deeper than the decoders allow is printed cut at that depth.
inline std::string reportText(const nlohmann::json& value) {
    constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
    if (platform::isNestedDeeperThan(value)) return platform::truncatedToNestingDepth(value).dump(-1, ' ', false, kReplace);
    return value.dump(-1, ' ', false, kReplace);
}

}  // namespace nqv
