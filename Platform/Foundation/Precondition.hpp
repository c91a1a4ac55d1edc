#pragma once
// The one precondition helper: a failed check writes its fixed text to the system log and
// throws PreconditionFailure. The dispatch layer logs and drops a task that throws.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class PreconditionFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Logs the message and throws PreconditionFailure with it.
[[noreturn]] void preconditionFailure(std::string_view message);

// "Invalid parameter not satisfying: <condition>" unless `satisfied`.
void requireParameter(bool satisfied, std::string_view conditionText);

// The text of the common parameter precondition, for code that reports without throwing.
std::string invalidParameterMessage(std::string_view conditionText);

}  // namespace platform

// Checks a parameter condition, naming it in the fixed text when it fails.
#define NQV_REQUIRE_PARAMETER(condition) ::platform::requireParameter(static_cast<bool>(condition), #condition)
