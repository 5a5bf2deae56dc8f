/*
 * Appends timestamped lines to EventLog.txt in the game's data folder. Log checks a switch held
 * per engine, formats the line, then opens, writes and closes the file on each call, so no handle
 * is shared. LogSettings sets that switch when it awakes and creates a missing folder and file.
 * Log can create the file but not the folder, so it fails while the folder does not exist.
 */
#include "analytics/event_logger.h"

#include <fcntl.h>
#include <locale.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/host/app.h"

namespace furrow {

namespace {

struct EventLogState {
    // On by default, so logging works without a LogSettings component.
    bool activated = true;
};

// The device's general date and time: its short date, then its long time, as the
// user's locale writes them (the C locale when the environment names none we have).
locale_t deviceTimeLocale() {
    // Built on first use and kept for the whole process, so later changes to the environment have
    // no effect.
    static const locale_t device = [] {
        locale_t l = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }();
    return device;
}

}  // namespace

bool EventLogger::IsActivated() {
    Engine* e = Engine::running();
    return e && e->instances().state<EventLogState>().activated;
}

void EventLogger::setActivated(bool on) {
    if (Engine* e = Engine::running()) e->instances().state<EventLogState>().activated = on;
}

std::filesystem::path EventLogger::file() {
    Engine* e = Engine::running();
    if (!e) return {};
    return e->app().dataFolder() / "EventLog.txt";
}

std::string EventLogger::line(std::string_view type, std::string_view message, const std::tm& local) {
    char when[128];
    // If the text does not fit, n is 0 and the line starts with "[]".
    std::size_t n = strftime_l(when, sizeof when, "%x %X", &local, deviceTimeLocale());
    std::string out;
    // The 5 covers the two brackets and the three characters of " - ".
    out.reserve(n + type.size() + message.size() + 5);
    out += '[';
    out.append(when, n);
    out += ']';
    out += type;
    out += " - ";
    out += message;
    return out;
}

bool EventLogger::Log(std::string_view type, std::string_view message, std::string* error) {
    // Switched off counts as success. No running engine counts as off as well, so the empty path
    // file() would return is not opened.
    if (!IsActivated()) return true;
    const std::filesystem::path path = file();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string text = line(type, message, local);
    text += '\n';
    // O_APPEND puts each write at the current end of the file, even if another writer has added to
    // it.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    int writeErrno = 0;
    while (done < text.size()) {
        ssize_t w = ::write(fd, text.data() + done, text.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write of 0 bytes sets no errno, so it is reported as EIO; stopping here also keeps
            // the loop from spinning.
            writeErrno = w < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(w);
    }
    ::close(fd);
    if (writeErrno) {
        if (error) *error = "cannot write to '" + path.string() + "': " + std::strerror(writeErrno);
        return false;
    }
    return true;
}

void LogSettings::awake() {
    // Set before the early return, so the switch applies even when the file already exists.
    EventLogger::setActivated(isActive);
    const std::filesystem::path path = EventLogger::file();
    std::error_code ec;
    if (path.empty() || std::filesystem::exists(path, ec)) return;
    // The data folder is the game's own; on a first launch nothing has made it yet.
    std::filesystem::create_directories(path.parent_path(), ec);
    // An error from create_directories is not checked; it shows up as this open failing. Append
    // mode keeps content already there.
    std::ofstream create(path, std::ios::out | std::ios::app);
    if (!create) log().error("LogSettings: cannot create the event log '" + path.string() + "'");
}

}  // namespace furrow
