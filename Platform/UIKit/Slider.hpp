#pragma once
// A slider: a value between a minimum and a maximum that follows a finger that came down on the
// thumb along the track.
// While tracking it sends value-changed on every move when continuous (the default), else once
// at the end. Setting the value in code clamps it and sends nothing. Main thread only.

#include <map>
#include <memory>

#include "Platform/UIKit/Animated.hpp"
#include "Platform/UIKit/Image.hpp"
#include "Platform/UIKit/ControlEvents.hpp"

namespace platform::ui {

class Slider : public Control, public ControlTracking {
public:
    static constexpr double kThumbSize = 28;

    Slider();
    explicit Slider(const Rect& frame);

    std::string className() const override { return "Slider"; }

    double value() const { return value_; }
    void setValue(double value, Animated animated = Animated::No);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double value);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }
    std::optional<Color> minimumTrackTintColor() const { return minimumTrackTint_; }
    void setMinimumTrackTintColor(std::optional<Color> color) { minimumTrackTint_ = color; }
    std::optional<Color> maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(std::optional<Color> color) { maximumTrackTint_ = color; }
    bool isTracking() const { return tracking_; }
    // Images of the thumb and the two track parts (the normal state's are the ones drawn).
    void setThumbImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> thumbImage(unsigned state = ControlState::kNormal) const;
    void setMinimumTrackImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> minimumTrackImage(unsigned state = ControlState::kNormal) const;
    void setMaximumTrackImage(std::shared_ptr<const Image> image, unsigned state = ControlState::kNormal);
    std::shared_ptr<const Image> maximumTrackImage(unsigned state = ControlState::kNormal) const;

    // The value at a point of the slider's bounds (along the track).
    double valueAtPoint(Point point) const;
    // Where the thumb's centre is for a value.
    Point thumbCenterForValue(double value) const;

    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, 31}; }
    void drawContent(GraphicsContext& context) const override;
    void describeFields(std::vector<std::string>& fields) const override;

private:
    void track(const Touch& touch);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    bool tracking_ = false;
    std::optional<Color> minimumTrackTint_;
    std::optional<Color> maximumTrackTint_;
    std::map<unsigned, std::shared_ptr<const Image>> thumbImages_;
    std::map<unsigned, std::shared_ptr<const Image>> minimumTrackImages_;
    std::map<unsigned, std::shared_ptr<const Image>> maximumTrackImages_;
};

}  // namespace platform::ui
