/*
 * Runs the headless viewer from a command line. parseOptions turns the arguments into Options, and
 * runApplication then fixes the device identity and environment, starts or checks the local
 * service for Dev, and describes the HTTP client. It launches the application under TerminalClock
 * and lets a TerminalSession run the commands. The application, delegate and image loader are let
 * go inside the clock's block, while the StandInServer and cast receiver, declared before it, last
 * until runApplication returns.
 */
#include "App/AppMain.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <istream>
#include <optional>
#include <ostream>

#include "App/AppDelegate.hpp"
#include "App/RemoteImages.hpp"
#include "App/TerminalSession.hpp"
#include "Classes/Configuration/AppConfiguration.hpp"
#include "Classes/Configuration/PlatformUtilities.hpp"
#include "Classes/Context/ApplicationContext.hpp"
#include "Classes/Session/QXSessionUtils.hpp"
#include "Classes/ViewControllers/RootViewController.hpp"
#include "Platform/Dispatch/RunLoop.hpp"
#include "Platform/Foundation/Bundle.hpp"
#include "Platform/Foundation/Device.hpp"
#include "Platform/Foundation/FileLocations.hpp"
#include "Platform/Foundation/Text.hpp"
#include "Platform/Foundation/UserDefaults.hpp"
#include "Platform/Net/ClientDescription.hpp"
#include "Platform/UIKit/Application.hpp"
#include "Platform/UIKit/ImageLoader.hpp"
#include "Platform/UIKit/StyleEngine.hpp"
#include "Classes/Chromecast/ChromecastDeviceConnection.hpp"
#include "Platform/Cast/DeviceScanner.hpp"
#include "Tools/StandIn/CastReceiverStandIn.hpp"
#include "Tools/StandIn/PlaybackServices.hpp"
#include "Tools/StandIn/StandInServer.hpp"

namespace nqv::app {

namespace {

// The parsed command line. An unset device means the identity comes from the settings, and an
// unset snapshot means no PNG is written.
struct Options {
    std::optional<platform::UserInterfaceIdiom> device;
    std::optional<std::string> snapshot;
    bool help = false;
};

// The options, or the reason they cannot be used.
std::optional<std::string> parseOptions(const std::vector<std::string>& arguments, Options& options) {
    // Arguments are scanned left to right and the first problem stops the scan. A later option
    // overrides an earlier one, so "--device phone --device tablet" ends with Pad.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const auto& argument = arguments[index];
        // Takes the following argument as this option's value by advancing index, so the loop
        // skips it. At the end of the list it yields nullopt, so a trailing "--device" matches
        // neither "phone" nor "tablet" and gives the usage error.
        auto value = [&]() -> std::optional<std::string> {
            if (index + 1 >= arguments.size()) return std::nullopt;
            return arguments[++index];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--device") {
            auto device = value();
            if (device == "phone") options.device = platform::UserInterfaceIdiom::Phone;
            else if (device == "tablet") options.device = platform::UserInterfaceIdiom::Pad;
            else return std::string("--device takes \"phone\" or \"tablet\"");
        } else if (argument == "--snapshot") {
            // A missing value and an empty one are both refused. Any other next argument is taken
            // as the file name, even one starting with "--".
            options.snapshot = value();
            if (!options.snapshot || options.snapshot->empty()) return std::string("--snapshot takes a file name");
        } else {
            // No positional arguments exist: anything unmatched ends parsing with this message.
            return "unknown option \"" + argument + "\"";
        }
    }
    return std::nullopt;
}

// Sets the current client description from the main bundle's identity and short version and from
// the device model. The bundle version falls back to the short version when PlatformUtilities has
// no app version.
void configureClient() {
    platform::net::ClientDescription description;
    description.executableName = "nqvqx";
    description.bundleIdentifier = platform::Bundle::main().bundleIdentifier();
    description.shortVersion = platform::Bundle::main().shortVersion();
    description.bundleVersion = PlatformUtilities::appVersion().value_or(description.shortVersion);
    description.deviceModel = PlatformUtilities::deviceModel();
    platform::net::setCurrentClientDescription(std::move(description));
}

// Puts the run loop on the terminal's clock for the run and back afterwards.
class TerminalClock {
public:
    // Saves the main run loop's mode before switching to Virtual, so the destructor restores
    // whatever was in force rather than a fixed mode.
    TerminalClock() : previous_(platform::RunLoop::main().clockMode()) {
        platform::RunLoop::main().setClockMode(platform::ClockMode::Virtual);
    }
    ~TerminalClock() { platform::RunLoop::main().setClockMode(previous_); }
    // Not copyable, because each copy would restore the mode again when destroyed.
    TerminalClock(const TerminalClock&) = delete;
    TerminalClock& operator=(const TerminalClock&) = delete;

private:
    platform::ClockMode previous_;
};

}  // namespace

std::string usage() {
    return R"(Usage: nqvqx [--device phone|tablet] [--snapshot PATH] [--help]

Starts the NQV QX viewer on a headless screen and shows that screen in the terminal: the
navigation title, then the texts in reading order; everything you can tap has a number, [1], [2], ...
It reads commands, one a line, from standard input and shows the screen again after each:

  tap N            tap the element numbered N
  tap "TEXT"       tap what shows TEXT (a section's title opens that section through the menu)
  back             the back button of the navigation bar (a tap outside an open popover)
  scroll up|down   scroll what fills the screen by most of its height
  type TEXT        type into the text field being edited (tap it first)
  shot PATH        write a PNG of the screen
  volume up|down   press a hardware volume button
  wait SECONDS     let the application run for that long (up to 600)
  quit             stop (so does the end of the input)

Options:
  --device phone|tablet   the device class (default: phone, or the "deviceClass" setting,
                          NQVQX_DEVICE_CLASS)
  --snapshot PATH         write a PNG of the screen when the run ends
  --help                  this text

The environment in force (the "environment" setting; "Dev" when none is set) decides the service.
Dev talks to a stand-in service: one started in-process on a free loopback port, or the one named by
NQVQX_STANDIN_PORT or the "standInPort" setting. Without a terminal on standard input nqvqx runs the
commands to the end of the input and exits 0, or 1 with a message as soon as one fails.

Example:  echo 'tap "Movies"' | nqvqx --snapshot movies.png
)";
}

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

int runApplication(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err,
                   bool interactive) {
    Options options;
    // An option error prints the reason and the usage to err and returns 1 before anything is
    // configured. --help takes effect only when every argument parsed.
    if (auto problem = parseOptions(arguments, options)) {
        err << "nqvqx: " << *problem << "\n" << usage();
        return 1;
    }
    if (options.help) {
        out << usage();
        return 0;
    }
    // One device identity for the whole run, before anything asks for it.
    platform::Device::current().setIdentity(options.device ? platform::DeviceIdentity::forIdiom(*options.device)
                                                           : platform::DeviceIdentity::fromSettings());
    // With no environment chosen yet, the application talks to the development environment,
    // which the local stand-in serves.
    auto& defaults = platform::UserDefaults::standard();
    // Only an unset environment is changed. A value stored earlier is kept and decides the Dev
    // check below.
    if (!defaults.stringForKey(kSettingsKeyEnvironment)) defaults.setString(kSettingsKeyEnvironment, kServerEnvironment_Dev);
    std::unique_ptr<standin::StandInServer> standIn;
    std::unique_ptr<standin::CastReceiverStandIn> castReceiver;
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
            standin::StandInServer::Options served;
            // The in-process server is also asked to serve artwork.
            served.servesArtwork = true;
            standIn = std::make_unique<standin::StandInServer>(served);
            if (!standIn->start()) {
                err << "nqvqx: cannot start the local stand-in service\n";
                return 1;
            }
            // Records in AppConfiguration the port the server bound in start(), which is only
            // known after a successful start.
            AppConfiguration::setStandInPort(static_cast<std::uint16_t>(standIn->port()));
            // Beside it, a cast receiver on loopback; with no mDNS here it is the one configured device.
            standin::CastReceiverStandIn::Options cast;
            cast.applicationIDs = {kNQVChromecastID, kNQVChromecastIDQA, kNQVChromecastIDDev};
            // The receiver plays the same programmes as the stand-in's playlists, for as long.
            auto playback = std::make_shared<standin::PlaybackServices>(standin::StandInServer::defaultDataDirectory());
            // The callback shares ownership of PlaybackServices, so it lives as long as the
            // receiver keeps the callback.
            cast.programmeRuntime = [playback](const std::string& programme) { return playback->runtimeOf(programme); };
            castReceiver = std::make_unique<standin::CastReceiverStandIn>(cast);
            // A receiver that fails to start is not an error: the run goes on with no configured
            // cast device.
            if (castReceiver->start()) platform::cast::setConfiguredDevices({castReceiver->device()});
            out << "Started the local stand-in service on 127.0.0.1:" << standIn->port() << "\n";
        }
    }
    // Runs once the environment and port are settled and before the application launches.
    configureClient();

    int status = 0;
    {
        // The clock stays Virtual for the whole block, teardown included, and goes back to its
        // earlier mode at the closing brace, before the registration check.
        TerminalClock clock;
        // The stylesheet engine runs before the application object is asked for anything.
        platform::ui::StyleEngine::shared().start();
        // Catalogue images come over the network for this run.
        platform::ui::ImageLoader::setShared(std::make_shared<platform::ui::URLImageLoader>(makeRemoteImageFetcher()));
        auto& application = platform::ui::Application::shared();
        auto delegate = std::make_shared<AppDelegate>();
        application.setDelegate(delegate);
        // The launch options are an empty object, so AppDelegate finds no "url" key and passes
        // nullopt to the campaign extraction.
        application.launch(nlohmann::json::object());

        // Built only after launch, because it needs the window and root view controller that
        // didFinishLaunching creates.
        TerminalSession session(*delegate->window(), delegate->rootViewController());
        // Either a settle that times out or a root with no current section ends the run with 1,
        // skipping the command loop and the snapshot.
        const bool settled = TerminalSession::settle();
        if (!settled || !delegate->rootViewController()->sectionManager()->currentSectionViewController().value()) {
            err << "nqvqx: the navigation menu did not load"
                << (settled ? "" : " within " + std::to_string(int(TerminalSession::kSettleTimeoutSeconds)) + " seconds")
                << "\n";
            status = 1;
        } else {
            out << session.show()
                << "(commands: tap N, tap \"TEXT\", back, scroll up|down, type TEXT, shot PATH, volume up|down, wait SECONDS, quit;"
                   " nqvqx --help explains)\n"
                << std::flush;
            std::string line;
            while (true) {
                if (interactive) out << "> " << std::flush;
                if (!std::getline(in, line)) break;
                const auto command = std::string(platform::trimmed(line));
                // Blank lines and lines starting with '#' are skipped without showing the screen,
                // so a command file can carry comments.
                if (command.empty() || command.front() == '#') continue;
                // Without a terminal the command is echoed after the prompt, so the output reads
                // like a transcript.
                if (!interactive) out << "> " << command << "\n";
                auto result = session.run(command);
                if (result.kind == CommandResult::Kind::Quit) break;
                // A failed command ends a non-interactive run at once with status 1 and no
                // snapshot. Interactively it is only reported, and the screen is shown again.
                if (result.kind == CommandResult::Kind::Failed) {
                    err << "nqvqx: " << result.message << "\n";
                    if (!interactive) {
                        status = 1;
                        break;
                    }
                }
                out << session.show() << std::flush;
            }
            // The snapshot is written only after every command succeeded, and a write error turns
            // the status to 1.
            if (status == 0 && options.snapshot) {
                if (auto problem = session.writeSnapshot(*options.snapshot)) {
                    err << "nqvqx: " << *problem << "\n";
                    status = 1;
                } else {
                    out << "Wrote " << *options.snapshot << "\n";
                }
            }
        }
        out.flush();
        // The run is over: the application lets its delegate, windows and screens go while the
        // stand-in still answers, and nothing queued for them runs afterwards.
        application.resetForTesting();
        delegate.reset();
        // Draining here lets queued work run or drop while the image loader and the in-process
        // server still exist. The loader is removed only afterwards.
        platform::RunLoop::main().runUntilIdle();
        platform::ui::ImageLoader::setShared(nullptr);
    }
    // Checked only for an otherwise successful run, after the clock's block has ended.
    if (status == 0 && QXSessionUtils::hasUnsavedDeviceRegistrationToken()) {
        // The service replaced the stored registration and the new one exists only in this run.
        err << "nqvqx: the device registration could not be saved in " << platform::dataDirectory().string()
            << "; the next start will need a new sign-in\n";
        return 1;
    }
    return status;
}

}  // namespace nqv::app
