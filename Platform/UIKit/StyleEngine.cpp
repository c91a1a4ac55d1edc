/*
 * Keeps at most one stylesheet per origin in an ordered map and answers a view's class list by
 * merging what each stylesheet declares, in ascending origin order, so later origins override
 * earlier ones. start reads the application resource once; declarationsFor and
 * loadStylesheetFromFile call it first, and setStylesheet only marks the engine started, so the
 * resource is read at most once until resetForTesting. Restyling walks view trees depth first and
 * applies the merged declarations to each view that has classes.
 */
#include "Platform/UIKit/StyleEngine.hpp"

#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/FileAccess.hpp"
#include "Platform/Foundation/SystemLog.hpp"
#include "Platform/UIKit/View.hpp"
#include "Platform/UIKit/Window.hpp"

namespace platform::ui {

StyleEngine& StyleEngine::shared() {
    static StyleEngine engine;
    return engine;
}

void StyleEngine::start() {
    // After the first call, even a failed one, every later call returns here.
    if (started_) return;
    started_ = true;
    auto contents = Bundle::main().contentsOfResource("Stylesheet", "css");
    // A missing resource still leaves the engine started, so the warning is logged once and no
    // application sheet exists.
    if (!contents) {
        logMessage(LogLevel::Warning, "The application stylesheet resource is missing; views keep their defaults");
        return;
    }
    std::vector<std::string> warnings;
    sheets_[StylesheetOrigin::Application] = Stylesheet::parse(*contents, &warnings);
    for (const auto& warning : warnings) logFormat(LogLevel::Debug, "Stylesheet: {}", warning);
}

void StyleEngine::setStylesheet(Stylesheet stylesheet, StylesheetOrigin origin) {
    // Marks the engine started without reading the resource, so a later start() or first use does
    // not load the application stylesheet.
    started_ = true;
    sheets_[origin] = std::move(stylesheet);
}

ErrorPtr StyleEngine::loadStylesheetFromFile(const std::filesystem::path& file, StylesheetOrigin origin) {
    auto contents = contentsOfFile(file);
    if (!contents) {
        return makeError(kStyleEngineErrorDomain, 1,
                         {{kLocalizedDescriptionKey, "The stylesheet file could not be read."}});
    }
    // start() runs before the assignment, so for the Application origin the resource cannot
    // overwrite the file's stylesheet afterward.
    start();
    std::vector<std::string> warnings;
    sheets_[origin] = Stylesheet::parse(*contents, &warnings);
    for (const auto& warning : warnings) logFormat(LogLevel::Debug, "Stylesheet: {}", warning);
    return nullptr;
}

StyleDeclarations StyleEngine::declarationsFor(const std::string& styleClasses) {
    start();
    auto classes = splitStyleClasses(styleClasses);
    StyleDeclarations result;
    // The map iterates Application, then User, then View. If Application says color red and User
    // says blue, the result is blue.
    for (const auto& [origin, sheet] : sheets_) result.mergeFrom(sheet.declarationsFor(classes));
    return result;
}

void StyleEngine::styleView(View& view) {
    // A view with an empty class string is left with the style it already has.
    if (view.styleClass().empty()) return;
    view.applyStyle(declarationsFor(view.styleClass()));
}

void StyleEngine::restyleTree(View& root) {
    styleView(root);
    // `auto` makes a copy of the subview list, so a view that changes its subviews while being
    // styled does not disturb this loop.
    auto children = root.subviews();
    for (auto& child : children) restyleTree(*child);
}

void StyleEngine::restyleAllViews() {
    for (Window* window : Window::allWindows()) {
        // Windows whose style mode is None are skipped with their whole tree.
        if (window->styleMode() == StyleMode::Normal) restyleTree(*window);
    }
}

void StyleEngine::resetForTesting() {
    // Clearing the started flag lets the next use read the resource again.
    sheets_.clear();
    started_ = false;
}

}  // namespace platform::ui
