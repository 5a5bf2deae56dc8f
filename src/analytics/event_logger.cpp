#include "analytics/event_logger.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>

#include "platform/app/app.h"
#include "platform/engine/engine.h"

namespace furrow {

namespace {

struct EventLogState {
    bool activated = true;
};

// The device's general date and time: its short date, then its long time.
std::locale deviceLocale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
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
    static const std::locale device = deviceLocale();
    std::ostringstream out;
    out.imbue(device);
    out << '[' << std::put_time(&local, "%x %X") << ']' << type << " - " << message;
    return out.str();
}

bool EventLogger::Log(std::string_view type, std::string_view message, std::string* error) {
    if (!IsActivated()) return true;
    const std::filesystem::path path = file();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string text = line(type, message, local);
    text += '\n';
    errno = 0;
    std::ofstream out(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!out) {
        if (error) *error = "cannot open '" + path.string() + "': " + (errno ? std::strerror(errno) : "unknown error");
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        if (error) *error = "cannot write to '" + path.string() + "'";
        return false;
    }
    return true;
}

void LogSettings::awake() {
    EventLogger::setActivated(isActive);
    const std::filesystem::path path = EventLogger::file();
    std::error_code ec;
    if (path.empty() || std::filesystem::exists(path, ec)) return;
    // The data folder is the game's own; on a first launch nothing has made it yet.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream create(path, std::ios::out | std::ios::app);
    if (!create) log().error("LogSettings: cannot create the event log '" + path.string() + "'");
}

}  // namespace furrow
