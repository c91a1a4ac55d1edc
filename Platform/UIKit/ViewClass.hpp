#pragma once
// A view class as a value: its name and a way to make a fresh instance with the class's plain
// constructor. Tables and collections register cell classes this way, the cell size manager keys
// its cache by the name, and form fields name the cell class of their row. The name is the C++
// class name without its namespaces ("TableViewCell", "WEVAggregateCell"). Plain value; any thread
// (making an instance is main thread only, like every view).

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "Platform/UIKit/View.hpp"

namespace platform::ui {

// The unqualified, demangled name of a type.
std::string unqualifiedTypeName(const std::type_info& type);

class ViewClass {
public:
    ViewClass() = default;
    ViewClass(std::string name, std::function<std::shared_ptr<View>()> factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}

    template <typename T>
    static ViewClass of() {
        return ViewClass(unqualifiedTypeName(typeid(T)), [] { return std::static_pointer_cast<View>(std::make_shared<T>()); });
    }

    const std::string& name() const { return name_; }
    bool isValid() const { return static_cast<bool>(factory_); }
    // A new instance; none for an empty class.
    std::shared_ptr<View> make() const { return factory_ ? factory_() : nullptr; }
    // A new instance as T; none when the class makes something else.
    template <typename T>
    std::shared_ptr<T> makeAs() const {
        return std::dynamic_pointer_cast<T>(make());
    }

    bool operator==(const ViewClass& other) const { return name_ == other.name_; }

private:
    std::string name_;
    std::function<std::shared_ptr<View>()> factory_;
};

}  // namespace platform::ui
