#pragma once
// The developer settings form: server environment, region and cast-receiver environment, starting
// from the values in force, plus a "Server" row that nothing keeps and the save row. Where the
// configuration lets the viewer switch, a row is a picker of its fixed options; otherwise it is a
// text row. Either way a value is one of the fixed options: typed text is taken only when it names
// one (in any letter case, stored in the list's spelling), since the stored values choose
// configuration files at the next start. Saving stores the three values and says that they take
// effect after a relaunch.
//
// Main thread only.

#include <string>
#include <vector>

#include "Classes/Session/AlertPresenter.hpp"
#include "Platform/UIKit/Form/Form.hpp"

namespace nqv {

class EnvironmentRegionForm : public platform::ui::Form {
public:
    EnvironmentRegionForm();

    platform::Property<std::string> environment{std::string()};
    platform::Property<std::string> region{std::string()};
    platform::Property<std::string> chromecast{std::string()};

    static const std::vector<std::string>& environmentOptions();
    static const std::vector<std::string>& regionOptions();
    static const std::vector<std::string>& chromecastOptions();

    std::vector<platform::ui::FormField> fields() override;
    std::optional<platform::ui::FormField> extraSettingsForField(const std::string& key) override;
    // Refuses a value that is not one of the row's options.
    bool setValueForKey(const std::string& key, const platform::ui::FormValue& value) override;

    // Writes the three values to the user defaults and synchronises; "SUCCESS" when that worked.
    // A value outside its options (a stale stored one) is not written; "ERROR" says so.
    void saveSettings();
    void setAlertPresenter(AlertPresenterPtr presenter) { alertPresenter_ = std::move(presenter); }

private:
    AlertPresenterPtr alertPresenter_;
};

}  // namespace nqv
