#pragma once
// The reuse pool of a list view (table or collection view): the view class registered for each
// reuse key, and the views that left the screen, kept for that key until they are handed out
// again. A pooled view gets prepareForReuse before it goes out; a new one is made from the
// registered class and given the key's reuse identifier.
//
// One failure policy for every list view: asking for a key with nothing registered and nothing
// pooled gives null where the caller may handle that (Missing::GivesNull) and fails as a
// precondition where a view is required (Missing::Fails); a registered class that does not make
// views of the pool's kind always fails as a precondition. Views without a reuse identifier are
// not kept. Main thread only, like its list view.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace platform::ui {

// A cell's key is its reuse identifier; a supplementary view's is its kind and reuse identifier.
inline const std::string& reuseIdentifierOfKey(const std::string& key) { return key; }
inline const std::string& reuseIdentifierOfKey(const std::pair<std::string, std::string>& key) { return key.second; }

template <typename ReusableView, typename Key = std::string>
class ReusePool {
public:
    enum class Missing { GivesNull, Fails };

    // An invalid class takes the key's registration away.
    void registerClass(const Key& key, const ViewClass& viewClass) {
        if (viewClass.isValid()) {
            classes_[key] = viewClass;
        } else {
            classes_.erase(key);
        }
    }

    std::shared_ptr<ReusableView> dequeue(const Key& key, Missing missing) {
        auto pooled = pooled_.find(key);
        if (pooled != pooled_.end() && !pooled->second.empty()) {
            auto view = std::move(pooled->second.back());
            pooled->second.pop_back();
            view->prepareForReuse();
            return view;
        }
        auto registered = classes_.find(key);
        if (registered == classes_.end()) {
            requireParameter(missing == Missing::GivesNull, "a class is registered for the reuse identifier");
            return nullptr;
        }
        auto view = registered->second.template makeAs<ReusableView>();
        requireParameter(view != nullptr, "the registered class makes views of the list's kind");
        view->setReuseIdentifier(reuseIdentifierOfKey(key));
        return view;
    }

    // Keeps a view that left the screen for its key.
    void enqueue(const Key& key, std::shared_ptr<ReusableView> view) {
        if (reuseIdentifierOfKey(key).empty()) return;
        pooled_[key].push_back(std::move(view));
    }

    std::size_t count() const {
        std::size_t count = 0;
        for (const auto& [key, views] : pooled_) count += views.size();
        return count;
    }

private:
    std::map<Key, ViewClass> classes_;
    std::map<Key, std::vector<std::shared_ptr<ReusableView>>> pooled_;
};

}  // namespace platform::ui
