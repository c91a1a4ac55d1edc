#pragma once
// The synopsis text of a details page. Plain value; main thread only.

#include <string>

namespace nqv {

class WEVSummaryViewModel {
public:
    const std::string& summary() const { return summary_; }
    void setSummary(std::string summary) { summary_ = std::move(summary); }

private:
    std::string summary_;
};

}  // namespace nqv
