/*
 * Builds the fixed parameter-failure text and turns a failed check into a log entry followed by a
 * PreconditionFailure exception.
 */
#include "Platform/Foundation/Precondition.hpp"

#include "Platform/Foundation/SystemLog.hpp"

namespace platform {

void preconditionFailure(std::string_view message) {
    // Logged before throwing, so the text is kept even when a caller catches and drops the
    // exception.
    logMessage(LogLevel::Error, message);
    throw PreconditionFailure(std::string(message));
}

std::string invalidParameterMessage(std::string_view conditionText) {
    return "Invalid parameter not satisfying: " + std::string(conditionText);
}

void requireParameter(bool satisfied, std::string_view conditionText) {
    if (!satisfied) preconditionFailure(invalidParameterMessage(conditionText));
}

}  // namespace platform
