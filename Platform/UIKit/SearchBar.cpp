/*
 * Builds a search bar from a background view that holds a rounded text field, which in turn holds
 * a magnifier icon. Field events are relayed to a weakly held delegate through three routes.
 * FieldListener turns the return key into pressSearch. A text-signal subscription reports each
 * change, skipping the value sent on subscribing. An optional Cancel button reports its taps.
 * Layout centres the field vertically and shortens it to make room for the button. The destructor
 * disposes the subscription and detaches the listener.
 */
#include "Platform/UIKit/SearchBar.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/UIKit/ControlEvents.hpp"
#include "Platform/UIKit/Image.hpp"

namespace platform::ui {

namespace {
constexpr double kSearchBarInset = 8;
constexpr double kSearchFieldHeight = 28;
constexpr double kSearchIconSize = 14;
constexpr double kSearchIconInset = 8;
constexpr double kSearchCancelWidth = 60;
}  // namespace

// Passes the field's return key on as the search key. The bar owns it and outlives its use.
class SearchBar::FieldListener : public TextFieldDelegate {
public:
    explicit FieldListener(SearchBar& bar) : bar_(bar) {}
    bool textFieldShouldReturn(TextField&) override { return bar_.pressSearch(); }

private:
    SearchBar& bar_;
};

SearchBar::SearchBar() : SearchBar(Rect()) {}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    background_ = std::make_shared<View>();
    field_ = std::make_shared<TextField>();
    field_->setBackgroundColor(Color::white(0.92));
    field_->layer().setCornerRadius(5);
    // Keeps the text clear of the icon: 8 + 14 + 6 = 28 points from the field's left edge.
    field_->setLeftTextInset(kSearchIconInset + kSearchIconSize + 6);
    magnifier_ = std::make_shared<ImageView>(Image::named("search"));
    magnifier_->setContentMode(ContentMode::ScaleAspectFit);
    field_->addSubview(magnifier_);
    background_->addSubview(field_);
    addSubview(background_);

    fieldListener_ = std::make_shared<FieldListener>(*this);
    field_->setDelegate(fieldListener_);
    // The current text comes first on subscription; only changes are news to the delegate.
    bool first = true;
    // The lambda is mutable, so its own copy of `first` can drop the value the signal replays on
    // subscription.
    textSubscription_ = field_->textSignal().subscribe([this, first](const std::string& text) mutable {
        if (first) {
            first = false;
            return;
        }
        if (auto listener = delegate_.lock()) listener->textDidChange(*this, text);
    });
}

SearchBar::~SearchBar() {
    // The subscription is disposed first, so no text callback reaches a bar that is being
    // destroyed.
    textSubscription_.dispose();
    field_->setDelegate(nullptr);
}

// Asking for the current state does nothing. Hiding removes and drops the button, and showing
// builds a new one in the tint colour. Both re-lay out the bar so the field's width follows.
void SearchBar::setShowsCancelButton(bool shows) {
    if (shows == showsCancelButton()) return;
    if (!shows) {
        cancelButton_->removeFromSuperview();
        cancelButton_.reset();
        setNeedsLayout();
        return;
    }
    cancelButton_ = std::make_shared<Button>();
    cancelButton_->setTitle("Cancel");
    cancelButton_->setTitleColor(tintColor());
    // The bar owns the button, so the button's action never outlives the bar.
    addControlAction(*cancelButton_, ControlEvent::kTouchUpInside, [this](Control&) {
        if (auto listener = delegate_.lock()) listener->cancelButtonClicked(*this);
    });
    addSubview(cancelButton_);
    setNeedsLayout();
}

bool SearchBar::pressSearch() {
    // The result goes back to the field through FieldListener; it is false, and the delegate is
    // not told, when the key is tied to text and the text is empty.
    if (enablesReturnKeyAutomatically_ && field_->text().empty()) return false;
    if (auto listener = delegate_.lock()) listener->searchButtonClicked(*this);
    return true;
}

Size SearchBar::intrinsicContentSize() const {
    // As wide as the room it is given: in a navigation bar it spans the title's room.
    return {10000, kHeight};
}

Size SearchBar::sizeThatFits(Size size) const { return {size.width, kHeight}; }

void SearchBar::layoutSubviews() {
    View::layoutSubviews();
    const Rect area = bounds();
    background_->setFrame(area);
    // A bar 320 wide with Cancel shown gets a field 320 − 16 − 60 = 244 wide. The button sits at x
    // 256, leaving half an inset at the right.
    double fieldWidth = area.width() - 2 * kSearchBarInset;
    if (cancelButton_) {
        fieldWidth -= kSearchCancelWidth;
        cancelButton_->setFrame(Rect(area.maxX() - kSearchCancelWidth - kSearchBarInset / 2, 0, kSearchCancelWidth, area.height()));
    }
    // The field's height is capped by the bar's, and its width never goes below zero. In a 44-high
    // bar the field sits at y 8.
    const double fieldHeight = std::min(kSearchFieldHeight, area.height());
    field_->setFrame(Rect(kSearchBarInset, (area.height() - fieldHeight) / 2, std::max(0.0, fieldWidth), fieldHeight));
    // The icon is placed in the field's coordinates, centred vertically: (28 − 14) / 2 = 7.
    magnifier_->setFrame(Rect(kSearchIconInset, (fieldHeight - kSearchIconSize) / 2, kSearchIconSize, kSearchIconSize));
}

void SearchBar::describeFields(std::vector<std::string>& fields) const {
    fields.push_back(fmt::format("text=\"{}\"", field_->text()));
    // The placeholder is listed only when it is set.
    if (!field_->placeholder().empty()) fields.push_back(fmt::format("placeholder=\"{}\"", field_->placeholder()));
}

}  // namespace platform::ui
