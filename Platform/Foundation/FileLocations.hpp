#pragma once
// Where the application keeps its files. NQVQX_HOME, when set, replaces both directories (tests
// point it at a temporary folder); otherwise the XDG directories with their usual fallbacks.
// Any thread; the directories are created on first use with mode 0700.

#include <filesystem>

namespace platform {

// $XDG_CONFIG_HOME/nqvqx (fallback ~/.config/nqvqx): user defaults.
std::filesystem::path configurationDirectory();
// $XDG_DATA_HOME/nqvqx (fallback ~/.local/share/nqvqx): secure store, cookies.
std::filesystem::path dataDirectory();

}  // namespace platform
