#pragma once
// The checks at the top of a single-threaded class's operations: the caller must run on the
// class's queue, or on the main thread. A failed check is a precondition failure with the fixed
// parameter text naming the condition (logged, then PreconditionFailure is thrown).

#include <string_view>

#include "Platform/Dispatch/DispatchQueue.hpp"

namespace platform {

// Unless the current queue is `queue`: "Invalid parameter not satisfying: <conditionText>".
void requireQueue(const DispatchQueuePtr& queue, std::string_view conditionText);
// Unless this is the main thread: "Invalid parameter not satisfying: isMainThread()".
void requireMainThread();

}  // namespace platform
