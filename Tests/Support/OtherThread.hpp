#pragma once
// Runs a call on a thread of its own and says how a main-thread check took it: the text of the
// precondition failure it threw, or "" when it threw nothing. For tests of single-threaded
// classes.

#include <string>
#include <thread>

#include "Platform/Foundation/Precondition.hpp"

namespace nqv::testing {

template <typename Call>
std::string preconditionFailureOnAnotherThread(Call&& call) {
    std::string failure;
    std::thread([&] {
        try {
            call();
        } catch (const platform::PreconditionFailure& error) {
            failure = error.what();
        }
    }).join();
    return failure;
}

}  // namespace nqv::testing
