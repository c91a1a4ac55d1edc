/*
 * Keeps the provider error table in one process-wide holder guarded by a mutex.
 * setDefinitionsFromResponse claims the fill under the lock, builds a fresh table outside it, then
 * publishes the finished table as a const shared pointer. Readers copy that pointer under the lock
 * and use the table unlocked, so they see either no table or a complete one. resetForTesting
 * clears both the flag and the table.
 */
#include "Classes/DataModels/AffiliateErrorListDataModel.hpp"

#include <map>
#include <mutex>

#include "Platform/Foundation/StringTable.hpp"

namespace nqv {
namespace {

// Absent when the value is not an object, the key is missing, or the value is not text, e.g. a
// numeric code 42 gives absent.
std::optional<std::string> textFor(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

struct ErrorTable {
    std::vector<AffiliateErrorDataModelPtr> errors;
    std::map<std::string, AffiliateErrorDataModelPtr> errorsDict;
    AffiliateErrorDataModelPtr unknownError;
};

struct TableHolder {
    std::mutex mutex;
    // Set before the table is built, so a concurrent second fill returns at once; readers keep
    // seeing null until the first fill publishes its table.
    bool filled = false;
    std::shared_ptr<const ErrorTable> table;
};

TableHolder& holder() {
    static TableHolder instance;
    return instance;
}

std::shared_ptr<const ErrorTable> currentTable() {
    std::lock_guard lock(holder().mutex);
    return holder().table;
}

}  // namespace

AffiliateErrorDataModel::AffiliateErrorDataModel(const nlohmann::json& definition)
    : code_(textFor(definition, "code")), title_(textFor(definition, "title")), message_(textFor(definition, "message")) {}

void AffiliateErrorListDataModel::setDefinitionsFromResponse(const nlohmann::json& document) {
    {
        std::lock_guard lock(holder().mutex);
        if (holder().filled) return;
        holder().filled = true;
    }
    auto table = std::make_shared<ErrorTable>();
    const nlohmann::json* list = nullptr;
    if (document.is_object()) {
        auto definitions = document.find("definitions");
        if (definitions != document.end() && definitions->is_object()) {
            auto definition = definitions->find("definition");
            if (definition != definitions->end() && definition->is_array()) list = &*definition;
        }
    }
    if (list) {
        for (const auto& element : *list) {
            auto model = std::make_shared<const AffiliateErrorDataModel>(element);
            // A definition without a code stays in the list but cannot be looked up. For a
            // repeated code the later definition wins the lookup, while both stay in the list.
            if (model->code()) table->errorsDict[*model->code()] = model;
            table->errors.push_back(std::move(model));
        }
    }
    auto& strings = platform::StringTable::main();
    // Rebuilt at each fill under kErrorCodeUnknown, with its title and message localized at that
    // moment.
    table->unknownError = std::make_shared<const AffiliateErrorDataModel>(
        nlohmann::json{{"code", kErrorCodeUnknown},
                       {"title", strings.localizedString("Error")},
                       {"message", strings.localizedString("An unknown error occurred.")}});
    std::lock_guard lock(holder().mutex);
    holder().table = std::move(table);
}

// Null before any fill. An absent or unlisted code falls back to the unknown-error definition.
AffiliateErrorDataModelPtr AffiliateErrorListDataModel::errorForCode(const std::optional<std::string>& code) {
    auto table = currentTable();
    if (!table) return nullptr;
    if (code) {
        auto found = table->errorsDict.find(*code);
        if (found != table->errorsDict.end()) return found->second;
    }
    return table->unknownError;
}

std::vector<AffiliateErrorDataModelPtr> AffiliateErrorListDataModel::errors() {
    auto table = currentTable();
    return table ? table->errors : std::vector<AffiliateErrorDataModelPtr>{};
}

void AffiliateErrorListDataModel::resetForTesting() {
    std::lock_guard lock(holder().mutex);
    holder().filled = false;
    holder().table.reset();
}

}  // namespace nqv
