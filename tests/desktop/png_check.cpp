// Checks that a screenshot shows a drawn game rather than a blank or broken frame:
//   furrow_png_check FILE WIDTH HEIGHT
// With --not-flat after them it only checks that the frame is not all one colour (a frame
// in the middle of a fade may be mostly dark, but never a flat screen).
// It must have that size, many distinct colours, no single colour covering most of it,
// and several kinds of content across it: of a 4x4 grid of cells, at least three must
// differ clearly in their average colour (sky, ground, buildings, interface).
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

int main(int argc, char** argv) {
    bool notFlatOnly = argc == 5 && std::string(argv[4]) == "--not-flat";
    if (argc != 4 && !notFlatOnly) {
        std::fprintf(stderr, "usage: furrow_png_check FILE WIDTH HEIGHT [--not-flat]\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "%s: cannot read: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int faults = 0;
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "%s: %dx%d, expected %dx%d\n", argv[1], w, h, wantW, wantH);
        ++faults;
    }
    std::unordered_map<unsigned, long> counts;
    std::array<std::array<double, 3>, 16> cells{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
            unsigned rgb = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
            ++counts[rgb];
            auto& cell = cells[static_cast<std::size_t>((y * 4 / h) * 4 + x * 4 / w)];
            for (int c = 0; c < 3; ++c) cell[static_cast<std::size_t>(c)] += p[c];
        }
    if (notFlatOnly) {
        stbi_image_free(px);
        if (counts.size() < 2) {
            std::fprintf(stderr, "%s: the whole frame is one colour\n", argv[1]);
            return 1;
        }
        if (faults) return 1;
        std::printf("%s: %dx%d, %zu colours\n", argv[1], w, h, counts.size());
        return 0;
    }
    long most = 0;
    for (auto& [c, k] : counts) most = k > most ? k : most;
    double share = static_cast<double>(most) / (static_cast<double>(w) * h);
    if (counts.size() < 500) {
        std::fprintf(stderr, "%s: only %zu distinct colours\n", argv[1], counts.size());
        ++faults;
    }
    if (share > 0.85) {
        std::fprintf(stderr, "%s: one colour covers %.0f%% of it\n", argv[1], share * 100);
        ++faults;
    }
    // Cells whose averages lie within 12 levels of an earlier kind count as that kind.
    std::vector<std::array<double, 3>> kinds;
    double perCell = static_cast<double>(w) * h / 16;
    for (auto& cell : cells) {
        std::array<double, 3> mean{cell[0] / perCell, cell[1] / perCell, cell[2] / perCell};
        bool known = false;
        for (auto& k : kinds)
            known = known || (std::fabs(k[0] - mean[0]) < 12 && std::fabs(k[1] - mean[1]) < 12 &&
                              std::fabs(k[2] - mean[2]) < 12);
        if (!known) kinds.push_back(mean);
    }
    if (kinds.size() < 3) {
        std::fprintf(stderr, "%s: only %zu kinds of content across it\n", argv[1], kinds.size());
        ++faults;
    }
    stbi_image_free(px);
    if (faults) return 1;
    std::printf("%s: %dx%d, %zu colours, largest %.1f%%, %zu kinds of content\n", argv[1], w, h,
                counts.size(), share * 100, kinds.size());
    return 0;
}
