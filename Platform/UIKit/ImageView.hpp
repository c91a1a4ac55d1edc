#pragma once
// An image view: shows an image by its content mode, or cycles through animation images on
// the run loop's clock while animating. Its intrinsic size is its image's size. Main thread only.

#include <memory>
#include <vector>

#include "Platform/Dispatch/Timer.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/View.hpp"

namespace platform::ui {

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(std::shared_ptr<const Image> image);
    explicit ImageView(const Rect& frame);
    ~ImageView() override;

    std::string className() const override { return "ImageView"; }

    std::shared_ptr<const Image> image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);

    const std::vector<std::shared_ptr<const Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<const Image>> images);
    // Seconds for one cycle; 0 means one thirtieth of a second per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    // Cycles to run; 0 repeats until stopped.
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    // What is shown now: the current animation frame while animating, else the image.
    std::shared_ptr<const Image> displayedImage() const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void drawContent(GraphicsContext& context) const override;
    void describeFields(std::vector<std::string>& fields) const override;

    // Where an image of `imageSize` is drawn in `bounds` under a content mode.
    static Rect imageRect(Size imageSize, const Rect& bounds, ContentMode mode);

private:
    std::shared_ptr<const Image> image_;
    std::vector<std::shared_ptr<const Image>> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    std::size_t frameIndex_ = 0;
    std::size_t framesShown_ = 0;
    std::shared_ptr<Timer> timer_;
};

}  // namespace platform::ui
