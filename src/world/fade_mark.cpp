#include "world/fade_mark.h"

namespace furrow {

void FadeMark::lateUpdate() {
    // Each image's own opacity, read once before the mark first touches it.
    if (alphas_.size() != images.size()) {
        alphas_.clear();
        for (const Ref<Image>& r : images) alphas_.push_back(r ? r->color.a : 0.f);
    }
    const Image* v = veil.get();
    float dark = v && v->enabled() ? v->color.a : 0.f;
    for (std::size_t i = 0; i < images.size(); ++i) {
        Image* image = images[i].get();
        if (!image) continue;
        image->color.a = alphas_[i] * dark;
        image->setEnabled(dark > 0);
    }
}

}  // namespace furrow
