#pragma once
// A forwarding wrapper around one object: `->` reaches the wrapped object, and when the wrapper
// goes away its completion is called once with the wrapped object. Same thread as its owner.

#include <functional>
#include <memory>

namespace nqv {

template <typename T>
class NQVTetheredObject {
public:
    using Completion = std::function<void(const std::shared_ptr<T>&)>;

    NQVTetheredObject(std::shared_ptr<T> object, Completion completion)
        : wrappedObject_(std::move(object)), completion_(std::move(completion)) {}
    ~NQVTetheredObject() {
        if (auto completion = std::move(completion_)) completion(wrappedObject_);
    }
    NQVTetheredObject(const NQVTetheredObject&) = delete;
    NQVTetheredObject& operator=(const NQVTetheredObject&) = delete;

    T* operator->() const { return wrappedObject_.get(); }
    T& operator*() const { return *wrappedObject_; }

    const std::shared_ptr<T>& wrappedObject() const { return wrappedObject_; }
    void setWrappedObject(std::shared_ptr<T> object) { wrappedObject_ = std::move(object); }
    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }

private:
    std::shared_ptr<T> wrappedObject_;
    Completion completion_;
};

}  // namespace nqv
