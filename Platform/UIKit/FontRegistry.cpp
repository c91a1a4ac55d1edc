/*
 * Keeps one process-wide table from face names to loaded faces. Platform faces are added when the
 * table is built, and application faces the first time a face is looked up, listed or
 * unregistered. Each file path is loaded once and shared by every name mapped to it. Public
 * methods take the mutex and call the Locked helpers, which expect it held; std::mutex is not
 * recursive, so helpers must not call public methods.
 */
#include "Platform/UIKit/FontRegistry.hpp"

#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/SystemLog.hpp"

namespace platform::ui {

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() {
    const std::filesystem::path directory = kSystemFontDirectory;
    // The system names and the plain DejaVuSans names point at the same files, so through the file
    // cache they share one FontFace object. Font::forCharacter compares faces, so this sharing
    // lets it see that the fallback is the same face.
    const std::pair<const char*, const char*> platformFaces[] = {
        {kSystemFontName, "DejaVuSans.ttf"},
        {kBoldSystemFontName, "DejaVuSans-Bold.ttf"},
        {"DejaVuSans", "DejaVuSans.ttf"},
        {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf"},
        {"DejaVuSans-ExtraLight", "DejaVuSans-ExtraLight.ttf"},  // fonts-dejavu-extra
        {"DejaVuSansMono", "DejaVuSansMono.ttf"},
        {"DejaVuSansMono-Bold", "DejaVuSansMono-Bold.ttf"},
        {"DejaVuSerif", "DejaVuSerif.ttf"},
        {"DejaVuSerif-Bold", "DejaVuSerif-Bold.ttf"},
    };
    for (const auto& [name, file] : platformFaces) {
        // A missing file only logs a warning. The name stays unregistered, and lookups of it give
        // no face.
        if (!registerFace(name, directory / file)) {
            logFormat(LogLevel::Warning, "Font file for {} is missing: {}", name, (directory / file).string());
        }
    }
}

bool FontRegistry::registerFace(const std::string& name, const std::filesystem::path& file) {
    std::lock_guard guard(mutex_);
    return registerFaceLocked(name, file);
}

bool FontRegistry::registerFaceLocked(const std::string& name, const std::filesystem::path& file) {
    // A face already loaded from the same path is reused, so aliasing or re-registering never
    // opens a file twice. A cached face stays loaded even after all its names are removed.
    auto loaded = filesLoaded_.find(file);
    std::shared_ptr<const FontFace> face;
    if (loaded != filesLoaded_.end()) {
        face = loaded->second;
    } else {
        face = FontFace::load(file);
        if (!face) return false;
        filesLoaded_.emplace(file, face);
    }
    // Overwrites any earlier face under the name. A failed load returns before this line, leaving
    // the old mapping unchanged.
    faces_[name] = face;
    return true;
}

std::vector<std::string> FontRegistry::registerFaces(const nlohmann::json& table, const std::filesystem::path& baseDirectory) {
    std::lock_guard guard(mutex_);
    return registerFacesLocked(table, baseDirectory);
}

std::vector<std::string> FontRegistry::registerFacesLocked(const nlohmann::json& table,
                                                           const std::filesystem::path& baseDirectory) {
    std::vector<std::string> failed;
    if (!table.is_object()) return failed;
    for (const auto& [name, value] : table.items()) {
        if (!value.is_string()) {
            failed.push_back(name);
            continue;
        }
        std::filesystem::path file = value.get<std::string>();
        // Relative paths are resolved against the base directory, which for the application table
        // is the bundle's resource directory.
        if (file.is_relative()) file = baseDirectory / file;
        if (!registerFaceLocked(name, file)) failed.push_back(name);
    }
    return failed;
}

void FontRegistry::unregisterFace(const std::string& name) {
    std::lock_guard guard(mutex_);
    // The application table is loaded first; otherwise a later first lookup would register the
    // name again from it.
    loadApplicationFontsLocked();
    faces_.erase(name);
}

void FontRegistry::loadApplicationFontsLocked() {
    if (applicationFontsLoaded_) return;
    // The flag is set before loading, so a missing or broken resource is tried only once.
    applicationFontsLoaded_ = true;
    auto& bundle = Bundle::main();
    auto contents = bundle.contentsOfResource("Fonts", "json");
    if (!contents) return;
    // Parsing without exceptions yields a discarded value on bad JSON. That value is not an
    // object, so it is reported below.
    auto table = nlohmann::json::parse(*contents, nullptr, false);
    if (!table.is_object()) {
        logMessage(LogLevel::Warning, "The Fonts resource is not a JSON object; no application fonts registered");
        return;
    }
    auto failed = registerFacesLocked(table, bundle.resourceDirectory());
    for (const auto& name : failed) logFormat(LogLevel::Warning, "Font {} could not be registered", name);
}

std::shared_ptr<const FontFace> FontRegistry::face(const std::string& name) {
    std::lock_guard guard(mutex_);
    loadApplicationFontsLocked();
    auto found = faces_.find(name);
    return found == faces_.end() ? nullptr : found->second;
}

bool FontRegistry::hasFace(const std::string& name) { return face(name) != nullptr; }

std::vector<std::string> FontRegistry::faceNames() {
    std::lock_guard guard(mutex_);
    loadApplicationFontsLocked();
    std::vector<std::string> names;
    for (const auto& [name, face] : faces_) names.push_back(name);
    return names;
}

}  // namespace platform::ui
