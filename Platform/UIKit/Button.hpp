#pragma once
// A button: a control with a title label whose text and colour follow the control state (a
// state without its own title or colour shows the normal one). Its intrinsic size is the title's
// plus the content edge insets; the title is centred. The title label is a subview the button
// owns. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/Label.hpp"

namespace platform::ui {

class Button : public Control {
public:
    Button();
    explicit Button(const Rect& frame);

    std::string className() const override { return "Button"; }

    Label& titleLabel() { return *titleLabel_; }
    const Label& titleLabel() const { return *titleLabel_; }

    void setTitle(std::optional<std::string> title, unsigned state = ControlState::kNormal);
    std::optional<std::string> titleForState(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state = ControlState::kNormal);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state = ControlState::kNormal);
    Color titleColorForState(unsigned state) const;
    // What the title shows in the current state.
    std::string currentTitle() const;

    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    double firstBaselineOffsetFromTop() const override;
    double lastBaselineOffsetFromBottom() const override;
    void applyStyle(const StyleDeclarations& style) override;
    void describeFields(std::vector<std::string>& fields) const override;

protected:
    void stateDidChange() override;

private:
    void updateTitle();
    template <typename T>
    static std::optional<T> forState(const std::map<unsigned, T>& table, unsigned state);

    std::shared_ptr<Label> titleLabel_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, Color> titleColors_;
    EdgeInsets contentEdgeInsets_;
};

}  // namespace platform::ui
