#pragma once
// The provider error definitions (code, title, message) from the "AffiliateErrorDefinitions"
// document, kept process-wide. The table is filled once per process: the first call of
// setDefinitionsFromResponse wins and later calls do nothing. Class operations only; any thread
// (the table is published whole).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nqv {

inline constexpr const char* kErrorCodeUnknown = "UNK";

class AffiliateErrorDataModel {
public:
    // "code", "title" and "message" of one definition object; a missing or non-text key stays absent.
    explicit AffiliateErrorDataModel(const nlohmann::json& definition);

    const std::optional<std::string>& code() const { return code_; }
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }

private:
    std::optional<std::string> code_;
    std::optional<std::string> title_;
    std::optional<std::string> message_;
};

using AffiliateErrorDataModelPtr = std::shared_ptr<const AffiliateErrorDataModel>;

class AffiliateErrorListDataModel {
public:
    AffiliateErrorListDataModel() = delete;

    // Reads "definitions" -> "definition" (a list of definition objects); anything else gives an
    // empty table. Runs once per process.
    static void setDefinitionsFromResponse(const nlohmann::json& document);
    // The definition of that code, else the unknown-error definition; null before the table is filled.
    static AffiliateErrorDataModelPtr errorForCode(const std::optional<std::string>& code);
    // The definitions in document order; empty before the table is filled.
    static std::vector<AffiliateErrorDataModelPtr> errors();

    // Tests: forget the table, as a new process would.
    static void resetForTesting();
};

}  // namespace nqv
