#pragma once
// The interface of screens whose page view can wait for the minimum time on screen: with
// `recordPageViewRightAway` off, the screen starts its minimum-time recorder once its content has
// loaded instead of reporting the page view at once (a pager's pages, which are swiped past).
// Main thread only.

namespace nqv {

class MinimumTimeMetricRecorderDelayPageView {
public:
    virtual ~MinimumTimeMetricRecorderDelayPageView() = default;
    virtual bool recordPageViewRightAway() const = 0;
    virtual void setRecordPageViewRightAway(bool rightAway) = 0;
};

}  // namespace nqv
