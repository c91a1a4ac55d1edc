#pragma once
// The stylesheet engine: resolves the style classes of views against the stylesheets loaded,
// in origin order (application, then user, then view), and applies the result to the view at
// once. The application stylesheet is the "Stylesheet.css" resource, read on start (or on first
// use). Another stylesheet is read only from a file that the caller names (the developer
// setting at start-up); an unreadable file leaves the stylesheet in place and reports an error.
// Restyling all views walks the windows whose style mode is normal. Main thread only.

#include <filesystem>
#include <map>
#include <string>

#include "Platform/Foundation/Error.hpp"
#include "Platform/UIKit/Stylesheet.hpp"

namespace platform::ui {

class View;

enum class StylesheetOrigin { Application = 0, User = 1, View = 2 };
// A window's style mode: whether restyling reaches it.
enum class StyleMode { None = 0, Normal = 1 };

inline constexpr const char* kStyleEngineErrorDomain = "com.nqv.platform.stylesheet";

class StyleEngine {
public:
    static StyleEngine& shared();

    // Reads the application stylesheet resource; later calls do nothing.
    void start();
    bool isStarted() const { return started_; }

    void setStylesheet(Stylesheet stylesheet, StylesheetOrigin origin);
    // Replaces the stylesheet of `origin` with the file's; an error (and no change) when the
    // file cannot be read.
    ErrorPtr loadStylesheetFromFile(const std::filesystem::path& file, StylesheetOrigin origin);

    // What the stylesheets say for a class list ("a b").
    StyleDeclarations declarationsFor(const std::string& styleClasses);
    // Applies the stylesheets to one view by its classes (nothing for a view without classes).
    void styleView(View& view);
    // Restyles every view with style classes in the windows whose style mode is normal.
    void restyleAllViews();
    // Restyles a view and its subtree.
    void restyleTree(View& root);

    // Back to no stylesheets and not started.
    void resetForTesting();

private:
    StyleEngine() = default;
    std::map<StylesheetOrigin, Stylesheet> sheets_;
    bool started_ = false;
};

}  // namespace platform::ui
