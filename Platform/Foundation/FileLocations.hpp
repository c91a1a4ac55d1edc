#pragma once
// Where the application keeps its files: a folder of its own, "nqvqx", inside the base the
// environment names. NQVQX_HOME, when set, is the base of both (tests point it at a temporary
// folder); otherwise the XDG directories with their usual fallbacks. The base itself may be shared
// (a 1777 folder) or read-only: it is created when missing but its mode is never changed. The
// application's own folder is private (see ensurePrivateDirectory). Any thread.

#include <filesystem>

namespace platform {

// $NQVQX_HOME/nqvqx, or $XDG_CONFIG_HOME/nqvqx (fallback ~/.config/nqvqx): user defaults.
std::filesystem::path configurationDirectory();
// $NQVQX_HOME/nqvqx, or $XDG_DATA_HOME/nqvqx (fallback ~/.local/share/nqvqx): secure store, cookies.
std::filesystem::path dataDirectory();
// $NQVQX_HOME/nqvqx/Caches, or $XDG_CACHE_HOME/nqvqx (fallback ~/.cache/nqvqx): what can be fetched again.
std::filesystem::path cachesDirectory();

// Makes `directory` a folder that only this user can use: created with mode 0700 when missing
// (missing parents are made with the usual modes, existing ones are left as they are). An
// existing one must be a real folder, not a link, owned by this user; group or other access on
// it is removed and logged. False (and logged) when it is refused or cannot be made.
bool ensurePrivateDirectory(const std::filesystem::path& directory);

// True when `directory` is a real folder (not a link) of this user; changes nothing. Writers
// check the folder they write into, so that a refused state folder is never written through.
bool isOwnDirectory(const std::filesystem::path& directory);

}  // namespace platform
