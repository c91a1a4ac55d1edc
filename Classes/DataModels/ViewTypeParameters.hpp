#pragma once
// The parsed view-type URI of an item: the view type (the name of the presentation, the URI's
// first path component) and the query keys that tune it. A plain mutable value, shared by pointer
// from its item; not thread-safe (build it, then hand it on). Equality, hash, copy and archiving
// (the item identifier's archive holds it) come from the model mechanism over the eight fields.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/DataModels/ModelSerialization.hpp"

namespace nqv {

class ViewTypeParameters : public ModelObject {
    NQV_MODEL_CLASS(ViewTypeParameters, ModelObject)
public:
    // Every field at its default: no view type, 0 columns, title shown, no index, horizontal,
    // no growth, no cell kind, no playable filter.
    ViewTypeParameters() = default;
    ~ViewTypeParameters() override = default;

    // Parses a view-type URI such as "category?showTitle=false&direction=vertical". An absent
    // text, or one that is not a URI reference, gives the defaults.
    static std::shared_ptr<ViewTypeParameters> initWithURIString(const std::optional<std::string>& uriString);

    const std::optional<std::string>& viewType() const { return viewType_; }
    void setViewType(std::optional<std::string> viewType) { viewType_ = std::move(viewType); }
    std::uint64_t columns() const { return columns_; }
    void setColumns(std::uint64_t columns) { columns_ = columns; }
    bool showTitle() const { return showTitle_; }
    void setShowTitle(bool showTitle) { showTitle_ = showTitle; }
    bool showIndex() const { return showIndex_; }
    void setShowIndex(bool showIndex) { showIndex_ = showIndex; }
    // 0 vertical, 1 horizontal.
    std::int64_t scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(std::int64_t scrollDirection) { scrollDirection_ = scrollDirection; }
    bool grow() const { return grow_; }
    void setGrow(bool grow) { grow_ = grow; }
    const std::optional<std::string>& cell() const { return cell_; }
    void setCell(std::optional<std::string> cell) { cell_ = std::move(cell); }
    // Present when the URI has the key "playable": lists then show only items whose
    // `isPlayable` equals it.
    const std::optional<bool>& playable() const { return playable_; }
    void setPlayable(std::optional<bool> playable) { playable_ = playable; }

private:
    std::optional<std::string> viewType_;
    std::uint64_t columns_ = 0;
    bool showTitle_ = true;
    bool showIndex_ = false;
    std::int64_t scrollDirection_ = 1;
    bool grow_ = false;
    std::optional<std::string> cell_;
    std::optional<bool> playable_;

    NQV_MODEL_FIELDS(NQV_MODEL_FIELD("viewType", viewType_), NQV_MODEL_FIELD("columns", columns_),
                     NQV_MODEL_FIELD("showTitle", showTitle_), NQV_MODEL_FIELD("showIndex", showIndex_),
                     NQV_MODEL_FIELD("scrollDirection", scrollDirection_), NQV_MODEL_FIELD("grow", grow_),
                     NQV_MODEL_FIELD("cell", cell_), NQV_MODEL_FIELD("playable", playable_))
};

}  // namespace nqv
