#pragma once
// The application's label: its look is chosen by a numbered label type (1 to 20), which sets the
// face and size and, for some types, wrapping or shrinking. Types 1, 8, 9 and numbers outside
// 1-20 change nothing; a type never undoes what an earlier type set. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "Classes/Views/InsetLabel.hpp"
#include "Platform/UIKit/View.hpp"

namespace nqv {

class NQVLabel : public InsetLabel {
public:
    struct LabelTypeStyle {
        const char* faceName;
        double size;
        bool wraps;
        bool shrinks;
    };

    NQVLabel() = default;
    explicit NQVLabel(const platform::ui::Rect& frame) : InsetLabel(frame) {}

    std::string className() const override { return "NQVLabel"; }

    // Applies the type's font and line settings; types without settings change nothing.
    void setLabelType(std::int64_t labelType);
    // The settings of a type, or none for a type that changes nothing.
    static std::optional<LabelTypeStyle> styleForLabelType(std::int64_t labelType);

    // A new label of class T (NQVLabel or a subclass) for auto layout with type 6 (Light 16, wrapping).
    template <typename T = NQVLabel>
    static std::shared_ptr<T> createFormParagraphLabel() {
        auto label = platform::ui::makeAutoLayoutView<T>();
        label->setLabelType(6);
        return label;
    }
};

}  // namespace nqv
