#include "App/AppMain.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>

#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/DataLayer/QXCatalog.hpp"
#include "Classes/DataModels/CollectionDataModel.hpp"
#include "Classes/DataModels/LandingDataModel.hpp"
#include "Classes/DataModels/LandingSectionDataModel.hpp"
#include "Classes/DataModels/NavigationMenuDataModel.hpp"
#include "Classes/Session/QXSession.hpp"
#include "Classes/DataModels/SeriesDataModel.hpp"
#include "Classes/Session/UserDataModel.hpp"
#include "Classes/DataModels/VideoAssetDataModel.hpp"
#include "Classes/DataModels/WEVNavigationMenuItem.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/ClientDescription.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::app {

namespace {

// How long the entry waits for the service before it gives up.
constexpr double kLoadTimeoutSeconds = 30.0;

std::string text(const std::optional<std::string>& value) { return value.value_or("(none)"); }

// The title a screen would show for a content model.
std::string titleOf(const ItemDataModel& model) {
    if (auto asset = dynamic_cast<const VideoAssetDataModel*>(&model)) return text(asset->name());
    if (auto series = dynamic_cast<const SeriesDataModel*>(&model)) return text(series->name());
    if (auto collection = dynamic_cast<const CollectionDataModel*>(&model)) return text(collection->name());
    return "(untitled)";
}

void printMenuItems(std::ostream& out, const WEVNavigationMenuItem::MenuItems& items, const std::string& indent) {
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto& item = items[index];
        if (!item) continue;
        const bool last = index + 1 == items.size();
        out << indent << (last ? "`-- " : "|-- ") << text(item->title()) << "  [" << text(item->dataType()) << "]";
        if (item->isDefault()) out << " (default)";
        out << "\n";
        if (item->menuItems()) printMenuItems(out, *item->menuItems(), indent + (last ? "    " : "|   "));
    }
}

void printLanding(std::ostream& out, const WEVNavigationMenuItem& entry, const LandingDataModel& landing) {
    out << "Landing page: " << text(entry.title()) << "\n";
    if (!landing.sections() || landing.sections()->empty()) {
        out << "`-- (no sections)\n";
        return;
    }
    const auto& sections = *landing.sections();
    for (std::size_t index = 0; index < sections.size(); ++index) {
        const auto& section = sections[index];
        if (!section) continue;
        const bool lastSection = index + 1 == sections.size();
        out << (lastSection ? "`-- " : "|-- ") << "Section: " << text(section->name()) << "\n";
        if (!section->assets()) continue;
        const auto& assets = *section->assets();
        for (std::size_t slot = 0; slot < assets.size(); ++slot) {
            const auto& asset = assets[slot];
            if (!asset) continue;
            const auto& item = asset->item();
            out << (lastSection ? "    " : "|   ") << (slot + 1 == assets.size() ? "`-- " : "|-- ") << titleOf(*asset)
                << "  [" << (item ? text(item->dataType()) : "(none)") << " " << (item ? text(item->identifier()) : "")
                << "]\n";
        }
    }
}

void configureClient() {
    platform::net::ClientDescription description;
    description.executableName = "nqvqx";
    description.bundleIdentifier = platform::Bundle::main().bundleIdentifier();
    description.shortVersion = platform::Bundle::main().shortVersion();
    description.bundleVersion = PlatformUtilities::appVersion().value_or(description.shortVersion);
    description.deviceModel = PlatformUtilities::deviceModel();
    platform::net::setCurrentClientDescription(std::move(description));
}

}  // namespace

bool isListening(int port) {
    const int socketHandle = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socketHandle < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socketHandle);
    return connected;
}

int runApplication(std::ostream& out, std::ostream& err) {
    // One device identity for the whole run, from the settings, before anything asks for it.
    platform::Device::current().setIdentity(platform::DeviceIdentity::fromSettings());
    // With no environment chosen yet, this first form of the application talks to the
    // development environment, which the local stand-in serves.
    auto& defaults = platform::UserDefaults::standard();
    if (!defaults.stringForKey(kSettingsKeyEnvironment)) defaults.setString(kSettingsKeyEnvironment, kServerEnvironment_Dev);
    std::unique_ptr<standin::StandInServer> standIn;
    if (AppConfiguration::environment() == kServerEnvironment_Dev) {
        if (auto named = AppConfiguration::namedStandInPort()) {
            // An external stand-in is used only when the viewer named it, and nothing is started
            // in its place: whoever listens on a port is not known to be ours.
            if (!isListening(*named)) {
                err << "nqvqx: nothing answers at 127.0.0.1:" << *named
                    << ", the stand-in named by NQVQX_STANDIN_PORT or the \"" << kSettingsKeyStandInPort
                    << "\" setting\n";
                return 1;
            }
            out << "Using the stand-in service at 127.0.0.1:" << *named << "\n";
        } else {
            // Our own stand-in on a free port: another local user cannot have taken it first.
            standIn = std::make_unique<standin::StandInServer>();
            if (!standIn->start()) {
                err << "nqvqx: cannot start the local stand-in service\n";
                return 1;
            }
            AppConfiguration::setStandInPort(static_cast<std::uint16_t>(standIn->port()));
            out << "Started the local stand-in service on 127.0.0.1:" << standIn->port() << "\n";
        }
    }
    configureClient();
    auto context = ApplicationContext::make();
    auto root = AppConfiguration::rootNavigationItem();

    bool finished = false;
    std::string failure;
    auto fail = [&](const platform::ErrorPtr& error) {
        failure = error ? error->domain + " " + std::to_string(error->code) + ": " + error->localizedDescription()
                        : std::string("unknown error");
        finished = true;
    };
    auto main = platform::DispatchQueue::main();
    std::vector<NQVPromiseCancelablePtr> handles;

    // The provider list and automatic sign-in on one side, the root menu and its landing page on
    // the other, side by side as the screens load them while the sign-in goes on. The menu is
    // printed for the viewer as the sign-in leaves them.
    std::optional<std::string> signInReport;
    UserDataModelPtr user;
    NavigationMenuDataModelPtr menu;
    NavigationMenuDataModelPtr signedInMenu;
    bool signedInMenuLoaded = false;
    std::shared_ptr<WEVNavigationMenuItem> landingEntry;
    std::shared_ptr<const LandingDataModel> landing;
    bool landingLoaded = false;

    auto printAll = [&](const NavigationMenuDataModelPtr& shownMenu) {
        out << *signInReport;
        out << (user ? "Root menu (signed in)\n" : "Root menu (signed out)\n");
        if (shownMenu && shownMenu->menuItems()) printMenuItems(out, *shownMenu->menuItems(), "");
        auto entry = shownMenu ? shownMenu->defaultItem() : nullptr;
        if (!entry) {
            failure = "the root menu has no default entry";
        } else if (entry->dataType() != std::optional<std::string>("landingResponse")) {
            out << "Default entry " << text(entry->title()) << " is not a landing page\n";
        } else {
            out << "\n";
            if (landing) printLanding(out, *entry, *landing);
        }
        finished = true;
    };
    std::function<void()> finishIfReady;
    auto loadLanding = [&](const std::shared_ptr<WEVNavigationMenuItem>& entry) {
        landingEntry = entry;
        if (!entry || entry->dataType() != std::optional<std::string>("landingResponse")) {
            landingLoaded = true;
            finishIfReady();
            return;
        }
        handles.push_back(context->loadLandingDataModel(entry).done(
            [&](const std::shared_ptr<const LandingDataModel>& loaded) {
                landing = loaded;
                landingLoaded = true;
                finishIfReady();
            },
            fail, main));
    };
    finishIfReady = [&] {
        if (!signInReport || !landingLoaded || finished) return;
        if (!user) {
            printAll(menu);
            return;
        }
        if (signedInMenuLoaded) {
            printAll(signedInMenu);
            return;
        }
        // The signed-in menu is filtered from the same document; its default entry is normally
        // the one whose landing page is loaded already.
        handles.push_back(context->catalog()->loadSubMenu(root, user).done(
            [&](const NavigationMenuDataModelPtr& loaded) {
                signedInMenu = loaded;
                signedInMenuLoaded = true;
                auto entry = loaded ? loaded->defaultItem() : nullptr;
                const bool sameEntry = entry && landingEntry && entry->url() && landingEntry->url() &&
                                       entry->url()->absoluteString() == landingEntry->url()->absoluteString();
                if (entry && !sameEntry) {
                    landingLoaded = false;
                    landing = nullptr;
                    loadLanding(entry);
                    return;
                }
                printAll(signedInMenu);
            },
            fail, main));
    };

    handles.push_back(context->catalog()->loadSubMenu(root, nullptr).done(
        [&](const NavigationMenuDataModelPtr& loaded) {
            menu = loaded;
            loadLanding(loaded ? loaded->defaultItem() : nullptr);
        },
        fail, main));

    // A stored device-registration token signs the viewer in by itself; a refused sign-in leaves
    // them signed out, which is no reason not to browse.
    handles.push_back(context->attemptAutoLogin().done(
        [&](const QXSessionPtr& session) {
            user = session ? session->currentUser() : nullptr;
            signInReport = user ? "Signed in as " + text(user->username()) + "\n" : std::string();
            finishIfReady();
        },
        [&](const platform::ErrorPtr& error) {
            signInReport = "Automatic sign-in failed" +
                           (error ? ": " + error->domain + " " + std::to_string(error->code) : std::string()) + "\n";
            finishIfReady();
        },
        main));

    platform::RunLoop::main().runUntil([&] { return finished; }, kLoadTimeoutSeconds);
    // What was printed is shown before the context and the stand-in are taken down.
    out.flush();
    // The callbacks refer to this frame: withdraw whatever has not run.
    for (const auto& handle : handles) {
        if (handle) handle->cancel();
    }
    if (!finished) {
        err << "nqvqx: the service did not answer within " << kLoadTimeoutSeconds << " seconds\n";
        return 1;
    }
    if (!failure.empty()) {
        err << "nqvqx: loading failed: " << failure << "\n";
        return 1;
    }
    if (QXSessionUtils::hasUnsavedDeviceRegistrationToken()) {
        // The service replaced the stored registration and the new one exists only in this run.
        err << "nqvqx: the device registration could not be saved in " << platform::dataDirectory().string()
            << "; the next start will need a new sign-in\n";
        return 1;
    }
    return 0;
}

}  // namespace nqv::app
