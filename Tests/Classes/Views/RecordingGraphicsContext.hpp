/*
 * Records the origin and laid-out size of each drawText call in texts, in call order. Every other
 * drawing call is an empty override, so tests can check where text landed without producing
 * pixels.
 */
#pragma once
// A drawing context for tests: records where text was drawn, and nothing else.

#include <vector>

#include "Platform/UIKit/GraphicsContext.hpp"
#include "Platform/UIKit/TextLayout.hpp"

namespace nqv::testing {

class RecordingGraphicsContext : public platform::ui::GraphicsContext {
public:
    struct DrawnText {
        platform::ui::Point origin;
        platform::ui::Size size;
    };
    // Entries are only added, never cleared, so a test reading texts sees every text drawn since
    // this context was created.
    std::vector<DrawnText> texts;

    void save() override {}
    void restore() override {}
    void translate(double, double) override {}
    void concatenate(const platform::ui::AffineTransform&) override {}
    void clipToRect(const platform::ui::Rect&, double) override {}
    void beginTransparencyLayer() override {}
    void endTransparencyLayer(double) override {}
    void fillRect(const platform::ui::Rect&, const platform::ui::Color&, double) override {}
    void strokeRect(const platform::ui::Rect&, const platform::ui::Color&, double, double) override {}
    void fillPath(const platform::ui::Path&, const platform::ui::Color&) override {}
    void strokePath(const platform::ui::Path&, const platform::ui::Color&, double) override {}
    void drawImage(const platform::ui::Image&, const platform::ui::Rect&) override {}
    void drawText(const platform::ui::TextLayout& layout, platform::ui::Point origin) override {
        // layout.size() is stored alongside the origin, so tests can check both position and
        // extent.
        texts.push_back({origin, layout.size()});
    }
};

}  // namespace nqv::testing
