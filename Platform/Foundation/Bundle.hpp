#pragma once
// The application bundle: its resources and identity. Resources are the files under
// `Resources/`, found next to the executable or, in a build tree, in the source's resource
// directory. Any thread (read-only after first use).

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Bundle {
public:
    static Bundle& main();

    // The file of a resource by name and extension ("AppConfiguration_US", "plist"), or by its
    // full name when `extension` is empty; absent when there is no such file. Names with a path
    // separator or ".." are refused (absent).
    std::optional<std::filesystem::path> pathForResource(const std::string& name,
                                                         const std::string& extension = {}) const;
    std::optional<std::string> contentsOfResource(const std::string& name, const std::string& extension = {}) const;

    const std::filesystem::path& resourceDirectory() const { return resourceDirectory_; }
    // Tests point the bundle at a folder of their own.
    void setResourceDirectoryForTesting(std::filesystem::path directory) { resourceDirectory_ = std::move(directory); }

    std::string bundleIdentifier() const { return "com.nqv.qx"; }
    std::string shortVersion() const { return "1.0.0"; }
    std::string buildVersion() const { return "1"; }

private:
    Bundle();
    std::filesystem::path resourceDirectory_;
};

}  // namespace platform
