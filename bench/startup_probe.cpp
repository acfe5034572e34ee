// Start-up of a windowed program, watched from the X server: runs the program on $DISPLAY (which
// must have no window manager, so that its window is a child of the root) and prints the
// milliseconds from exec to the first drawing into its window, and its peak resident memory in
// KiB a while after that. For bench/startup.sh; a measurement, not a test.
// Usage: startup_probe PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Long enough for a program to finish starting once it has drawn: the peak is read then.
constexpr int settle_ms = 500;
// A program that shows nothing by then has failed.
constexpr int give_up_ms = 20000;

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long peak_resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
}

// Waits for the next X event until deadline_ms; false when none came.
bool next_event(Display* display, XEvent& event, double deadline_ms) {
    while (XPending(display) == 0) {
        const double left_ms = deadline_ms - now_ms();
        if (left_ms <= 0) return false;
        pollfd x{ConnectionNumber(display), POLLIN, 0};
        poll(&x, 1, static_cast<int>(left_ms) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* const display = XOpenDisplay(nullptr);
    int damage_event = 0;
    int damage_error = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        std::fprintf(stderr, "startup_probe: no X display with the DAMAGE extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start_ms = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    // The program's window appears as a new child of the root; each drawing into it is damage.
    double first_frame_ms = -1;
    const double deadline_ms = start_ms + give_up_ms;
    XEvent event;
    while (first_frame_ms < 0 && next_event(display, event, deadline_ms)) {
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damage_event + XDamageNotify) {
            first_frame_ms = now_ms() - start_ms;
        }
    }
    long peak_kib = -1;
    if (first_frame_ms >= 0) {
        usleep(settle_ms * 1000);
        peak_kib = peak_resident_kib(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    if (first_frame_ms < 0 || peak_kib < 0) {
        std::fprintf(stderr, "startup_probe: %s drew nothing in %d ms\n", argv[1], give_up_ms);
        return 1;
    }
    std::printf("%.2f %ld\n", first_frame_ms, peak_kib);
    return 0;
}
