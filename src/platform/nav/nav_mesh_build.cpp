/*
 * Turns the markers' triangles into a tiled Detour mesh by way of Recast. buildNavMesh() has
 * makeLayout() fix the bounds, the cell figures and the tile grid, then lets workers run
 * buildTile() on one tile after another. The workers read the shapes, layout and settings without
 * changing them, and each writes to the slot of its own tile, so no lock is needed. After the join
 * the calling thread adds the tiles in index order, whichever worker finished first. The result is
 * null when there is no walkable surface or no tile could be added.
 */
#include "platform/nav/nav_mesh_build.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace furrow {

namespace {

// Recast objects freed on every way out of a tile build.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Null data means the tile has no ground or its build failed. The bytes are not freed by this
// struct: they go to the mesh in addTile() or to dtFree().
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

struct Layout {
    rcConfig base{};  // everything but the tile's own bounds
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;
};

// Height is ignored, and shapes that merely touch the edge count as overlapping.
bool overlapsXZ(const NavShapeGeometry& g, const float* bmin, const float* bmax) {
    return g.bmin[0] <= bmax[0] && g.bmax[0] >= bmin[0] && g.bmin[2] <= bmax[2] && g.bmax[2] >= bmin[2];
}

// The whole walkable extent, and the tiling of it.
bool makeLayout(const std::vector<NavShapeGeometry>& shapes, const NavBuildSettings& s, Layout& out) {
    // The first surface sets the bounds instead of widening them, or ground at x 10 to 20 would be
    // stretched to include the zeros in Layout.
    bool any = false;
    for (auto& g : shapes) {
        if (g.obstacle || g.empty()) continue;
        for (int k = 0; k < 3; ++k) {
            out.bmin[k] = any ? std::min(out.bmin[k], g.bmin[k]) : g.bmin[k];
            out.bmax[k] = any ? std::max(out.bmax[k], g.bmax[k]) : g.bmax[k];
        }
        any = true;
    }
    if (!any) return false;
    float top = out.bmax[1];
    for (auto& g : shapes)
        if (g.obstacle && overlapsXZ(g, out.bmin, out.bmax)) top = std::max(top, g.bmax[1]);
    // Anything higher than a walker standing on the highest surface cannot matter.
    top = std::min(top, out.bmax[1] + s.agentHeight + 1.0f);
    // With the highest ground at 0 and an agent height of 2, a 10 m building counts up to 3 m, and
    // the margin makes the top 3.5.
    out.bmin[1] -= 0.5f;
    // Recast stores span heights in a limited number of bits, so the range is capped a little
    // below that limit: with cells 0.2 high, at 1635 m above the bottom.
    out.bmax[1] = std::min(top + 0.5f, out.bmin[1] + s.cellHeight * (RC_SPAN_MAX_HEIGHT - 16));

    rcConfig& c = out.base;
    c.cs = std::max(0.01f, s.cellSize);
    c.ch = std::max(0.01f, s.cellHeight);
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the walker: headroom and radius up, climb down. With cells 0.2 high,
    // 1.9 m of headroom becomes 10 cells. The small term in the climb keeps 0.4 / 0.2 from falling
    // to 1 through float error. Recast needs a height of at least 3.
    c.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / c.ch)));
    c.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / c.ch + 1e-4f)));
    c.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / c.cs)));
    c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
    c.maxSimplificationError = s.maxSimplificationError;
    // Region sizes are given as a side length in cells, while Recast wants an area: 8 becomes 64.
    c.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
    c.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Debian's Recast build crashes in the detail pass without height samples, so
    // keep at least one sample per cell.
    c.detailSampleDist = c.cs * std::max(1.0f, s.detailSampleDistance);
    c.detailSampleMaxError = c.ch * s.detailSampleMaxError;
    // Each tile also sees this many cells of its neighbours, so erosion and regions at the seam
    // work on real ground and not on a false edge.
    c.borderSize = c.walkableRadius + 3;

    int gridW = 0, gridH = 0;
    rcCalcGridSize(out.bmin, out.bmax, c.cs, &gridW, &gridH);
    // Tile and polygon ids share 22 bits of a polygon reference: keep the tile count in 12.
    int tileSize = std::max(16, s.tileSize);
    // Doubles the tile size until the grid fits. A grid of 10000 x 10000 cells at tile size 64
    // needs 157 x 157 tiles, at 128 it needs 79 x 79, and at 256 it needs 40 x 40, which is under
    // 4096.
    for (;;) {
        out.tilesX = (gridW + tileSize - 1) / tileSize;
        out.tilesZ = (gridH + tileSize - 1) / tileSize;
        if (out.tilesX * out.tilesZ <= (1 << 12)) break;
        tileSize *= 2;
    }
    c.tileSize = tileSize;
    c.width = c.height = tileSize + 2 * c.borderSize;
    out.tileWorld = static_cast<float>(tileSize) * c.cs;
    return true;
}

// Runs the Recast steps for one tile on its bounds widened by the border. Every early return hands
// back null data, so a failed tile leaves a hole in the mesh and the other tiles go on.
TileData buildTile(const std::vector<NavShapeGeometry>& shapes, const Layout& layout,
                   const NavBuildSettings& s, int tx, int tz) {
    TileData result;
    rcConfig cfg = layout.base;
    const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = layout.bmin[0] + static_cast<float>(tx) * layout.tileWorld - pad;
    cfg.bmin[1] = layout.bmin[1];
    cfg.bmin[2] = layout.bmin[2] + static_cast<float>(tz) * layout.tileWorld - pad;
    cfg.bmax[0] = layout.bmin[0] + static_cast<float>(tx + 1) * layout.tileWorld + pad;
    cfg.bmax[1] = layout.bmax[1];
    cfg.bmax[2] = layout.bmin[2] + static_cast<float>(tz + 1) * layout.tileWorld + pad;

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return result;
    // Surfaces first: where spans merge, Recast keeps the area of the later span when
    // it reaches higher, so an obstacle's blocked top wins over the ground under it.
    bool walkable = false;
    for (int pass = 0; pass < 2; ++pass)
        for (auto& g : shapes) {
            if (g.obstacle != (pass == 1) || g.empty() || !overlapsXZ(g, cfg.bmin, cfg.bmax)) continue;
            if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3),
                                      g.tris.data(), g.areas.data(), g.triangleCount(), *solid,
                                      cfg.walkableClimb))
                return result;
            walkable = walkable || pass == 0;
        }
    // Obstacles alone give nothing to walk on, so the costly steps are skipped.
    if (!walkable) return result;
    // This filter goes first because it can make spans walkable again, while the next two take
    // walkability away. It can also reopen a low obstacle top that lies within climbing height;
    // the footprint marking below blocks that again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return result;
    solid.reset();
    // Before erosion, so walkers keep their radius away from building walls too.
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    // Nine floats are three corners, the least that encloses an area. The volume starts one climb
    // below the obstacle's base, so ground slightly lower than the base is blocked too.
    for (auto& g : shapes)
        if (g.obstacle && g.footprint.size() >= 9 && overlapsXZ(g, cfg.bmin, cfg.bmax))
            rcMarkConvexPolyArea(&ctx, g.footprint.data(), static_cast<int>(g.footprint.size() / 3),
                                 g.bmin[1] - climb, g.bmax[1], RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return result;
    bool regions = false;
    // Watershed needs the distance field built first; the other two work without it. Layers takes
    // no merge size.
    switch (s.partition) {
        case NavPartition::Watershed:
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavPartition::Monotone:
            regions =
                rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavPartition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!regions) return result;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return result;
    if (contours->nconts == 0) return result;
    RecastPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly) || poly->npolys == 0)
        return result;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return result;

    // Areas 1..16 come from NavSurface::area 0..15; Detour keeps the surface's own
    // number as the polygon area and one flag bit per area for the query masks.
    for (int i = 0; i < poly->npolys; ++i) {
        // Area id 3, for example, becomes Detour area 2 with flag 4, the bit that NavCrowd's
        // filters test.
        int area = std::clamp(static_cast<int>(poly->areas[i]) - 1, 0, kNavAreaCount - 1);
        poly->areas[i] = static_cast<unsigned char>(area);
        poly->flags[i] = static_cast<unsigned short>(1u << area);
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Recast's contour step has already taken the border off these bounds, so they are the tile's
    // own corners and line up with the mesh's tile grid.
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &result.data, &result.size)) {
        result.data = nullptr;
        result.size = 0;
        return result;
    }
    result.polygons = poly->npolys;
    return result;
}

// An explicit thread count is not held to 8, but no more workers run than there are tiles.
// hardware_concurrency() may return 0, which the clamp turns into 1.
int workerCount(const NavBuildSettings& s, int tiles, bool threads) {
    if (!threads) return 1;
    int n = s.threads > 0 ? s.threads : std::min(8, static_cast<int>(std::thread::hardware_concurrency()));
    return std::clamp(n, 1, std::max(1, tiles));
}

// The smallest power of two that holds n: 1 gives 0 bits, 5 gives 3, and 4096 gives 12.
unsigned int bitsFor(unsigned int n) {
    unsigned int bits = 0;
    while ((1u << bits) < n) ++bits;
    return bits;
}

}  // namespace

dtNavMesh* buildNavMesh(const std::vector<NavShapeGeometry>& shapes, const NavBuildSettings& settings,
                        NavBuildReport& report, bool threads) {
    auto started = std::chrono::steady_clock::now();
    report.tiles = report.polygons = report.threads = 0;
    Layout layout;
    if (!makeLayout(shapes, settings, layout)) return nullptr;

    const int tileCount = layout.tilesX * layout.tilesZ;
    std::vector<TileData> tiles(static_cast<std::size_t>(tileCount));
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic counter hands each tile to exactly one worker. Tiles are numbered row by row:
        // with 5 in a row, tile 7 is x 2, z 1.
        for (int i = next++; i < tileCount; i = next++)
            tiles[static_cast<std::size_t>(i)] =
                buildTile(shapes, layout, settings, i % layout.tilesX, i / layout.tilesX);
    };
    // The calling thread is one of the workers; with one, no thread is started.
    const int workers = workerCount(settings, tileCount, threads);
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    report.threads = workers;

    dtNavMeshParams params{};
    rcVcopy(params.orig, layout.bmin);
    params.tileWidth = params.tileHeight = layout.tileWorld;
    unsigned int tileBits = bitsFor(static_cast<unsigned int>(tileCount));
    // Five tiles take 3 bits and leave polygons the full 16; 4096 tiles take 12 and leave 10, or
    // 1024 polygons in a tile. The other 10 bits of a 32-bit reference are Detour's salt, which
    // tells a reused tile from the old one.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << std::min(16u, 22u - tileBits);

    dtNavMesh* mesh = dtAllocNavMesh();
    bool ok = mesh && dtStatusSucceed(mesh->init(&params));
    for (auto& t : tiles) {
        if (!t.data) continue;
        // A tile with too many polygons for the reference bits is left out. With DT_TILE_FREE_DATA
        // the mesh owns the bytes only once addTile() succeeds, so the other branch has to free
        // them.
        if (ok && t.polygons < params.maxPolys &&
            dtStatusSucceed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            ++report.tiles;
            report.polygons += t.polygons;
        } else {
            dtFree(t.data);
        }
    }
    if (!ok || report.tiles == 0) {
        dtFreeNavMesh(mesh);
        mesh = nullptr;
    }
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return mesh;
}

}  // namespace furrow
