#pragma once
// A button: a control with a title label whose text and colour follow the control state (a
// state without its own title or colour shows the normal one). Without images its intrinsic size
// is the title's plus the content edge insets and the title is centred. Per control state it can
// also show an image beside the title (image first, the pair centred) and a background image
// filling the button, each falling back like titles; its intrinsic size then covers image, title
// and insets, and title and image edge insets shift each part within the content area. The title
// label is a subview the button owns; the two image views are made when the first image is set.
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/ImageView.hpp"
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

    void setImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> backgroundImageForState(unsigned state) const;
    // What shows in the current state.
    std::shared_ptr<const Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImageForState(state()); }
    // The view showing the current image (made on first use).
    ImageView& imageView();

    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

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
    void updateImages();
    void makeImageViews();
    // Whether image and title are laid out side by side (once an image was set).
    bool showsImages() const { return imageView_ != nullptr; }
    // A state's own value, else the selected state's (for a selected state), else the normal one.
    template <typename T>
    static std::optional<T> forState(const std::map<unsigned, T>& table, unsigned state);
    // None removes the state's own value.
    template <typename T>
    static void storeForState(std::map<unsigned, T>& table, std::optional<T> value, unsigned state);

    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> backgroundView_;
    std::map<unsigned, std::shared_ptr<const Image>> images_;
    std::map<unsigned, std::shared_ptr<const Image>> backgroundImages_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::map<unsigned, Color> titleColors_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
};

}  // namespace platform::ui
