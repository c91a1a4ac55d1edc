#pragma once
// One parental rating option: a rating code with its display text. The configuration builds one
// per rating it offers and hands them out read-only; any thread may read a built record.

#include <memory>
#include <optional>
#include <string>

namespace nqv {

// The two rating kinds.
inline constexpr const char* kParentalControlTypeTV = "TV";
inline constexpr const char* kParentalControlTypeTheatrical = "TH";

class QXParentalControl {
public:
    // Both texts must be present and not empty (a failed precondition otherwise).
    QXParentalControl(std::string code, std::string description);
    static std::shared_ptr<QXParentalControl> initWithRatingCode(std::string code, std::string description);

    // The configuration's record for a rating code of a type ("TV" or "TH"): for an absent or
    // empty code the type's highest default rating; null for a code the configuration lacks.
    static std::shared_ptr<const QXParentalControl> getParentalControlForCode(const std::optional<std::string>& code,
                                                                              const std::string& type);

    const std::string& code() const { return code_; }
    void setCode(std::string code) { code_ = std::move(code); }
    const std::string& _description() const { return description_; }
    void set_description(std::string description) { description_ = std::move(description); }

private:
    std::string code_;
    std::string description_;
};

}  // namespace nqv
