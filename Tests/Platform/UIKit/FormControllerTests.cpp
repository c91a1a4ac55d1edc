// The table-form builder: fields into sections and cells by kind, key-based values, extra
// settings, editing, switches, option lists and wheels, action rows up the responder chain, and
// the screen answering the table questions the controller passes on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/Form/FormController.hpp"
#include "Platform/UIKit/Form/FormOptionListViewController.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/Form/FormOptionPickerCell.hpp"
#include "Platform/UIKit/Form/FormSwitchCell.hpp"
#include "Platform/UIKit/Form/FormTextFieldCell.hpp"
#include "Platform/UIKit/NavigationController.hpp"
#include "Platform/UIKit/TouchInput.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {
namespace {

// Digits only, as the postal-code rows of the application filter them.
class DigitsOnly : public TextFieldDelegate {
public:
    // Accepts a replacement only when every character is a digit; an empty replacement passes,
    // since find_first_not_of then finds nothing.
    bool shouldChangeCharacters(TextField&, TextRange, const std::string& replacement) override {
        return replacement.find_first_not_of("0123456789") == std::string::npos;
    }
};

// Each property is registered under its key in the constructor, so the controller and the tests
// reach values by key through valueForKey and setValueForKey.
class SampleForm : public Form {
public:
    Property<std::string> username;
    Property<std::string> email;
    // Starting values the tests read back: newsletterOptIn off, country Mexico, rating 1, region
    // US.
    Property<bool> newsletterOptIn{false};
    Property<std::string> country{"Mexico"};
    Property<std::string> zipcode;
    Property<long> rating{1};
    Property<std::string> region{"US"};
    // Handed to the zipcode row through extraSettingsForField.
    std::shared_ptr<DigitsOnly> digits = std::make_shared<DigitsOnly>();

    SampleForm() {
        registerProperty("username", username);
        registerProperty("email", email);
        registerProperty("newsletterOptIn", newsletterOptIn);
        registerProperty("country", country);
        registerProperty("zipcode", zipcode);
        registerProperty("rating", rating);
        registerProperty("region", region);
    }

    // A field with a header opens a new section: username alone is section 0, email to zipcode is
    // section 1, rating, region and server are section 2, and the action row, whose header is
    // empty, is section 3.
    std::vector<FormField> fields() override {
        std::vector<FormField> list;
        list.push_back({.key = "username", .title = "QX ID"});
        list.push_back({.key = "email", .title = "Email", .type = FormFieldType::Email, .header = " "});
        list.push_back({.key = "newsletterOptIn"});
        list.push_back({.key = "country", .title = "Country"});
        list.push_back({.key = "zipcode", .title = "Zip Code"});
        FormField rows{.key = "rating", .title = "TV", .header = "For All Sub-Accounts"};
        // Options are positions 0 to 2, and the transformer turns the stored rating into its
        // display name, so the starting 1 shows as TV-PG; a non-number shows as empty, and a
        // number past 2 makes names.at throw.
        rows.options = std::vector<FormValue>{0, 1, 2};
        rows.valueTransformer = [](const FormValue& value) {
            static const std::vector<std::string> names{"TV-Y", "TV-PG", "TV-MA"};
            return value.is_number() ? names.at(value.get<std::size_t>()) : std::string();
        };
        list.push_back(rows);
        FormField wheel{.key = "region", .title = "Region", .type = FormFieldType::OptionPicker};
        wheel.options = std::vector<FormValue>{"US", "LAT", "BR"};
        // Shown when region matches no option, as after it is set to the empty string.
        wheel.placeholder = "Select…";
        list.push_back(wheel);
        // No property is registered under server, so its row keeps nothing typed into it.
        list.push_back({.key = "server"});
        // Has no key: tapping the row sends saveAction instead of editing a value.
        list.push_back({.title = "Save Changes", .header = "", .action = "saveAction"});
        return list;
    }

    // Settings merged into a field by key; nullopt leaves the field as fields() built it.
    std::optional<FormField> extraSettingsForField(const std::string& key) override {
        // Only enabled is set, so the country row still shows its value but cannot be edited.
        if (key == "country") return FormField{.enabled = false};
        if (key == "zipcode") {
            FormField extra;
            extra.textFieldDelegate = digits;
            return extra;
        }
        return std::nullopt;
    }
};

class FormScreen : public ViewController, public TableViewDelegate {
public:
    std::shared_ptr<TableView> table;
    std::shared_ptr<FormController> controller;
    std::shared_ptr<SampleForm> form = std::make_shared<SampleForm>();
    std::vector<std::string> actions;

    void viewDidLoad() override {
        // A grouped table filling the screen's view, which the controller then fills from the
        // form.
        table = std::make_shared<TableView>(view()->bounds(), TableViewStyle::Grouped);
        view()->addSubview(table);
        controller = std::make_shared<FormController>();
        controller->setTableView(table);
        // Aliasing constructor: the pointer shares ownership with the screen's own shared_ptr but
        // points at its TableViewDelegate base, so the controller's delegate keeps the screen
        // alive.
        controller->setDelegate(std::shared_ptr<TableViewDelegate>(shared_from_this(), this));
        controller->setForm(form);
    }
    // Every section header is 10 high.
    std::optional<double> heightForHeaderInSection(TableView&, long) override { return 10; }
    // Records each action that reaches the screen and reports it handled.
    bool handleAction(const std::string& action, View*) override {
        actions.push_back(action);
        return true;
    }
};

class FormControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before and after every test so root controllers and other state from one test do
        // not carry into the next.
        Application::shared().resetForTesting();
        window = std::make_shared<Window>(Rect(0, 0, 320, 1000));
        window->makeKeyAndVisible();
        screen = std::make_shared<FormScreen>();
        navigation = std::make_shared<NavigationController>(screen);
        // The lines below need screen->table, which viewDidLoad creates.
        Application::shared().setRootViewController(*window, navigation);
        // 64 points down and 1000 − 64 = 936 tall, reaching the window's bottom; rows are then
        // laid out so cells can be looked up by key.
        screen->table->setFrame(Rect(0, 64, 320, 936));
        screen->table->layoutVisibleRows();
    }
    void TearDown() override {
        // The appearance is set through a static call, so it is cleared here to keep one test's
        // font out of the next.
        FormBaseCell::setLabelAppearance(nullptr);
        Application::shared().resetForTesting();
    }

    // A null result means no row for the key or a row of another cell class, which the kind checks
    // rely on.
    template <typename T = FormBaseCell>
    std::shared_ptr<T> cell(const std::string& key) {
        return std::dynamic_pointer_cast<T>(screen->controller->cellForKey(key));
    }

    // time.advance moves this clock forward so pushed and popped screens settle.
    VirtualTimeScope time;
    std::shared_ptr<Window> window;
    std::shared_ptr<FormScreen> screen;
    std::shared_ptr<NavigationController> navigation;
};

TEST_F(FormControllerTest, FieldsWithHeadersStartSections) {
    const auto& sections = screen->controller->sections();
    // Four sections: the header-less first one, then one each for the headers on email, rating and
    // the save row.
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_FALSE(sections[0].header.has_value());
    EXPECT_EQ(sections[1].header, " ");
    // email, newsletterOptIn, country and zipcode.
    EXPECT_EQ(sections[1].fields.size(), 4u);
    EXPECT_EQ(sections[2].header, "For All Sub-Accounts");
    EXPECT_EQ(sections[3].header, "");
    EXPECT_EQ(screen->table->rectForHeaderInSection(1).height(), 10);  // the screen's answer
}

TEST_F(FormControllerTest, EachKindGetsItsCell) {
    EXPECT_NE(cell<FormTextFieldCell>("username"), nullptr);
    EXPECT_NE(cell<FormSwitchCell>("newsletterOptIn"), nullptr);
    EXPECT_NE(cell<FormOptionPickerCell>("region"), nullptr);
    // An option row shows a disclosure indicator and its value through the transformer: rating 1
    // shows TV-PG.
    EXPECT_EQ(cell("rating")->accessoryType(), TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(cell("rating")->detailTextLabel()->text(), "TV-PG");
    // No title was given, so it is made from the key.
    EXPECT_EQ(cell("newsletterOptIn")->textLabel()->text(), "Newsletter Opt In");
    // The Email type brings the email keyboard and turns autocapitalization off.
    EXPECT_EQ(cell<FormTextFieldCell>("email")->textField().keyboardType(), KeyboardType::EmailAddress);
    EXPECT_EQ(cell<FormTextFieldCell>("email")->autocapitalization(), TextAutocapitalization::None);
}

TEST_F(FormControllerTest, TypingWritesTheFormAndTheFieldsDelegateFilters) {
    auto name = cell<FormTextFieldCell>("username");
    // Tapping the row makes its text field first responder.
    TouchInput::tap(*name);
    EXPECT_TRUE(name->textField().isFirstResponder());
    // The insertion is written straight to the form's property.
    name->textField().insertText("viewer");
    EXPECT_EQ(screen->form->username.value(), "viewer");
    auto zip = cell<FormTextFieldCell>("zipcode");
    EXPECT_TRUE(zip->textField().insertText("123"));
    // "4-" holds a dash, so the whole insertion is refused, not only the dash, and the value stays
    // 123.
    EXPECT_FALSE(zip->textField().insertText("4-"));
    EXPECT_EQ(screen->form->zipcode.value(), "123");
    // The country row is not editable, and a row no property backs keeps nothing.
    EXPECT_FALSE(cell<FormTextFieldCell>("country")->textField().isEnabled());
    cell<FormTextFieldCell>("server")->textField().insertText("qa.example.com");
    EXPECT_TRUE(screen->form->valueForKey("server").is_null());
}

TEST_F(FormControllerTest, TheFormsValuesShowAndSwitchesWriteThem) {
    EXPECT_EQ(cell<FormTextFieldCell>("country")->textField().text(), "Mexico");
    auto toggle = cell<FormSwitchCell>("newsletterOptIn");
    // Flipping the switch writes true.
    TouchInput::tap(toggle->switchControl());
    EXPECT_TRUE(screen->form->newsletterOptIn.value());
    // A string for a bool property is refused and the value kept.
    EXPECT_FALSE(screen->form->setValueForKey("newsletterOptIn", "yes"));
    EXPECT_TRUE(screen->form->newsletterOptIn.value());
    // The row away from its switch flips it too.
    TouchInput::tap(*toggle, {20, toggle->bounds().size.height / 2});
    EXPECT_FALSE(screen->form->newsletterOptIn.value());
    // The form and the switch both show the new off state.
    EXPECT_FALSE(toggle->switchControl().isOn());
}

TEST_F(FormControllerTest, AnOptionRowPushesTheListAndThePickWritesThePosition) {
    TouchInput::tap(*cell("rating"));
    // Advancing the clock lets the pushed list take its place before it is read.
    time.advance(1);
    auto list = std::dynamic_pointer_cast<FormOptionListViewController>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    // Row 1 carries the checkmark because rating is 1; row titles come through the transformer.
    auto checked = list->tableView().cellForRowAtIndexPath({0, 1});
    EXPECT_EQ(checked->accessoryType(), TableViewCellAccessoryType::Checkmark);
    EXPECT_EQ(list->tableView().cellForRowAtIndexPath({0, 2})->textLabel()->text(), "TV-MA");
    // Picking row 2 writes its position, 2, returns to the screen once the clock moves on, and
    // updates the row's detail.
    TouchInput::tap(*list->tableView().cellForRowAtIndexPath({0, 2}));
    time.advance(1);
    EXPECT_EQ(screen->form->rating.value(), 2);
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(cell("rating")->detailTextLabel()->text(), "TV-MA");
}

TEST_F(FormControllerTest, APickerRowOffersItsOptionsOnAWheel) {
    // After an empty value and a reload the row shows the placeholder.
    screen->form->region.set("");
    screen->controller->reloadFields();
    EXPECT_EQ(cell("region")->detailTextLabel()->text(), "Select…");
    auto picker = cell<FormOptionPickerCell>("region");
    TouchInput::tap(*picker);
    // The wheel is there once the row has been tapped.
    ASSERT_NE(picker->pickerView(), nullptr);
    EXPECT_EQ(picker->pickerView()->titles(), (std::vector<std::string>{"US", "LAT", "BR"}));
    // Each row's title is drawn where the finger finds it; the chosen one stands out.
    auto rowLabels = [&picker] {
        std::vector<std::pair<std::string, bool>> rows;
        // Laid out first so the label frames are current.
        picker->pickerView()->layoutIfNeeded();
        for (const auto& view : picker->pickerView()->subviews()) {
            auto label = std::dynamic_pointer_cast<Label>(view);
            if (!label) continue;
            // Labels are matched to rows in subview order: the n-th label must sit in row n's
            // rect.
            EXPECT_EQ(label->frame(), picker->pickerView()->rectForRow(static_cast<long>(rows.size())));
            // true marks a row drawn in black, the chosen one.
            rows.emplace_back(label->text(), label->textColor() == Color::black());
        }
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, bool>>;
    // An empty region matches no option, so no row stands out.
    EXPECT_EQ(rowLabels(), (Rows{{"US", false}, {"LAT", false}, {"BR", false}}));
    // Tapping the centre of row 1 picks LAT, which goes to the form, the row's detail and the
    // wheel's highlight.
    TouchInput::tap(*picker->pickerView(), picker->pickerView()->rectForRow(1).center());
    EXPECT_EQ(screen->form->region.value(), "LAT");
    EXPECT_EQ(picker->detailTextLabel()->text(), "LAT");
    EXPECT_EQ(rowLabels(), (Rows{{"US", false}, {"LAT", true}, {"BR", false}}));
}

TEST_F(FormControllerTest, AnActionRowSendsItsActionUpTheResponderChain) {
    // Section 3, row 0: the save row alone in its section.
    auto indexPath = IndexPath{3, 0};
    auto save = screen->table->cellForRowAtIndexPath(indexPath);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->textLabel()->text(), "Save Changes");
    // The tap sends saveAction up the responder chain, where FormScreen::handleAction records it.
    TouchInput::tap(*save);
    EXPECT_EQ(screen->actions, (std::vector<std::string>{"saveAction"}));
}

TEST_F(FormControllerTest, TheLabelAppearanceHoldsWhateverElseSetsTheFont) {
    Font light = *Font::named("GothamHTF-Light", 18);
    // Set once and applied to the form's labels until TearDown clears it.
    FormBaseCell::setLabelAppearance([light](Label& label) { label.setFont(light); });
    auto row = cell("rating");
    // A font set straight on the label afterwards still gives way to the appearance.
    row->textLabel()->setFont(Font::systemFont(30));
    EXPECT_EQ(row->textLabel()->font(), light);
    EXPECT_EQ(row->detailTextLabel()->font(), light);
}

TEST(FormFieldTest, TitlesComeFromKeys) {
    struct Case {
        std::string key;
        std::string title;
    };
    // Each capital letter starts a new word and the first letter is raised; an empty key gives an
    // empty title.
    for (const auto& [key, title] : std::vector<Case>{{"wifiOnly", "Wifi Only"},
                                                     {"cellularPlaybackWarning", "Cellular Playback Warning"},
                                                     {"environment", "Environment"},
                                                     {"", ""}}) {
        EXPECT_EQ(titleFromKey(key), title);
    }
    FormField field{.key = "wifiOnly", .title = "Wi-Fi"};
    FormField extra{.placeholder = "none", .enabled = false};
    // The placeholder and enabled set in extra replace the field's; the title, which extra leaves
    // unset, is kept.
    FormField merged = field.mergedWith(extra);
    EXPECT_EQ(merged.displayTitle(), "Wi-Fi");
    EXPECT_EQ(merged.enabled, false);
    EXPECT_EQ(merged.placeholder, "none");
    // The field sets no type, and resolvedType(true) gives Switch.
    EXPECT_EQ(merged.resolvedType(true), FormFieldType::Switch);
}

}  // namespace
}  // namespace platform::ui
