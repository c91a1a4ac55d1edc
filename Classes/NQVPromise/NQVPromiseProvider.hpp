#pragma once
// The writable side of a promise: its producer makes one with `make()` and settles it once.
// Every promise made by `then`, `when` and `join` is one. Any thread.

#include "Classes/NQVPromise/NQVPromise.hpp"

namespace nqv {

class NQVPromiseProvider : public NQVPromise {
public:
    static NQVPromiseProviderPtr make();
    static NQVPromiseProviderPtr fulfilledPromise(std::any value = {});
    static NQVPromiseProviderPtr rejectedPromise(platform::ErrorPtr error);

    void fulfill() { fulfillWith({}); }
    // A value holding a promise is followed instead of delivered.
    void fulfillWith(std::any value);
    // Rejects with the null-rejection error.
    void reject();
    void rejectWith(platform::ErrorPtr error);

    void when(const NQVPromisePtr& other, platform::DispatchQueuePtr queue);
    void when(const NQVPromisePtr& other);

    // Settles by a step's result: a promise is followed, an error rejects, anything else fulfils.
    void settleWithResult(std::any result, const platform::DispatchQueuePtr& queue);

protected:
    NQVPromiseProvider() = default;
    void onCanceled() override;
};

// The promise held in a std::any, if it holds one.
NQVPromisePtr promiseInAny(const std::any& value);

}  // namespace nqv
