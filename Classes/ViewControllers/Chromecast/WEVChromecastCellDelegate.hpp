#pragma once
// What the cells of the cast device list ask of the list. Main thread only.

#include "Classes/Chromecast/ChromecastDevice.hpp"
#include "Platform/UIKit/Color.hpp"

namespace nqv {

// The list is dark like the bars it hangs from, so that the white cast icons show.
inline platform::ui::Color chromecastListBackgroundColor() { return platform::ui::Color::white(0.12); }

class WEVChromecastCellDelegate {
public:
    virtual ~WEVChromecastCellDelegate() = default;
    virtual void disconnectFromDevice(const ChromecastDevicePtr& device) = 0;
    virtual void didTapAssetDetails() = 0;
    virtual void didPause() = 0;
    virtual void didResume() = 0;
};

}  // namespace nqv
