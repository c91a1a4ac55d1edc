#pragma once
// List helpers used in place of hand-written loops: map, filter, flatten and grouping into
// sections. Each reads the list it is given, never changes it, and returns a new list holding the
// same elements (shared pointers are shared, not copied). Callbacks run synchronously on the
// caller's thread, once per element in order, with the element, its index and a stop flag; setting
// the flag ends the walk after the current element, which is still handled. Stateless.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Traits.hpp"

namespace nqv {
namespace map_detail {

using platform::IsOptional;
using platform::IsSharedPointer;
using platform::IsVector;
using platform::UnwrapOptional;

// Calls a callback of (element, index, stop), (element, index) or (element).
template <typename Callback, typename Element>
decltype(auto) invokeCallback(Callback& callback, const Element& element, std::size_t index, bool& stop) {
    if constexpr (std::is_invocable_v<Callback&, const Element&, std::size_t, bool&>) {
        return callback(element, index, stop);
    } else if constexpr (std::is_invocable_v<Callback&, const Element&, std::size_t>) {
        return callback(element, index);
    } else {
        return callback(element);
    }
}

template <typename T>
struct FlattenedElement {
    using type = T;
};
template <typename T, typename A>
struct FlattenedElement<std::vector<T, A>> {
    using type = typename FlattenedElement<T>::type;
};

template <typename T, typename Out>
void appendFlattened(const T& element, Out& result) {
    if constexpr (IsVector<T>::value) {
        for (const auto& inner : element) appendFlattened(inner, result);
    } else {
        result.push_back(element);
    }
}

}  // namespace map_detail

// The callback's values in order. A callback giving std::optional<U> or std::shared_ptr<U> may give
// nothing (nullopt, null): that element contributes nothing. The result is changeable.
template <typename T, typename Callback>
auto mutableMap(const std::vector<T>& list, Callback callback) {
    bool stop = false;
    using Result = std::decay_t<decltype(map_detail::invokeCallback(callback, std::declval<const T&>(), 0, stop))>;
    if constexpr (map_detail::IsOptional<Result>::value) {
        std::vector<typename Result::value_type> mapped;
        mapped.reserve(list.size());
        for (std::size_t index = 0; index < list.size() && !stop; ++index) {
            auto value = map_detail::invokeCallback(callback, list[index], index, stop);
            if (value) mapped.push_back(std::move(*value));
        }
        return mapped;
    } else {
        std::vector<Result> mapped;
        mapped.reserve(list.size());
        for (std::size_t index = 0; index < list.size() && !stop; ++index) {
            auto value = map_detail::invokeCallback(callback, list[index], index, stop);
            if constexpr (map_detail::IsSharedPointer<Result>::value) {
                if (!value) continue;
            }
            mapped.push_back(std::move(value));
        }
        return mapped;
    }
}

// `mutableMap`, handed out for reading.
template <typename T, typename Callback>
auto map(const std::vector<T>& list, Callback callback) {
    return mutableMap(list, std::move(callback));
}

// The elements for which the predicate gives true, in order.
template <typename T, typename Predicate>
std::vector<T> filter(const std::vector<T>& list, Predicate predicate) {
    std::vector<T> kept;
    bool stop = false;
    for (std::size_t index = 0; index < list.size() && !stop; ++index) {
        if (map_detail::invokeCallback(predicate, list[index], index, stop)) kept.push_back(list[index]);
    }
    return kept;
}

// The non-list elements of nested lists of any depth, depth first, in order of appearance.
template <typename T>
auto flatten(const std::vector<T>& list) {
    std::vector<typename map_detail::FlattenedElement<T>::type> result;
    for (const auto& element : list) map_detail::appendFlattened(element, result);
    return result;
}

// The same for a JSON array of any nesting; objects (dictionaries) stay whole. A value that is
// not an array gives an empty array.
nlohmann::json flatten(const nlohmann::json& list);

// Groups the elements by the value `key(element)` gives (compared by value; an element whose key
// is absent, when `key` gives std::optional, is left out), sorts the distinct values with
// `compare` (negative: ascending, zero: same, positive: descending; values that compare the same
// come out in no defined order) and returns the sections in that order, each in the list's order.
// This is the key-path form with the key lookup written out by the caller.
template <typename T, typename KeyOf, typename Compare>
std::vector<std::vector<T>> sectionsGroupedByKeyPath(const std::vector<T>& list, KeyOf key, Compare compare) {
    using RawKey = std::decay_t<std::invoke_result_t<KeyOf&, const T&>>;
    using Key = typename map_detail::UnwrapOptional<RawKey>::type;
    std::unordered_map<Key, std::size_t> sectionOfKey;
    std::vector<Key> keys;
    std::vector<std::vector<T>> sections;
    for (const auto& element : list) {
        std::optional<Key> value;
        if constexpr (map_detail::IsOptional<RawKey>::value) {
            value = key(element);
            if (!value) continue;
        } else {
            value = key(element);
        }
        auto [found, inserted] = sectionOfKey.try_emplace(*value, sections.size());
        if (inserted) {
            keys.push_back(*value);
            sections.emplace_back();
        }
        sections[found->second].push_back(element);
    }
    std::vector<std::size_t> order(sections.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    std::sort(order.begin(), order.end(),
              [&](std::size_t left, std::size_t right) { return compare(keys[left], keys[right]) < 0; });
    std::vector<std::vector<T>> sorted;
    sorted.reserve(order.size());
    for (std::size_t index : order) sorted.push_back(std::move(sections[index]));
    return sorted;
}

// The key-path form on a JSON array of objects: each element's value under the key `keyPath` (one
// key; a dotted path is not followed). Elements that are not objects or lack the key are left out.
std::vector<nlohmann::json> sectionsGroupedByKeyPath(
    const nlohmann::json& list, const std::string& keyPath,
    const std::function<int(const nlohmann::json&, const nlohmann::json&)>& compare);

}  // namespace nqv
