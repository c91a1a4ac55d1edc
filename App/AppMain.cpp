#include "App/AppMain.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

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
#include "Classes/NQVNetworking/NQVNetworking.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Configuration/QXUrlRegistry.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/ClientDescription.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::app {

namespace fs = std::filesystem;

namespace {

// How long the entry waits for the service before it gives up.
constexpr double kLoadTimeoutSeconds = 30.0;

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty() || from == to) return text;
    for (auto position = text.find(from); position != std::string::npos; position = text.find(from, position + to.size())) {
        text.replace(position, from.size(), to);
    }
    return text;
}

fs::path makeTemporaryDirectory() {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        auto candidate = fs::temp_directory_path() / ("nqvqx-standin-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) return candidate;
    }
    return {};
}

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
    NQVNetworking::setResourceVariableFiller(
        [](const std::string& text) { return QXUrlRegistry::replaceVariablesInString(text); });
    platform::net::ClientDescription description;
    description.executableName = "nqvqx";
    description.bundleIdentifier = platform::Bundle::main().bundleIdentifier();
    description.shortVersion = platform::Bundle::main().shortVersion();
    description.bundleVersion = PlatformUtilities::appVersion().value_or(description.shortVersion);
    description.deviceModel = PlatformUtilities::deviceModel();
    platform::net::setCurrentClientDescription(std::move(description));
}

}  // namespace

bool copyStandInDocuments(const fs::path& source, const fs::path& destination, const std::string& baseURL,
                          std::string& error) {
    std::error_code code;
    if (!fs::is_directory(source, code)) {
        error = "no stand-in documents at " + source.string();
        return false;
    }
    for (auto it = fs::recursive_directory_iterator(source, code); !code && it != fs::recursive_directory_iterator();
         it.increment(code)) {
        const auto relative = fs::relative(it->path(), source, code);
        if (code) break;
        const auto target = destination / relative;
        if (it->is_directory(code)) {
            fs::create_directories(target, code);
            continue;
        }
        if (!it->is_regular_file(code)) continue;
        std::ifstream input(it->path(), std::ios::binary);
        std::stringstream contents;
        contents << input.rdbuf();
        fs::create_directories(target.parent_path(), code);
        std::ofstream output(target, std::ios::binary | std::ios::trunc);
        output << replaceAll(contents.str(), kStandInDocumentBaseURL, baseURL);
        if (!output) {
            error = "cannot write " + target.string();
            return false;
        }
    }
    if (code) {
        error = "cannot copy the stand-in documents: " + code.message();
        return false;
    }
    return true;
}

std::unique_ptr<LocalStandIn> LocalStandIn::start(int port, const fs::path& dataDirectory, std::string& error) {
    std::unique_ptr<LocalStandIn> standIn(new LocalStandIn());
    standin::StandInServer::Options options;
    options.port = port;
    options.dataDirectory = dataDirectory;
    const bool needsCopy = port != standin::StandInServer::kDefaultPort;
    if (needsCopy) {
        // The server reads its documents per request, so they can be put in place once its port is known.
        standIn->temporaryDirectory_ = makeTemporaryDirectory();
        if (standIn->temporaryDirectory_.empty()) {
            error = "cannot make a temporary directory for the stand-in's documents";
            return nullptr;
        }
        options.dataDirectory = standIn->temporaryDirectory_;
    }
    standIn->server_ = std::make_unique<standin::StandInServer>(options);
    if (!standIn->server_->start()) {
        error = "cannot start the stand-in on 127.0.0.1:" + std::to_string(port);
        return nullptr;
    }
    if (needsCopy && !copyStandInDocuments(dataDirectory, standIn->temporaryDirectory_, standIn->server_->baseURL(), error)) {
        return nullptr;
    }
    return standIn;
}

LocalStandIn::~LocalStandIn() {
    if (server_) server_->stop();
    if (!temporaryDirectory_.empty()) {
        std::error_code ignored;
        fs::remove_all(temporaryDirectory_, ignored);
    }
}

int LocalStandIn::port() const { return server_->port(); }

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
    std::unique_ptr<LocalStandIn> standIn;
    if (AppConfiguration::environment() == kServerEnvironment_Dev) {
        const int port = AppConfiguration::standInPort();
        if (!isListening(port)) {
            std::string error;
            standIn = LocalStandIn::start(port, standin::StandInServer::defaultDataDirectory(), error);
            if (!standIn) {
                err << "nqvqx: " << error << "\n";
                return 1;
            }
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

    // The root menu for the viewer as start-up left them, then the landing page of its default entry.
    auto loadMenu = [&](const QXSessionPtr& session) {
        auto user = session ? session->currentUser() : nullptr;
        handles.push_back(context->catalog()->loadSubMenu(root, user).done(
            [&, signedIn = user != nullptr](const NavigationMenuDataModelPtr& menu) {
                out << (signedIn ? "Root menu (signed in)\n" : "Root menu (signed out)\n");
                if (menu && menu->menuItems()) printMenuItems(out, *menu->menuItems(), "");
                auto entry = menu ? menu->defaultItem() : nullptr;
                if (!entry) {
                    failure = "the root menu has no default entry";
                    finished = true;
                    return;
                }
                if (entry->dataType() != std::optional<std::string>("landingResponse")) {
                    out << "Default entry " << text(entry->title()) << " is not a landing page\n";
                    finished = true;
                    return;
                }
                handles.push_back(context->loadLandingDataModel(entry).done(
                    [&, entry](const std::shared_ptr<const LandingDataModel>& landing) {
                        out << "\n";
                        if (landing) printLanding(out, *entry, *landing);
                        finished = true;
                    },
                    fail, main));
            },
            fail, main));
    };

    // A stored device-registration token signs the viewer in by itself; a refused sign-in leaves
    // them signed out, which is no reason not to browse.
    handles.push_back(context->attemptAutoLogin().done(
        [&](const QXSessionPtr& session) {
            if (session && session->currentUser()) {
                out << "Signed in as " << text(session->currentUser()->username()) << "\n";
            }
            loadMenu(session);
        },
        [&](const platform::ErrorPtr& error) {
            out << "Automatic sign-in failed"
                << (error ? ": " + error->domain + " " + std::to_string(error->code) : std::string()) << "\n";
            loadMenu(nullptr);
        },
        main));

    platform::RunLoop::main().runUntil([&] { return finished; }, kLoadTimeoutSeconds);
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
    return 0;
}

}  // namespace nqv::app
