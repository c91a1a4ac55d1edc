#pragma once
// What the session's source files share: its error codes and the check that a typed reply is
// the record a call expects. Not for use outside the session.

#include <cstdint>
#include <memory>
#include <string>

#include "Categories/NSError+NQV.hpp"
#include "Classes/NQVPromise/Promise.hpp"
#include "Classes/QXResponses/QXResponseObject.hpp"
#include "Platform/Dispatch/DispatchQueue.hpp"

namespace nqv::session_detail {

// Errors of the session's own checks: domain "com.nqv.session".
inline constexpr const char* kSessionErrorType = "session";
inline constexpr std::int64_t kSessionErrorUnexpectedReply = 1;
inline constexpr std::int64_t kSessionErrorNoViewer = 2;
inline constexpr std::int64_t kSessionErrorLoginRefused = 3;
inline constexpr std::int64_t kSessionErrorLoginUnreadable = 4;
inline constexpr std::int64_t kSessionErrorNoProfile = 5;
inline constexpr std::int64_t kSessionErrorNoProvider = 6;
inline constexpr std::int64_t kSessionErrorSessionGone = 7;

platform::ErrorPtr sessionError(std::int64_t code, const std::string& description);
// Where the session's own reply steps run: the global default-priority queue.
platform::DispatchQueuePtr replyQueue();

// The typed reply as the record the call expects; any other record, or none, rejects.
template <typename Record>
Promise<std::shared_ptr<Record>> typedRecord(const Promise<QXResponseObjectPtr>& reply) {
    return reply.then(
        [](const QXResponseObjectPtr& record) -> Outcome<std::shared_ptr<Record>> {
            auto typed = std::dynamic_pointer_cast<Record>(record);
            if (!typed) return sessionError(kSessionErrorUnexpectedReply, "The service's reply is not the expected record.");
            return typed;
        },
        replyQueue());
}

}  // namespace nqv::session_detail
