#pragma once
// The pending work of one binding of an item cell: the view model's fill and the resume-point
// request. A new binding (and reuse) withdraws both, so a late answer for an earlier item never
// reaches the cell. Main thread only.

#include "Classes/NQVPromise/NQVPromiseCancelable.hpp"

namespace nqv {

class WEVItemCellLoads {
public:
    WEVItemCellLoads() = default;
    WEVItemCellLoads(const WEVItemCellLoads&) = delete;
    WEVItemCellLoads& operator=(const WEVItemCellLoads&) = delete;
    ~WEVItemCellLoads() { cancel(); }

    void setFill(NQVPromiseCancelablePtr fill) { fill_ = std::move(fill); }
    void setMarker(NQVPromiseCancelablePtr marker) { marker_ = std::move(marker); }
    bool hasFill() const { return fill_ != nullptr; }

    void cancel() {
        if (auto fill = std::move(fill_)) fill->cancel();
        if (auto marker = std::move(marker_)) marker->cancel();
    }

private:
    NQVPromiseCancelablePtr fill_;
    NQVPromiseCancelablePtr marker_;
};

}  // namespace nqv
