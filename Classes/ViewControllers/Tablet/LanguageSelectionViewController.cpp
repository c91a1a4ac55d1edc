/*
 * Fills a one-section table with the details model's languages, one row each, and puts a checkmark
 * on one row. `selectedRow_` is the only state the rows read. `viewWillAppear` moves it to the
 * model's current language, a tap moves it to the tapped row, and both reload the table so the
 * checkmark follows. A tap then writes the chosen language back to the model.
 */
#include "Classes/ViewControllers/Tablet/LanguageSelectionViewController.hpp"

#include <algorithm>

#include "Platform/Foundation/Precondition.hpp"
#include "Platform/UIKit/AutoLayout.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/ViewClass.hpp"

namespace nqv {

namespace ui = platform::ui;

namespace {
constexpr const char* kLanguageCellIdentifier = "LanguageCell";
}

void LanguageSelectionViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    tableView_ = ui::makeAutoLayoutView<ui::TableView>();
    auto self = sharedAs<LanguageSelectionViewController>();
    // These are aliasing shared_ptrs. Each shares the controller's ownership but points at its
    // data-source or delegate base, so the table gets the interface it asks for.
    tableView_->setDataSource(std::shared_ptr<ui::TableViewDataSource>(self, static_cast<ui::TableViewDataSource*>(this)));
    tableView_->setDelegate(std::shared_ptr<ui::TableViewDelegate>(self, static_cast<ui::TableViewDelegate*>(this)));
    view()->addSubview(tableView_);
    ui::pinEdgesToSuperviewEdges(*tableView_);
    tableView_->registerClass(ui::ViewClass::of<ui::TableViewCell>(), kLanguageCellIdentifier);
}

void LanguageSelectionViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The checkmark starts on the language the model plays now, not on whatever row is first.
    if (viewModel_ && viewModel_->selectedLanguage()) {
        const auto languages = viewModel_->availableLanguages();
        auto found = std::find(languages.begin(), languages.end(), *viewModel_->selectedLanguage());
        // If the model's language is not in the list, `selectedRow_` keeps its last value, which
        // starts at 0. Example: with languages {English, French, German} and French selected, the
        // row becomes 1.
        if (found != languages.end()) selectedRow_ = static_cast<long>(found - languages.begin());
    }
    if (tableView_) tableView_->reloadData();
}

long LanguageSelectionViewController::numberOfRowsInSection(ui::TableView&, long) {
    return viewModel_ ? static_cast<long>(viewModel_->availableLanguages().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> LanguageSelectionViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                          const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(kLanguageCellIdentifier, indexPath);
    const auto languages = viewModel_ ? viewModel_->availableLanguages() : std::vector<std::string>{};
    if (indexPath.row() >= 0 && indexPath.row() < static_cast<long>(languages.size())) {
        cell->textLabel()->setText(languages[static_cast<std::size_t>(indexPath.row())]);
    }
    // The accessory is set on every cell, checked or not, because a dequeued cell may still carry
    // the checkmark from an earlier row.
    cell->setAccessoryType(indexPath.row() == selectedRow_ ? ui::TableViewCellAccessoryType::Checkmark
                                                           : ui::TableViewCellAccessoryType::None);
    return cell;
}

void LanguageSelectionViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    NQV_REQUIRE_PARAMETER(viewModel_);
    const auto languages = viewModel_->availableLanguages();
    // A row beyond the current list is ignored. Otherwise the checkmark moves and the table
    // reloads first, and then the model receives the pick, which its observers, such as the
    // details page, see through `selectedLanguage`.
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<long>(languages.size())) return;
    selectedRow_ = indexPath.row();
    tableView.reloadData();
    viewModel_->setSelectedLanguage(languages[static_cast<std::size_t>(indexPath.row())]);
}

}  // namespace nqv
