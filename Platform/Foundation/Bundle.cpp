/*
 * Finds the resource folder once and resolves resource names to regular files inside it, refusing
 * names that could reach outside that folder.
 */
#include "Platform/Foundation/Bundle.hpp"

#include <system_error>

#include "Platform/Foundation/FileAccess.hpp"

namespace platform {

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

// Prefers a Resources folder beside the running executable, found through the /proc/self/exe link.
// If that link or folder is missing, it falls back to a directory fixed at build time, else to
// Resources relative to the working directory.
Bundle::Bundle() {
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        auto beside = executable.parent_path() / "Resources";
        if (std::filesystem::is_directory(beside, error)) {
            resourceDirectory_ = beside;
            return;
        }
    }
#ifdef NQV_RESOURCE_DIR
    resourceDirectory_ = NQV_RESOURCE_DIR;
#else
    resourceDirectory_ = "Resources";
#endif
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& extension) const {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos || extension.find('/') != std::string::npos) {
        return std::nullopt;
    }
    auto path = resourceDirectory_ / (extension.empty() ? name : name + "." + extension);
    std::error_code error;
    // Folders, missing files and status errors all give absent.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::string> Bundle::contentsOfResource(const std::string& name, const std::string& extension) const {
    auto path = pathForResource(name, extension);
    if (!path) return std::nullopt;
    return contentsOfFile(*path);
}

}  // namespace platform
