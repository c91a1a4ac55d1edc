// Start-up of the `nqvqx` process on a fresh machine (an empty home directory each run): from
// spawning it to its exit after it has shown the landing page and read "quit". The floor is the
// same program asked for --help, which loads the same libraries and exits without starting the
// application; "landing_ms" is the difference, the time from main to the landing page (with the
// teardown, which is short).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from spawn to exit; negative when the run failed.
double runOnce(const std::vector<std::string>& arguments, const std::filesystem::path& home) {
    int input[2];
    if (::pipe(input) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        if (text.starts_with("HOME=") || text.starts_with("XDG_") || text.starts_with("NQVQX_")) continue;
        environment.emplace_back(text);
    }
    environment.push_back("HOME=" + home.string());
    std::vector<char*> argv, envp;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    auto begin = Clock::now();
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    if (spawned == 0) {
        const char quit[] = "quit\n";
        (void)!::write(input[1], quit, sizeof quit - 1);
    }
    ::close(input[1]);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_StartUpToLandingPage(benchmark::State& state) {
    const std::string program = NQV_NQVQX_PATH;
    auto scratch = std::filesystem::temp_directory_path() / ("nqv-startup-" + std::to_string(::getpid()));
    double floorSeconds = 0, runSeconds = 0;
    int iteration = 0;
    for (auto _ : state) {
        // A fresh home each time: no stored settings, caches or registration.
        auto home = scratch / std::to_string(iteration++);
        std::filesystem::create_directories(home);
        double floor = runOnce({program, "--help"}, home);
        double run = runOnce({program}, home);
        std::filesystem::remove_all(home);
        if (floor < 0 || run < 0) {
            state.SkipWithError("nqvqx did not run to the end");
            break;
        }
        floorSeconds += floor;
        runSeconds += run;
        state.SetIterationTime(run);
    }
    std::filesystem::remove_all(scratch);
    double iterations = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["run_ms"] = runSeconds / iterations * 1e3;
    state.counters["landing_ms"] = (runSeconds - floorSeconds) / iterations * 1e3;
}
BENCHMARK(BM_StartUpToLandingPage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
