#pragma once
// Services of the application around the game: its identifier, links, quitting,
// frame rate, quality, the screen, network reachability and the data folder.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace furrow {

class Log;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class App {
public:
    explicit App(Log& log) : log_(log) {}

    // Settings, normally set once at start-up from the command line or environment.
    std::string identifier = "com.furrow.tractorfarming";
    // Opens links with a child process; headless runs only record them.
    bool openLinksForReal = false;
    std::string linkOpener = "xdg-open";
    // Where a browser page hosts the game, links open in a new tab through this
    // instead of a child process.
    std::function<void(const std::string&)> openInBrowser;
    // A development run (never a shipped game): scene test switches take effect.
    bool developmentRun = false;

    // Opens `url` in the system browser. The address is passed as one argument to
    // the opener, never through a shell. Every request is kept in openedUrls().
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Graphics quality levels, lowest first.
    static const std::vector<std::string>& qualityNames();
    int qualityLevel() const { return qualityLevel_; }
    void setQualityLevel(int level);

    // The screen in pixels and the part of it not covered by notches or rounded corners.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    ScreenRect safeArea() const { return safeArea_; }
    void setScreen(int width, int height);
    void setSafeArea(ScreenRect area) { safeArea_ = area; }

    Reachability reachability() const { return reachability_; }
    void setReachability(Reachability r) { reachability_ = r; }

    // The per-user folder where the game keeps its files.
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    void setDataFolder(std::filesystem::path p) { dataFolder_ = std::move(p); }
    // The default data folder: $XDG_DATA_HOME/furrow, else ~/.local/share/furrow.
    static std::filesystem::path defaultDataFolder();

private:
    Log& log_;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 2;
    int screenWidth_ = 1280, screenHeight_ = 720;
    ScreenRect safeArea_{0, 0, 1280, 720};
    Reachability reachability_ = Reachability::ViaLocalArea;
    std::filesystem::path dataFolder_;
};

}  // namespace furrow
