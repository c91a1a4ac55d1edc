#pragma once
// Framing of the cast protocol: each message travels as a 4-byte big-endian length followed by
// that many bytes of a serialised CastMessage. The decoder takes bytes as they arrive from an
// untrusted peer and yields whole messages; a length above kMaxFrameBytes or a body that is not a
// CastMessage is an error after which the stream cannot be trusted and must be closed.
// A decoder belongs to one reader; it is not thread-safe.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Error.hpp"

namespace platform::cast {

// Error domain of the cast layer, and its codes.
inline constexpr const char* kCastErrorDomain = "platform.cast";
enum CastErrorCode : std::int64_t {
    kCastErrorConnectFailed = 1,
    kCastErrorTLS = 2,
    kCastErrorCertificateMismatch = 3,
    kCastErrorFrameTooLarge = 4,
    kCastErrorMalformedFrame = 5,
    kCastErrorClosed = 6,
    kCastErrorHeartbeatTimeout = 7,
    kCastErrorLaunchFailed = 8,
    kCastErrorTimeout = 9,
    kCastErrorRequestFailed = 10,
};
ErrorPtr makeCastError(CastErrorCode code, const std::string& description);

// The largest message body accepted or sent (the protocol's own limit).
inline constexpr std::size_t kMaxFrameBytes = 64 * 1024;

// A decoded message, in plain fields (the namespaces used here carry text only).
struct CastMessage {
    std::string sourceID;
    std::string destinationID;
    std::string nameSpace;
    std::string payload;
    bool isBinary = false;
};

// The frame of a message (length and body); nullopt when the body would exceed kMaxFrameBytes.
std::optional<std::string> encodeFrame(const CastMessage& message);

class FrameDecoder {
public:
    void append(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole message, nullopt while more bytes are needed. After an error (`error()` set)
    // it yields nothing more.
    std::optional<CastMessage> next();
    const ErrorPtr& error() const { return error_; }

private:
    std::string buffer_;
    ErrorPtr error_;
};

}  // namespace platform::cast
