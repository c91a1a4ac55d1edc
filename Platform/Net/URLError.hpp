#pragma once
// The errors of the HTTP platform: transport failures (the URL-loading domain, with the usual
// negative codes) and reply-validation failures of the reply decoders (−1011 bad server
// response, −1016 content that cannot be decoded). The failing response and body travel in the
// error's object info; neither is ever written to the log.

#include <cstdint>
#include <string>

#include "Platform/Foundation/Error.hpp"
#include "Platform/Net/HTTPResponse.hpp"

namespace platform::net {

inline constexpr const char* kURLErrorDomain = "com.nqv.platform.net.url";
inline constexpr const char* kResponseSerializationErrorDomain = "com.nqv.platform.net.responseSerialization";
inline constexpr const char* kJSONSerializationErrorDomain = "com.nqv.platform.net.jsonSerialization";

enum URLErrorCode : std::int64_t {
    kURLErrorUnknown = -1,
    kURLErrorCancelled = -999,
    kURLErrorBadURL = -1000,
    kURLErrorTimedOut = -1001,
    kURLErrorUnsupportedURL = -1002,
    kURLErrorCannotFindHost = -1003,
    kURLErrorCannotConnectToHost = -1004,
    kURLErrorNetworkConnectionLost = -1005,
    kURLErrorHTTPTooManyRedirects = -1007,
    kURLErrorNotConnectedToInternet = -1009,
    kURLErrorBadServerResponse = -1011,
    kURLErrorZeroByteResource = -1014,
    kURLErrorCannotDecodeContentData = -1016,
    kURLErrorSecureConnectionRequired = -1022,
    kURLErrorDataLengthExceedsMaximum = -1103,
    kURLErrorSecureConnectionFailed = -1200,
    kURLErrorServerCertificateUntrusted = -1202,
};

// Codes of the JSON serialization domain.
inline constexpr std::int64_t kJSONReadingErrorCode = 3840;
inline constexpr std::int64_t kJSONWritingErrorCode = 3851;

// User-info keys (plain values).
inline constexpr const char* kFailingURLStringKey = "failingURL";
// Object-info keys: the HTTPResponsePtr, the body bytes (std::string) and the ErrorPtr beneath.
inline constexpr const char* kFailingResponseKey = "response";
inline constexpr const char* kFailingResponseDataKey = "responseData";
inline constexpr const char* kUnderlyingErrorKey = "underlyingError";

ErrorPtr makeURLError(std::int64_t code, const std::string& description, const std::string& failingURL);

// True when the error or any error beneath it has that domain and code.
bool errorOrUnderlyingErrorHasCode(const ErrorPtr& error, const std::string& domain, std::int64_t code);

}  // namespace platform::net
