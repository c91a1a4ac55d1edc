/*
 * Turns the window's view tree into a numbered text screen and acts on it with synthetic touches.
 * refresh() lays out the window and then either lists a visible alert with its buttons, or walks
 * the views with Reader. In the walk it drops what a later-drawn opaque view covers, sorts the
 * rest into reading order and numbers the tappable elements a finger can reach. render() prints
 * that list. tapNumber, tapText, back, scroll and type all act on what the last refresh found, so
 * refresh must follow every change for the numbers and frames to match.
 */
#include "App/TerminalScreen.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Platform/Foundation/Text.hpp"
#include "Platform/UIKit/AlertCenter.hpp"
#include "Platform/UIKit/AlertView.hpp"
#include "Platform/UIKit/Button.hpp"
#include "Platform/UIKit/Control.hpp"
#include "Platform/UIKit/Form/FormPickerView.hpp"
#include "Platform/UIKit/GestureRecognizer.hpp"
#include "Platform/UIKit/Label.hpp"
#include "Platform/UIKit/NavigationBar.hpp"
#include "Platform/UIKit/ScrollView.hpp"
#include "Platform/UIKit/TableViewCell.hpp"
#include "Platform/UIKit/TapGestureRecognizer.hpp"
#include "Platform/UIKit/TextField.hpp"
#include "Platform/UIKit/TextView.hpp"
#include "Platform/UIKit/TouchInput.hpp"

namespace nqv::app {

namespace ui = platform::ui;

namespace {

// What a view shows besides text: the name of its image, from its description.
std::string imageNameOf(const ui::View& view) {
    // Looks for a field of the form image="NAME" in the view's description. It returns an empty
    // name when no such field exists or its quotes hold nothing.
    std::vector<std::string> fields;
    view.describeFields(fields);
    for (const auto& field : fields) {
        const std::string prefix = "image=\"";
        if (field.rfind(prefix, 0) == 0) {
            auto end = field.find('"', prefix.size());
            if (end != std::string::npos && end > prefix.size()) return field.substr(prefix.size(), end - prefix.size());
        }
    }
    return {};
}

bool hasTapRecognizer(const ui::View& view) {
    for (const auto& recognizer : ui::gestureRecognizers(view)) {
        // Disabled recognizers and recognizers of other kinds do not count.
        if (recognizer->isEnabled() && dynamic_cast<ui::TapGestureRecognizer*>(recognizer.get())) return true;
    }
    return false;
}

// A hidden view, or one with alpha at or below 0.01, counts as not shown.
bool isShown(const ui::View& view) { return !view.isHidden() && view.alpha() > 0.01; }

// Something drawn that hides what lies under it.
struct Cover {
    const ui::View* view;
    ui::Rect frame;
    std::size_t order;
};

// One pre-order walk over the window. found and foundOrder run in parallel, the second holding
// each element's visit number. order counts every shown view, so a higher number means drawn
// later, which isCovered relies on.
struct Reader {
    ui::Window& window;
    std::vector<ScreenElement> found;
    std::vector<std::size_t> foundOrder;
    std::vector<Cover> covers;
    std::vector<const ui::NavigationBar*> bars;
    std::size_t order = 0;

    // Text is trimmed. An untappable element without text is dropped, while a tappable one is
    // named by its accessibility identifier or else its class name. number is -1 for tappable
    // candidates and 0 for plain text, and refresh later replaces -1 with a real number or 0.
    void add(ui::View& view, std::string text, const ui::Rect& visible, bool tappable) {
        text = std::string(platform::trimmed(text));
        if (text.empty() && !tappable) return;
        if (text.empty()) text = view.accessibilityIdentifier().empty() ? view.className() : view.accessibilityIdentifier();
        ScreenElement element;
        element.text = text;
        element.view = &view;
        element.frame = visible;
        element.number = tappable ? -1 : 0;
        found.push_back(element);
        foundOrder.push_back(order);
    }

    // The texts inside a tappable view, joined.
    static std::string textsInside(const ui::View& view) {
        std::string joined;
        auto visit = [&joined](const auto& self, const ui::View& node) -> void {
            if (!isShown(node)) return;
            std::string text;
            // The type checks run in order, so a node matching a later type takes that text. A
            // secure field shows one '*' per byte of its text.
            if (auto* label = dynamic_cast<const ui::Label*>(&node)) text = label->text();
            if (auto* textView = dynamic_cast<const ui::TextView*>(&node)) text = textView->text();
            // A form row's field shows what was typed in it (a password as its length in bullets).
            if (auto* field = dynamic_cast<const ui::TextField*>(&node)) {
                text = field->isSecureTextEntry() ? std::string(field->text().size(), '*') : field->text();
            }
            text = std::string(platform::trimmed(text));
            // Texts join in pre-order with " · " between them, so a cell with labels "Movies" and
            // "12 titles" gives "Movies · 12 titles".
            if (!text.empty()) joined += (joined.empty() ? "" : " \u00B7 ") + text;
            for (const auto& child : node.subviews()) self(self, *child);
        };
        visit(visit, view);
        return joined;
    }

    void visit(ui::View& view, const ui::Rect& clip) {
        // A view that is not shown ends the walk for its whole subtree, and it gets no order
        // number.
        if (!isShown(view)) return;
        ++order;
        // Frames are taken in window coordinates and clipped by the nearest clipping ancestor. A
        // view that does not clip passes its own clip on unchanged, so children lying outside it
        // are still found.
        const ui::Rect frame = view.convertRectTo(view.bounds(), &window);
        const ui::Rect visible = frame.intersection(clip);
        const bool onScreen = !visible.isNull() && !visible.isEmpty();
        const ui::Rect childClip = view.clipsToBounds() ? visible : clip;

        // A bar on screen is both a title candidate and a cover, whatever its background. Its
        // other subviews are walked, but the bar adds no element itself.
        if (auto* bar = dynamic_cast<ui::NavigationBar*>(&view)) {
            if (onScreen) {
                bars.push_back(bar);
                covers.push_back({&view, visible, order});
            }
            for (const auto& child : view.subviews()) {
                // The title is the screen's title, not one of its texts.
                if (child.get() == &bar->titleLabel() || child.get() == bar->titleView()) continue;
                visit(*child, childClip);
            }
            return;
        }
        // Any other shown view whose background alpha is above 0.5 hides elements found before it
        // under its frame.
        if (onScreen && view.backgroundColor() && view.backgroundColor()->alpha > 0.5) {
            covers.push_back({&view, visible, order});
        }
        // Text fields, controls, cells, pickers and views with an enabled tap recognizer each
        // become one element and their subviews are not walked. Their inner labels appear only
        // through textsInside.
        if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
            // A password shows as its length in bullets, as on the screen.
            std::string shown = field->text();
            if (field->isSecureTextEntry()) shown = std::string(shown.size(), '*');
            if (onScreen) add(view, shown.empty() ? field->placeholder() : shown, visible, true);
            return;
        }
        // A control is named by its button title, then its image name, then its inner texts. It is
        // tappable only when enabled and accepting user interaction.
        if (auto* control = dynamic_cast<ui::Control*>(&view)) {
            if (onScreen) {
                std::string text;
                if (auto* button = dynamic_cast<ui::Button*>(control)) text = button->currentTitle();
                if (std::string(platform::trimmed(text)).empty()) text = imageNameOf(view);
                if (text.empty()) text = textsInside(view);
                add(view, text, visible, control->isEnabled() && control->isUserInteractionEnabled());
            }
            return;
        }
        // A picker wheel is tapped on its rows: its titles are found by text and the finger goes on them.
        if (dynamic_cast<ui::TableViewCell*>(&view) || dynamic_cast<ui::FormPickerView*>(&view) ||
            (view.isUserInteractionEnabled() && hasTapRecognizer(view))) {
            if (onScreen) {
                std::string text = textsInside(view);
                if (text.empty()) text = view.accessibilityIdentifier();
                if (text.empty()) text = imageNameOf(view);
                add(view, text, visible, true);
            }
            return;
        }
        // Labels and text views add plain text, and unlike the cases above their subviews are
        // still walked.
        if (onScreen) {
            if (auto* label = dynamic_cast<ui::Label*>(&view)) add(view, label->text(), visible, false);
            if (auto* textView = dynamic_cast<ui::TextView*>(&view)) add(view, textView->text(), visible, false);
        }
        for (const auto& child : view.subviews()) visit(*child, childClip);
    }

    // An element is hidden when a cover visited after it, which is neither the element nor one of
    // its ancestors, contains the centre of its visible frame. For example, an element visited
    // fifth under an opaque panel visited ninth is dropped. The screen's own background, visited
    // earlier, never hides anything.
    bool isCovered(std::size_t index) const {
        const auto& element = found[index];
        const auto centre = element.frame.center();
        for (const auto& cover : covers) {
            if (cover.order <= foundOrder[index]) continue;
            if (element.view && (element.view == cover.view || element.view->isDescendantOf(cover.view))) continue;
            if (cover.frame.containsPoint(centre)) return true;
        }
        return false;
    }
};

std::string trimmedText(const std::string& text) { return std::string(platform::trimmed(text)); }

}  // namespace

void TerminalScreen::refresh() {
    window_.layoutIfNeeded();
    elements_.clear();
    title_.reset();
    backButton_ = nullptr;

    int number = 0;
    // An alert replaces the whole screen. Its title and message are unnumbered, each button gets
    // the next number and keeps its index for AlertCenter, and the screen has no title or back
    // button.
    if (auto alert = ui::AlertCenter::shared().visibleAlert()) {
        // An alert is over everything: only it can be answered.
        elements_.push_back({"Alert: " + alert->title(), nullptr, {}, 0, -1});
        if (!alert->message().empty()) elements_.push_back({alert->message(), nullptr, {}, 0, -1});
        for (long index = 0; index < alert->numberOfButtons(); ++index) {
            elements_.push_back({alert->buttonTitleAtIndex(index), nullptr, {}, ++number, index});
        }
        return;
    }

    Reader reader{window_, {}, {}, {}, {}, 0};
    reader.visit(window_, window_.bounds());

    // The navigation bar the viewer sees is the last one drawn that nothing covers.
    for (auto bar = reader.bars.rbegin(); bar != reader.bars.rend(); ++bar) {
        const auto* navigation = *bar;
        if (auto* titleView = navigation->titleView()) {
            auto name = imageNameOf(*titleView);
            title_ = "[" + (name.empty() ? titleView->accessibilityIdentifier() : name) + "]";
        } else {
            title_ = const_cast<ui::NavigationBar*>(navigation)->titleLabel().text();
        }
        if (auto* backButton = navigation->backButton(); backButton && isShown(*backButton)) backButton_ = backButton;
        break;
    }

    std::vector<std::size_t> shown;
    for (std::size_t index = 0; index < reader.found.size(); ++index) {
        if (!reader.isCovered(index)) shown.push_back(index);
    }
    // Reading order: rows from the top, left to right within a row.
    std::stable_sort(shown.begin(), shown.end(), [&reader](std::size_t a, std::size_t b) {
        const auto& left = reader.found[a].frame;
        const auto& right = reader.found[b].frame;
        if (std::fabs(left.midY() - right.midY()) >= 6) return left.midY() < right.midY();
        return left.minX() < right.minX();
    });
    for (auto index : shown) {
        auto element = reader.found[index];
        if (element.number != 0) {
            // Numbered only when a finger can reach it there.
            auto local = element.view->convertPointFrom(element.frame.center(), &window_);
            // Candidates get 1, 2, ... in reading order. One whose centre another view would
            // intercept keeps 0 and is listed as plain text.
            element.number = ui::TouchInput::tapObstacle(*element.view, local) ? 0 : ++number;
        }
        elements_.push_back(element);
    }
}

std::string TerminalScreen::render() const {
    std::ostringstream out;
    out << "== " << (title_ && !title_->empty() ? *title_ : std::string("(no title)")) << " ==\n";
    std::string line;
    double lineY = -1e9;
    bool first = true;
    for (const auto& element : elements_) {
        // An element joins the line when its midY is within 6 of the previous element's, not the
        // first one's, so 100, 104 and 108 print on one line. An element without a view, as in an
        // alert, always starts a new line.
        const bool sameRow = !first && element.view && std::fabs(element.frame.midY() - lineY) < 6;
        if (!first && !sameRow) {
            out << line << "\n";
            line.clear();
        }
        std::string shown = element.number > 0 ? "[" + std::to_string(element.number) + "] " + element.text : element.text;
        line += line.empty() ? shown : "    " + shown;
        lineY = element.frame.midY();
        first = false;
    }
    if (!line.empty()) out << line << "\n";
    return out.str();
}

// Alert buttons go to AlertCenter by index. Other elements get one tap at the centre of their
// visible frame, converted to the view's own coordinates. A TouchInputFailure becomes the returned
// message, and nullopt means the tap was delivered.
std::optional<std::string> TerminalScreen::tapElement(const ScreenElement& element) {
    if (element.alertButton >= 0) {
        ui::AlertCenter::shared().tapButtonAtIndex(element.alertButton);
        return std::nullopt;
    }
    if (!element.view) return "\"" + element.text + "\" cannot be tapped";
    try {
        auto local = element.view->convertPointFrom(element.frame.center(), &window_);
        ui::TouchInput::tap(*element.view, local);
    } catch (const ui::TouchInputFailure& failure) {
        return std::string("cannot tap \"") + element.text + "\": " + failure.what();
    }
    return std::nullopt;
}

// Uses the numbers from the last refresh, so a number that screen did not show yields a message.
std::optional<std::string> TerminalScreen::tapNumber(int number) {
    for (const auto& element : elements_) {
        if (element.number == number) return tapElement(element);
    }
    return "there is no element " + std::to_string(number) + " on this screen";
}

namespace {
// The first shown label inside `view` whose text contains `lowercasedText`.
const ui::Label* labelShowing(const ui::View& view, const std::string& lowercasedText) {
    // Pre-order and case-insensitive. A hidden subtree is skipped, and the first label whose text
    // contains the words is returned.
    if (!isShown(view)) return nullptr;
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
        if (platform::unicode::lowercased(label->text()).find(lowercasedText) != std::string::npos) return label;
    }
    for (const auto& child : view.subviews()) {
        if (auto* found = labelShowing(*child, lowercasedText)) return found;
    }
    return nullptr;
}
}  // namespace

std::optional<std::string> TerminalScreen::tapText(const std::string& text) {
    const std::string wanted = trimmedText(text);
    const ScreenElement* best = nullptr;
    int bestRank = 0;
    for (const auto& element : elements_) {
        const bool tappable = element.number > 0;
        int rank = 0;
        // An exact match ranks 6, a case-insensitive equal 4 and a substring 2, plus 1 when
        // tappable. Only a strictly higher rank replaces the best, so the earliest in reading
        // order wins ties. An untappable "Movies" (6) beats a tappable cell "Movies · 12 titles"
        // (3) and is then handled by the fallback below.
        if (element.text == wanted) rank = 6;
        else if (platform::unicode::lowercased(element.text) == platform::unicode::lowercased(wanted)) rank = 4;
        else if (!wanted.empty() && platform::unicode::lowercased(element.text).find(platform::unicode::lowercased(wanted)) != std::string::npos) rank = 2;
        if (rank == 0) continue;
        if (tappable) rank += 1;
        if (rank > bestRank) {
            best = &element;
            bestRank = rank;
        }
    }
    if (!best) return "nothing on this screen shows \"" + wanted + "\"";
    if (best->number > 0) {
        // Part of a tappable's texts: the finger goes on those words, as a cell may answer by place.
        if (best->text != wanted && best->view) {
            if (auto* label = labelShowing(*best->view, platform::unicode::lowercased(wanted))) {
                ScreenElement onWords = *best;
                onWords.frame = label->convertRectTo(label->bounds(), &window_).intersection(best->frame);
                if (!onWords.frame.isNull() && !onWords.frame.isEmpty()) return tapElement(onWords);
            }
        }
        return tapElement(*best);
    }
    // A text that is not tappable itself: whatever can be tapped under it.
    for (const auto& element : elements_) {
        if (element.number > 0 && element.view && element.frame.containsPoint(best->frame.center())) return tapElement(element);
    }
    return "\"" + best->text + "\" cannot be tapped";
}

std::optional<std::string> TerminalScreen::back() {
    // An open popover covers the bars: back is a tap outside it, which closes it.
    for (const auto& view : window_.subviews()) {
        // A backdrop is looked for only among the window's direct subviews, by class name, and
        // takes precedence over the back button. The tap lands at the backdrop's bottom-left
        // corner.
        if (view->className() != "PopoverBackdropView" || !isShown(*view)) continue;
        try {
            ui::TouchInput::tap(*view, ui::Point{1, view->bounds().height() - 1});
        } catch (const ui::TouchInputFailure& failure) {
            return std::string("cannot close the popover: ") + failure.what();
        }
        return std::nullopt;
    }
    // backButton_ comes from the last refresh. It is null after an alert screen or when no shown
    // bar had a shown back button.
    if (!backButton_) return std::string("there is no back button on this screen");
    try {
        ui::TouchInput::tap(*backButton_);
    } catch (const ui::TouchInputFailure& failure) {
        return std::string("cannot go back: ") + failure.what();
    }
    return std::nullopt;
}

std::optional<std::string> TerminalScreen::scroll(bool down) {
    // The scrolling view under the most of the screen that a finger reaches.
    ui::ScrollView* target = nullptr;
    double targetArea = 0;
    auto visit = [&](const auto& self, ui::View& view, const ui::Rect& clip) -> void {
        if (!isShown(view)) return;
        const ui::Rect frame = view.convertRectTo(view.bounds(), &window_);
        const ui::Rect visible = frame.intersection(clip);
        if (auto* scrollView = dynamic_cast<ui::ScrollView*>(&view); scrollView && !visible.isNull() && !visible.isEmpty()) {
            auto local = view.convertPointFrom(visible.center(), &window_);
            const double area = visible.size.width * visible.size.height;
            // A scroll view whose visible centre another view intercepts is skipped. Area ties go
            // to the view visited later, so an inner scroll view of the same visible size wins.
            if (!ui::TouchInput::tapObstacle(view, local) && area >= targetArea) {
                target = scrollView;
                targetArea = area;
            }
        }
        const ui::Rect childClip = view.clipsToBounds() ? visible : clip;
        for (const auto& child : view.subviews()) self(self, *child, childClip);
    };
    visit(visit, window_, window_.bounds());
    if (!target) return std::string("nothing scrolls on this screen");
    auto* superview = target->superview();
    if (!superview) return std::string("nothing scrolls on this screen");
    const ui::Rect frame = target->frame();
    // The drag uses the superview's coordinates, the ones frame() is in. It spans 70% of the
    // frame's height, centred on its middle: with height 600 and midY 400, scrolling down starts
    // at y 610 and moves by -420.
    const double distance = frame.size.height * 0.7;
    ui::Point from{frame.midX(), down ? frame.midY() + distance / 2 : frame.midY() - distance / 2};
    ui::TouchInput::drag(*superview, from, ui::Point{0, down ? -distance : distance});
    return std::nullopt;
}

std::optional<std::string> TerminalScreen::type(const std::string& text) {
    // Only a TextField first responder takes text. A TextView being edited gets the error message.
    auto* field = dynamic_cast<ui::TextField*>(window_.firstResponder());
    if (!field) return std::string("no text field is being edited: tap one first");
    field->insertText(text);
    return std::nullopt;
}

}  // namespace nqv::app
