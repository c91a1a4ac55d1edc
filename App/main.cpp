// Process entry. Until the application shell lands this runs a smoke check of the runtime:
// a promise chain across the worker pool and back to the main run loop.

#include <cstdio>

#include "Classes/NQVPromise/Promise.hpp"
#include "Platform/Dispatch/RunLoop.hpp"

int main() {
    using namespace nqv;
    PromiseProvider<int> source;
    bool finished = false;
    source.then([](const int& value) { return value * 2; }, platform::DispatchQueue::global())
        .then([](const int& value) { return std::to_string(value); })
        .done([&](const std::string& text) {
            std::printf("nqvqx: runtime ready (%s)\n", text.c_str());
            finished = true;
        });
    platform::DispatchQueue::global()->async([source] { source.fulfill(21); });
    platform::RunLoop::main().runUntil([&] { return finished; }, 10);
    return finished ? 0 : 1;
}
