/*
 * Carries out the App calls that need more than an accessor. A link request is logged and kept
 * first, then goes to the browser hook if one is set, else to a child process.
 */
#include "platform/host/app.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "platform/core/host.h"
#include "platform/core/log.h"

extern char** environ;

namespace furrow {

void App::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    log_.info("Open URL: " + url);
    // Tested after the push above, so headless runs and empty addresses still show up in
    // openedUrls().
    if (!openLinksForReal || url.empty()) return;
    if (openInBrowser) {
        openInBrowser(url);
        return;
    }
    if constexpr (!kHostHasProcesses) {
        log_.error("Links cannot be opened here: no browser tab and no opener program");
    } else {
        // The address goes to the opener as a single argument: no shell sees it.
        std::vector<char*> argv{const_cast<char*>(linkOpener.c_str()), const_cast<char*>(url.c_str()),
                                nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, linkOpener.c_str(), nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            log_.error("Could not start " + linkOpener + " to open a link");
            return;
        }
        // The opener returns at once after handing the link to the browser.
        int status = 0;
        // Blocks until the opener exits, which also reaps it; an unreaped child would stay behind
        // as a zombie.
        waitpid(pid, &status, 0);
    }
}

const std::vector<std::string>& App::qualityNames() {
    static const std::vector<std::string> names{"Low", "Medium", "High", "Ultra"};
    return names;
}

void App::setQualityLevel(int level) {
    int top = static_cast<int>(qualityNames().size()) - 1;
    // With four names top is 3, so 7 becomes 3 and -1 becomes 0.
    qualityLevel_ = level < 0 ? 0 : (level > top ? top : level);
}

void App::setScreen(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    // Resets any narrower area, so call setSafeArea() after setScreen().
    safeArea_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

std::filesystem::path App::defaultDataFolder() {
    // An empty variable counts as unset; otherwise the path would be relative.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "furrow";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "furrow";
    return std::filesystem::current_path() / "furrow-data";
}

}  // namespace furrow
