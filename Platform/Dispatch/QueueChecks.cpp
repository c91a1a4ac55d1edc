/*
 * Precondition checks that compare the running queue or thread with the required one.
 */
#include "Platform/Dispatch/QueueChecks.hpp"

#include "Platform/Foundation/Precondition.hpp"

namespace platform {

void requireQueue(const DispatchQueuePtr& queue, std::string_view conditionText) {
    // Pointer equality: it must be the very same queue object.
    requireParameter(DispatchQueue::current() == queue, conditionText);
}

void requireMainThread() { requireParameter(isMainThread(), "isMainThread()"); }

}  // namespace platform
