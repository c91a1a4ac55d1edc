#pragma once
// One entry of the help document: its identifier ("@id"), question, answer as plain text and
// "related" value, taken as they stand; a member that is missing or not a string stays unset.
// Identifier and related value are carried, not shown. Immutable once built; any thread.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nqv {

class HelpItem {
public:
    // An entry object; none when it is not an object.
    static std::shared_ptr<const HelpItem> initWithDictionary(const nlohmann::json& dictionary);

    const std::optional<std::string>& identifier() const { return identifier_; }
    const std::optional<std::string>& question() const { return question_; }
    const std::optional<std::string>& answer() const { return answer_; }
    const std::optional<std::string>& related() const { return related_; }

private:
    std::optional<std::string> identifier_;
    std::optional<std::string> question_;
    std::optional<std::string> answer_;
    std::optional<std::string> related_;
};

using HelpItemPtr = std::shared_ptr<const HelpItem>;

// The string member of an object, if it is one (shared by the help document's readers).
std::optional<std::string> helpStringMember(const nlohmann::json& object, const char* name);
// The elements of a list member, in order: an array's elements, or a single object as a list of
// one (documents converted from XML write a list of one element that way); otherwise none.
std::vector<nlohmann::json> helpListMember(const nlohmann::json& object, const char* name);

}  // namespace nqv
