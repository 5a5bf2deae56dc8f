#pragma once
// The event log: one text line per call appended to EventLog.txt in the data
// folder, "[local date and time]Sender - message". Never truncated or read back
// by the game. Written on the frame thread; each line opens and closes the file.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class EventLogger {
public:
    // Whether lines are written, for the running engine; on until a LogSettings says otherwise.
    static bool IsActivated();
    static void setActivated(bool on);

    // Appends one line for `type` (the sender's class name). Returns false, with the
    // reason in `error`, when the file cannot be opened or written; it is closed either way.
    static bool Log(std::string_view type, std::string_view message, std::string* error = nullptr);

    // The running engine's data folder + "/EventLog.txt"; empty without a running engine.
    static std::filesystem::path file();
    // One line as it is written, without its terminator.
    static std::string line(std::string_view type, std::string_view message, const std::tm& local);
};

// Switches the event log on or off when it is created, and makes sure the file exists.
class LogSettings : public Component {
public:
    bool isActive = true;

    void awake() override;

    static void describe(ClassBuilder<LogSettings>& c) { c.field("isActive", &LogSettings::isActive); }
};

}  // namespace furrow
