#pragma once
// The fonts the process knows: face names mapped to font files. The platform's own faces (the
// system font, its bold and the DejaVu families Debian ships) are there from the start; the
// application's faces come from the "Fonts" resource (a JSON object of face name -> font file,
// relative paths read from the resource directory), loaded on first use. A face name that is
// not registered gives no face. Any thread.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/UIKit/FontFace.hpp"

namespace platform::ui {

inline constexpr const char* kSystemFontName = ".SystemFont";
inline constexpr const char* kBoldSystemFontName = ".SystemFont-Bold";
inline constexpr const char* kSystemFontDirectory = "/usr/share/fonts/truetype/dejavu";

class FontRegistry {
public:
    static FontRegistry& shared();

    // Registers (or re-registers) a face name on a font file; false, with nothing changed, when the
    // file cannot be read as a font.
    bool registerFace(const std::string& name, const std::filesystem::path& file);
    // Registers every entry of a face-name -> file object; returns the names that failed.
    std::vector<std::string> registerFaces(const nlohmann::json& table, const std::filesystem::path& baseDirectory);
    void unregisterFace(const std::string& name);

    // The face registered under the name, or none.
    std::shared_ptr<const FontFace> face(const std::string& name);
    bool hasFace(const std::string& name);
    std::vector<std::string> faceNames();

private:
    FontRegistry();
    void loadApplicationFontsLocked();
    bool registerFaceLocked(const std::string& name, const std::filesystem::path& file);
    std::vector<std::string> registerFacesLocked(const nlohmann::json& table, const std::filesystem::path& baseDirectory);

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const FontFace>> faces_;
    std::map<std::filesystem::path, std::shared_ptr<const FontFace>> filesLoaded_;
    bool applicationFontsLoaded_ = false;
};

}  // namespace platform::ui
