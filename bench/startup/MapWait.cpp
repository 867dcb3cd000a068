// Starts a program and prints how long it took from exec to the map of its
// first top-level window, and its resident memory a while after that:
//   velmora_mapwait [--rss-after SECONDS] -- PROGRAM [ARGS...]
//   map_ms=41.250 cpu_ms=30.112 rss_kb=38120
// The map is taken from the server's own MapNotify on the root window, so no
// polling interval sits in the figure. The window is told apart from others
// by its _NET_WM_PID, which both Qt and our Xlib floor set before mapping.
// cpu_ms is the processor time its threads had used by then: unlike the wall
// time it leaves out the waits for a processor on a loaded machine.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

extern char** environ;

namespace {

constexpr double kMapTimeoutSeconds = 20.0;

double now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A window may be gone before we ask about it; that is no reason to exit.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

long windowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return pid;
}

// Resident set from /proc, in kB; -1 when the process is gone.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Nanoseconds on a processor, summed over the process's live threads.
double cpuMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return -1.0;
    unsigned long long total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long onCpu = 0;
        if (schedstat >> onCpu) total += onCpu;
    }
    closedir(dir);
    return double(total) * 1e-6;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    double rssAfter = 1.5;
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--rss-after") == 0 && first + 1 < argc) {
            rssAfter = std::strtod(argv[++first], nullptr);
        } else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fputs("usage: velmora_mapwait [--rss-after SECONDS] -- PROGRAM [ARGS...]\n", stderr);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("velmora_mapwait: cannot open the display\n", stderr);
        return 2;
    }
    XSetErrorHandler(ignoreXError);
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The selection must be in force on the server before the child can map anything.
    XSync(display, False);

    // The program's own output would mix with our one line.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double started = now();
    const int spawned = posix_spawn(&pid, argv[first], &actions, nullptr, argv + first, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "velmora_mapwait: cannot start %s: %s\n", argv[first],
                     std::strerror(spawned));
        return 2;
    }

    double mapped = -1.0;
    double cpu = -1.0;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (mapped < 0.0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                windowPid(display, event.xmap.window, pidAtom) == pid) {
                mapped = now();
                cpu = cpuMs(pid);
                break;
            }
        }
        if (mapped >= 0.0) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "velmora_mapwait: %s ended before mapping a window\n",
                         argv[first]);
            return 1;
        }
        if (now() - started > kMapTimeoutSeconds) {
            std::fprintf(stderr, "velmora_mapwait: no window of %s was mapped\n", argv[first]);
            stop(pid);
            return 1;
        }
        if (poll(&connection, 1, 100) < 0 && errno != EINTR) break;
    }

    const auto wholeSeconds = static_cast<time_t>(rssAfter);
    timespec pause{wholeSeconds, static_cast<long>((rssAfter - double(wholeSeconds)) * 1e9)};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    const long rss = residentKb(pid);
    stop(pid);
    XCloseDisplay(display);
    std::printf("map_ms=%.3f cpu_ms=%.3f rss_kb=%ld\n", (mapped - started) * 1e3, cpu, rss);
    return rss < 0 ? 1 : 0;
}
