// Start-up of the program to the first paint of its password window, against a
// bare Qt window, both timed as whole processes on an X server (Xvfb): from the
// fork to the first drawing into a mapped window of the child, seen through the
// X DAMAGE extension. Each program runs several times, alternating; the figures
// are the medians and the fastest runs. Peak RSS is read when the child has gone idle, that is when
// the program has also built the windows it builds after the gate.
//
//   Xvfb :16 -screen 0 1280x1024x24 &
//   DISPLAY=:16 build-bench/bench/bench_startup [runs [another build of Tornevo]]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Run {
    double ms = 0;
    long peakKb = 0;
};

long statusKb(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    return 0;
}

long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Fields after the command: state is field 3, utime 14 and stime 15.
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < all.size()) {
        const auto space = all.find(' ', at);
        fields.push_back(all.substr(at, space - at));
        if (space == std::string::npos)
            break;
        at = space + 1;
    }
    return fields.size() > 12 ? std::atol(fields[11].c_str()) + std::atol(fields[12].c_str()) : -1;
}

std::optional<Run> runOnce(xcb_connection_t *x, xcb_window_t root, uint8_t damageEvent, const fs::path &program)
{
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        fs::current_path(program.parent_path());
        freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }

    std::set<xcb_window_t> mapped;
    std::optional<Run> result;
    const auto deadline = start + std::chrono::seconds(20);
    while (!result && Clock::now() < deadline) {
        xcb_generic_event_t *event = xcb_poll_for_event(x);
        if (!event) {
            usleep(100);
            continue;
        }
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            // Watched from its creation, so no drawing can come before the watch.
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
            xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(x);
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t *>(event)->window);
        } else if (type == damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (mapped.count(damage->drawable))
                result = Run { std::chrono::duration<double, std::milli>(Clock::now() - start).count(), 0 };
            else
                xcb_damage_subtract(x, damage->damage, XCB_NONE, XCB_NONE);
            xcb_flush(x);
        }
        free(event);
    }

    if (result) {
        // Idle: no CPU time used over 300 ms.
        long before = cpuTicks(pid);
        for (int i = 0; i < 100; ++i) {
            usleep(300 * 1000);
            const long now = cpuTicks(pid);
            if (now == before)
                break;
            before = now;
        }
        result->peakKb = statusKb(pid, "VmHWM:");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Drop what the closing windows still report.
    usleep(50 * 1000);
    while (xcb_generic_event_t *event = xcb_poll_for_event(x))
        free(event);
    (void)root;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "No X server: start Xvfb and set DISPLAY.\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "The X server has no DAMAGE extension.\n");
        return 1;
    }
    xcb_discard_reply(x, xcb_damage_query_version(x, 1, 1).sequence);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // The program runs from a program folder of its own, with the first password store.
    const fs::path folder = fs::temp_directory_path() / ("bench_startup_" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path tornevo = argc > 2 ? fs::path(argv[2]) : fs::path(TORNEVO_EXE);
    fs::copy_file(tornevo, folder / "Tornevo", fs::copy_options::overwrite_existing);
    fs::copy_file(TORNEVO_STORE, folder / "unins000.dll", fs::copy_options::overwrite_existing);
    const fs::path programs[2] = { BARE_WINDOW_EXE, folder / "Tornevo" };
    const char *names[2] = { "bare Qt window", "Tornevo" };

    std::vector<double> times[2];
    long peak[2] = { 0, 0 };
    runOnce(x, root, damage->first_event, programs[0]);  // warm the file cache
    runOnce(x, root, damage->first_event, programs[1]);
    for (int i = 0; i < runs; ++i)
        for (int p = 0; p < 2; ++p) {
            const auto run = runOnce(x, root, damage->first_event, programs[p]);
            if (!run) {
                std::fprintf(stderr, "%s did not paint a window within 20 s.\n", names[p]);
                return 1;
            }
            times[p].push_back(run->ms);
            peak[p] = std::max(peak[p], run->peakKb);
        }
    fs::remove_all(folder);

    std::printf("Start-up to the first paint, median of %d runs each\n", runs);
    for (int p = 0; p < 2; ++p)
        std::printf("  %-16s %8.1f ms  (min %6.1f, max %6.1f)  peak RSS %6.1f MB\n", names[p], median(times[p]),
                    *std::min_element(times[p].begin(), times[p].end()),
                    *std::max_element(times[p].begin(), times[p].end()), peak[p] / 1024.0);
    // On a busy machine the medians wander; the fastest runs show the cost itself.
    std::printf("  ratio Tornevo / bare: %.2f (medians), %.2f (fastest runs)\n", median(times[1]) / median(times[0]),
                *std::min_element(times[1].begin(), times[1].end()) / *std::min_element(times[0].begin(), times[0].end()));
    xcb_disconnect(x);
    return 0;
}
