// Times the launch of a windowed program as the screen shows it: from the moment the process is started to
// its first large window being mapped, to the first frame of it drawn (no more black than the window
// holds once settled) and to the frame from which it stays as it settled. It reads back rows of the window
// from the X server every millisecond or two, so it sees what a user would: a black window counts as one.
//
//   launchtime [--rows N] [--settle MS] [--timeout MS] [--dump PREFIX] -- PROGRAM [ARGUMENT ...]
//
// Prints one line: "mapped=MS black=SHARE drawn=MS settled=MS" (a moment not seen reads "-"). The window
// counts as settled once it has not changed for --settle milliseconds (1500); the program is then ended.
// --dump writes each different frame as PREFIX-NN.ppm (the sampled rows, one under the other).
#include "LaunchFrames.h"
#include "WindowWatcher.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options
{
    int rows = 48;
    double settleMilliseconds = 1500;
    double timeoutMilliseconds = 20000;
    std::string dumpPrefix;
    std::vector<char*> command;
};

bool parse(int argc, char** argv, Options& options)
{
    int index = 1;
    for (; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        if (argument == "--") {
            ++index;
            break;
        }
        if (index + 1 >= argc)
            return false;
        const char* value = argv[++index];
        if (argument == "--rows")
            options.rows = std::atoi(value);
        else if (argument == "--settle")
            options.settleMilliseconds = std::atof(value);
        else if (argument == "--timeout")
            options.timeoutMilliseconds = std::atof(value);
        else if (argument == "--dump")
            options.dumpPrefix = value;
        else
            return false;
    }
    for (; index < argc; ++index)
        options.command.push_back(argv[index]);
    options.command.push_back(nullptr);
    return options.command.size() > 1 && options.rows > 0;
}

void dump(const std::string& prefix, const std::vector<launchtime::Frame>& frames)
{
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const launchtime::Frame& frame = frames[index];
        const std::string path = prefix + "-" + std::to_string(100 + index).substr(1) + ".ppm";
        std::ofstream file(path, std::ios::binary);
        const std::size_t height = frame.width > 0 ? frame.pixels.size() / std::size_t(frame.width) : 0;
        file << "P6\n" << frame.width << ' ' << height << "\n255\n";
        for (const std::uint32_t pixel : frame.pixels) {
            const char rgb[] = {char((pixel >> 16) & 0xff), char((pixel >> 8) & 0xff), char(pixel & 0xff)};
            file.write(rgb, sizeof rgb);
        }
    }
}

std::string moment(const std::optional<double>& milliseconds)
{
    return milliseconds ? std::to_string(std::lround(*milliseconds)) : std::string("-");
}

void end(pid_t child)
{
    kill(child, SIGTERM);
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs("usage: launchtime [--rows N] [--settle MS] [--timeout MS] [--dump PREFIX] -- PROGRAM "
                   "[ARGUMENT ...]\n",
                   stderr);
        return 2;
    }
    launchtime::WindowWatcher watcher;
    if (!watcher.isConnected()) {
        std::fputs("launchtime: no X display\n", stderr);
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        // What the program prints goes with the tool's own messages, not into its one line.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options.command.front(), options.command.data());
        std::perror("launchtime");
        std::_Exit(127);
    }
    const auto elapsed = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };

    std::optional<xcb_window_t> window;
    double mapped = 0;
    std::vector<launchtime::Frame> frames;
    double lastChange = 0;
    bool exited = false;
    while (elapsed() < options.timeoutMilliseconds) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            exited = true;
            break;
        }
        if (!window) {
            window = watcher.mappedWindow(child, 200, 150);
            if (window)
                mapped = elapsed();
        }
        if (window) {
            launchtime::Frame frame = watcher.sample(*window, options.rows);
            frame.milliseconds = elapsed();
            if (!frame.pixels.empty() && (frames.empty() || frames.back().pixels != frame.pixels ||
                                          frames.back().width != frame.width)) {
                lastChange = frame.milliseconds;
                frames.push_back(std::move(frame));
            } else if (!frames.empty() && elapsed() - lastChange >= options.settleMilliseconds) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!exited)
        end(child);
    if (!options.dumpPrefix.empty())
        dump(options.dumpPrefix, frames);
    if (!window) {
        std::fputs("launchtime: no window was mapped\n", stderr);
        return 1;
    }
    const launchtime::LaunchMoments moments = launchtime::launchMoments(mapped, frames);
    std::printf("mapped=%ld black=%.2f drawn=%s settled=%s\n", std::lround(moments.mapped),
                moments.firstBlackShare, moment(moments.drawn).c_str(), moment(moments.settled).c_str());
    return 0;
}
