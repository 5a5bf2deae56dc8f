/*
 * Draws into a framebuffer made of a colour and a depth renderbuffer, then takes the pixels back
 * to memory and saves them as a PNG. The target has to be created before it is bound or read, and
 * its size stays what create was given. Reading yields the tightly packed, top-first rows that the
 * PNG writer expects.
 */
#include "app/desktop/offscreen.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "app/runner/options.h"
#include "platform/store/file_write.h"

namespace furrow::desktop {

// GL ignores the name 0, so a target that was never created can be destroyed too. The GL context
// must still be current.
OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteRenderbuffers(1, &depth_);
}

// On failure the GL names stay in the members for the destructor to delete. Either way framebuffer
// 0 is bound afterwards, so call bind before drawing.
bool OffscreenTarget::create(int w, int h, std::string& error) {
    width_ = w;
    height_ = h;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) error = "cannot make an offscreen framebuffer of " + std::to_string(w) + "x" + std::to_string(h);
    return ok;
}

void OffscreenTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// Leaves this framebuffer bound. With an odd height the flip does not touch the middle row: of 5
// rows, 0 and 4 swap, then 1 and 3.
std::vector<std::uint8_t> OffscreenTarget::readRgba() const {
    auto row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height_));
    bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads the bottom row first; files start at the top.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(
            pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
            pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
            pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height_ - 1 - y)));
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the screen is opaque
    return pixels;
}

bool writePng(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    std::string png;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    std::string why;
    // The image is encoded in memory first, so a failed encoding never touches the file. Otherwise
    // writeWholeFile supplies the reason.
    if (!stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4))
        why = "cannot encode the image";
    else if (writeWholeFile(file, png, why))
        return true;
    error = "cannot write " + messageValue(file.string()) + ": " + why;
    return false;
}

}  // namespace furrow::desktop
