#pragma once
// Per-view values kept beside the view tree (gesture recognisers, the screen a
// view belongs to) for kinds of state that View itself does not carry. Entries are keyed by the
// view's identifier and hold a ViewLink, so an entry of a dead view is never handed out and is
// swept away as the table grows. Main thread only.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "Platform/UIKit/View.hpp"

namespace platform::ui {

template <typename T>
class ViewSideTable {
public:
    // The value for a live view, made empty on first use.
    T& valueFor(const View& view) {
        auto found = entries_.find(view.identifier());
        if (found != entries_.end() && found->second.link.get() == &view) return found->second.value;
        sweepIfGrown();
        auto& entry = entries_[view.identifier()];
        entry.link = view.link();
        entry.value = T{};
        return entry.value;
    }

    // The value for a view if it has one.
    T* find(const View& view) {
        auto found = entries_.find(view.identifier());
        if (found == entries_.end() || found->second.link.get() != &view) return nullptr;
        return &found->second.value;
    }

    void erase(const View& view) { entries_.erase(view.identifier()); }

    // Calls `visit(view, value)` for every live entry.
    template <typename Visitor>
    void forEach(Visitor&& visit) {
        for (auto& [identifier, entry] : entries_) {
            if (View* view = entry.link.get()) visit(*view, entry.value);
        }
    }

    std::size_t size() const { return entries_.size(); }

    // Drops the entries of dead views now.
    void sweep() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (!it->second.link) {
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Entry {
        ViewLink link;
        T value{};
    };

    void sweepIfGrown() {
        if (entries_.size() < sweepThreshold_) return;
        sweep();
        sweepThreshold_ = std::max<std::size_t>(64, entries_.size() * 2);
    }

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t sweepThreshold_ = 64;
};

}  // namespace platform::ui
