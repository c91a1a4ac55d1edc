/*
 * Builds the client description once, on first request, from the running executable's link, the
 * main bundle and uname, and keeps it (or the application's replacement) behind one mutex. The
 * rest derives language tags from the locale environment variables and formats the Accept-Language
 * and User-Agent values.
 */
#include "Platform/Net/ClientDescription.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include <fmt/format.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "Platform/Foundation/Bundle.hpp"

namespace platform::net {
namespace {

std::mutex descriptionMutex;
// Empty until the first currentClientDescription or setCurrentClientDescription; after that every
// read returns this value, so a replacement made before the first read means systemDescription
// never runs.
std::optional<ClientDescription> replacedDescription;

ClientDescription systemDescription() {
    ClientDescription description;
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // An unreadable /proc/self/exe leaves the name empty; userAgentHeaderValue then falls back to
    // the bundle identifier.
    if (!error) description.executableName = executable.filename().string();
    const auto& bundle = Bundle::main();
    description.bundleIdentifier = bundle.bundleIdentifier();
    description.shortVersion = bundle.shortVersion();
    description.bundleVersion = bundle.buildVersion();
    utsname names{};
    if (uname(&names) == 0) {
        description.deviceModel = names.machine;
        description.systemVersion = names.release;
    }
    return description;
}

// "pt_BR.UTF-8@euro" -> "pt-BR"; empty for the C and POSIX locales.
std::string languageTag(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    // A value such as "C.UTF-8" is first cut to "C" and so also gives an empty tag.
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    for (auto& c : locale) {
        if (c == '_') c = '-';
    }
    return locale;
}

bool isASCII(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

std::string transliteratedToASCII(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(
        "Any-Latin; Latin-ASCII; [:^ASCII:] Remove", UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transliterator) return text;
    auto unicode = icu::UnicodeString::fromUTF8(text);
    transliterator->transliterate(unicode);
    std::string result;
    unicode.toUTF8String(result);
    return result;
}

}  // namespace

ClientDescription currentClientDescription() {
    std::lock_guard lock(descriptionMutex);
    if (!replacedDescription) replacedDescription = systemDescription();
    return *replacedDescription;
}

void setCurrentClientDescription(ClientDescription description) {
    std::lock_guard lock(descriptionMutex);
    replacedDescription = std::move(description);
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    auto variable = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value ? value : "";
    };
    std::string primary = variable("LC_ALL");
    if (primary.empty()) primary = variable("LC_MESSAGES");
    if (primary.empty()) primary = variable("LANG");
    // LANGUAGE lists several languages; like gettext, it is ignored under the C locale.
    bool primaryIsC = !primary.empty() && languageTag(primary).empty();
    std::string list = primaryIsC ? std::string() : variable("LANGUAGE");
    for (std::size_t start = 0; !list.empty();) {
        auto end = list.find(':', start);
        auto tag = languageTag(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!tag.empty()) languages.push_back(tag);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The primary locale counts only when LANGUAGE yields no usable tag.
    if (languages.empty()) {
        if (auto tag = languageTag(primary); !tag.empty()) languages.push_back(tag);
    }
    if (languages.empty()) languages.push_back("en");
    return languages;
}

std::string acceptLanguageHeaderValue(const std::vector<std::string>& languages) {
    std::string header;
    for (std::size_t index = 0; index < languages.size(); ++index) {
        int tenths = 10 - static_cast<int>(index);
        if (!header.empty()) header += ", ";
        // {:0.1g} prints 1.0 as "1" and 0.9 as "0.9"; the sixth language (index 5, weight 0.5) is
        // the last one written, and an empty list gives an empty header.
        header += fmt::format("{};q={:0.1g}", languages[index], tenths / 10.0);
        if (tenths <= 5) break;
    }
    return header;
}

std::string userAgentHeaderValue(const ClientDescription& description) {
    const std::string& name = description.executableName.empty() ? description.bundleIdentifier : description.executableName;
    const std::string& version = description.shortVersion.empty() ? description.bundleVersion : description.shortVersion;
    auto userAgent = fmt::format("{}/{} ({}; iOS {}; Scale/{:0.2f})", name, version, description.deviceModel,
                                 description.systemVersion, description.screenScale);
    // The scale shows two decimals, e.g. "Scale/2.00"; only a value with a byte of 0x80 or above
    // goes through the transliterator.
    return isASCII(userAgent) ? userAgent : transliteratedToASCII(userAgent);
}

}  // namespace platform::net
