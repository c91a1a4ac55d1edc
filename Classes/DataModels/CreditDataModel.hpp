#pragma once
// One credited person of a programme: what they are credited as (a cast member's character, or
// the credit text) and their name, and the section titles of the credit roles. Immutable once
// built and shared as std::shared_ptr<const CreditDataModel>; any thread may read it. Equality,
// hash, copy and archiving come from the model mechanism.

#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ModelSerialization.hpp"

namespace nqv {

class CreditDataModel : public ModelObject {
    NQV_MODEL_CLASS(CreditDataModel, ModelObject)
public:
    static std::shared_ptr<const CreditDataModel> creditWithName(std::optional<std::string> name,
                                                                 std::optional<std::string> credit);
    // "Cast & Crew" for exactly "Cast"; otherwise the role name followed by "s" ("Directors").
    static std::string displayTitleForCreditType(const std::string& creditType);

    const std::optional<std::string>& credit() const { return credit_; }
    const std::optional<std::string>& name() const { return name_; }

protected:
    CreditDataModel() = default;
    CreditDataModel(const CreditDataModel&) = default;

private:
    std::optional<std::string> credit_;
    std::optional<std::string> name_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("credit", credit_), NQV_MODEL_FIELD("name", name_))
};

using CreditDataModelPtr = std::shared_ptr<const CreditDataModel>;

}  // namespace nqv
