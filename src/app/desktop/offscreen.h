#pragma once
// A framebuffer of our own to draw a frame into and read it back (screenshots).

#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace furrow::desktop {

class OffscreenTarget {
public:
    ~OffscreenTarget();
    bool create(int width, int height, std::string& error);
    void bind() const;
    // Top row first, 4 bytes a pixel.
    std::vector<std::uint8_t> readRgba() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace furrow::desktop
