#pragma once
// Brief spins for the threads that hand work to each other (the pool's workers, the network
// thread): waking a sleeping thread costs far more than spinning through a short gap.

#include <chrono>
#include <mutex>

namespace platform {

// Spins until `ready` holds or `limit` has passed; the caller looks again under its lock.
template <typename Ready>
void spinUntil(Ready&& ready, std::chrono::steady_clock::duration limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (int round = 0; !ready(); ++round) {
        if ((round & 63) == 63 && std::chrono::steady_clock::now() >= until) return;
        __builtin_ia32_pause();
    }
}

// Takes a lock whose holder has just published work that a spinner saw: the holder lets go within
// a few instructions. Blocking instead would put the spinner to sleep and cost the holder a
// wake-up when it lets go, the very hand-off the spin was there to spare.
template <typename Lock>
void lockAfterSpin(Lock& lock) {
    for (int round = 0; round < 1000; ++round) {
        if (lock.try_lock()) return;
        __builtin_ia32_pause();
    }
    lock.lock();
}

}  // namespace platform
