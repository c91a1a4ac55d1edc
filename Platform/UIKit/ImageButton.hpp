#pragma once
// A button that also shows images: per control state an image beside the title (image first,
// the pair centred) and a background image filling the button, each falling back to the normal
// state's as titles do; title and image edge insets shift each part within the content area.
// Its intrinsic size covers image, title and insets. Main thread only.
//
// FIXME: these belong in Button itself (one class for every button); kept apart until Button
// takes them.

#include <map>
#include <memory>

#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/ImageView.hpp"

namespace platform::ui {

class ImageButton : public Button {
public:
    ImageButton();
    explicit ImageButton(const Rect& frame);

    std::string className() const override { return "ImageButton"; }

    void setImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> imageForState(unsigned state) const;
    void setBackgroundImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> backgroundImageForState(unsigned state) const;
    // What shows in the current state.
    std::shared_ptr<const Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImageForState(state()); }
    ImageView& imageView() { return *imageView_; }

    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size) const override { return intrinsicContentSize(); }
    void layoutSubviews() override;
    void describeFields(std::vector<std::string>& fields) const override;

protected:
    void stateDidChange() override;

private:
    static std::shared_ptr<const Image> forState(const std::map<unsigned, std::shared_ptr<const Image>>& table, unsigned state);
    void updateImages();

    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<ImageView> backgroundView_;
    std::map<unsigned, std::shared_ptr<const Image>> images_;
    std::map<unsigned, std::shared_ptr<const Image>> backgroundImages_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
};

}  // namespace platform::ui
