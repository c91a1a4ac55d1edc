#pragma once
// The A-Z variant of the table presenter: the list comes grouped into one section per title of
// the platform's indexed collation (empty letters included), and the collation's titles run down
// the table's right edge as an index strip for jumping to a letter. Unlike the plain presenter it
// shows no loading indicator and offers no retry: a failed load leaves the table as it was.
// Main thread only; ownership as the plain presenter's.

#include "Classes/ViewControllers/WEVAssetTableViewDelegate.hpp"

namespace nqv {

class WEVAssetTableViewWithIndexDelegate : public WEVAssetTableViewDelegate {
public:
    std::string className() const override { return "WEVAssetTableViewWithIndexDelegate"; }

    void fetchViewModel() override;

    std::vector<std::string> sectionIndexTitlesForTableView(platform::ui::TableView&) override;
    // The collation's section for the strip position; the title itself is not consulted.
    long sectionForSectionIndexTitle(platform::ui::TableView&, const std::string& title, long index) override;
};

}  // namespace nqv
