/*
 * Checks a reply and hands back its body unchanged. validateResponse runs the content-type check,
 * then the status check. validationError builds each error with the failing URL, the response, the
 * body and any earlier error beneath it, so a status error wraps a content-type error from the
 * same call.
 */
#include "Platform/Net/HTTPResponseSerializer.hpp"

#include <fmt/format.h>

#include "Platform/Net/URLError.hpp"

namespace platform::net {
namespace {

// The response must not be null: its URL is read unconditionally.
ErrorPtr validationError(std::int64_t code, std::string description, const HTTPResponsePtr& response,
                         const std::optional<std::string>& data, ErrorPtr underlying) {
    auto error = std::make_shared<Error>();
    error->domain = kResponseSerializationErrorDomain;
    error->code = code;
    error->userInfo = {{kLocalizedDescriptionKey, std::move(description)}, {kFailingURLStringKey, response->url()}};
    error->objectInfo[kFailingResponseKey] = response;
    if (data) error->objectInfo[kFailingResponseDataKey] = *data;
    if (underlying) error->objectInfo[kUnderlyingErrorKey] = std::move(underlying);
    return error;
}

}  // namespace

std::shared_ptr<HTTPResponseSerializer> HTTPResponseSerializer::serializer() {
    return std::make_shared<HTTPResponseSerializer>();
}

bool HTTPResponseSerializer::validateResponse(const HTTPResponsePtr& response, const std::optional<std::string>& data,
                                              ErrorPtr& error) const {
    // The error slot is cleared first, so an absent response passes with no error.
    error = nullptr;
    if (!response) return true;
    bool valid = true;
    bool hasBody = data && !data->empty();
    auto mimeType = response->mimeType();
    // Fails when a list exists, the type is absent or not on it, and there is a declared type or a
    // body; a reply with neither passes. Example: list {application/json}, type text/html, empty
    // body gives false with no error.
    if (acceptableContentTypes_ && !(mimeType && acceptableContentTypes_->count(*mimeType)) && (mimeType || hasBody)) {
        if (hasBody) {
            error = validationError(kURLErrorCannotDecodeContentData,
                                    fmt::format("Request failed: unacceptable content-type: {}", mimeType.value_or("(null)")),
                                    response, data, error);
        }
        valid = false;
    }
    int status = response->statusCode();
    if (status < 200 || status > 299) {
        // Passing the current error makes a content-type error from above the underlying error of
        // this one.
        error = validationError(kURLErrorBadServerResponse,
                                fmt::format("Request failed: {} ({})", HTTPResponse::localizedStringForStatusCode(status), status),
                                response, data, error);
        valid = false;
    }
    return valid;
}

std::any HTTPResponseSerializer::responseObjectForResponse(const HTTPResponsePtr& response,
                                                           const std::optional<std::string>& data,
                                                           ErrorPtr& error) const {
    // The check's result is not used here: the body comes back even after a failed check, with
    // error left set for the caller.
    validateResponse(response, data, error);
    if (!data || data->empty()) return {};
    return *data;
}

}  // namespace platform::net
