/*
 * Converts a Detour navigation mesh to a self-describing byte string and back. The build inputs
 * are folded into a 64-bit hash, which gives the bake its file name and is also stored in its
 * header. Encoding writes that header, then a payload of mesh parameters and raw tiles. Decoding
 * checks the header, the payload's length and its checksum before parsing, then checks every tile
 * before Detour gets it. Encoder and decoder must agree field by field on order and width, so a
 * layout change has to be made in both, together with kNavBakeFormat.
 */
#include "platform/nav/nav_bake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <cstdio>
#include <cstring>

namespace furrow {

namespace {

// Bump when the mesh builder changes what it makes from the same inputs.
constexpr std::uint32_t kBuilderVersion = 1;
constexpr char kMagic[8] = {'F', 'U', 'R', 'R', 'O', 'W', 'N', 'M'};
// Magic, format, a spare word, inputs hash, payload size and payload checksum: 40 bytes, so the
// payload starts at offset 40.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8 + 8;

// FNV-1a, 64 bits.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Feeds the low byte first by shifting, so the hash does not depend on the machine's byte
    // order: 0x01020304 goes in as 04 03 02 01.
    void u32(std::uint32_t v) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        bytes(b, 4);
    }
    void f32(float v) {
        // -0 and +0 build the same mesh.
        if (v == 0.0f) v = 0.0f;
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        u32(u);
    }
    void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
};

// Covers the payload only; the header's fields are compared one by one in decodeNavBake.
std::uint64_t checksum(const char* p, std::size_t n) {
    Hasher h;
    h.bytes(p, n);
    return h.h;
}

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putF32(std::string& out, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    putU32(out, u);
}

// Reads little-endian numbers off a byte string; every read past the end fails.
class Reader {
public:
    // Keeps a reference, so the string must outlive the reader. `at` must not exceed the string's
    // size: the bounds checks subtract it from the size, unsigned, and a larger value would wrap
    // round to a huge remainder. Subtracting also avoids the overflow that at_ + n could have with
    // a large n read from the file.
    Reader(const std::string& s, std::size_t at) : s_(s), at_(at) {}
    bool u32(std::uint32_t& v) {
        if (s_.size() - at_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(s_[at_ + i])) << (8 * i);
        at_ += 4;
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!u32(lo) || !u32(hi)) return false;
        v = lo | (std::uint64_t(hi) << 32);
        return true;
    }
    bool f32(float& v) {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        std::memcpy(&v, &u, 4);
        return true;
    }
    bool i32(int& v) {
        std::uint32_t u = 0;
        if (!u32(u)) return false;
        v = static_cast<int>(u);
        return true;
    }
    // Points into the string without copying, so the result carries no alignment guarantee.
    const char* take(std::size_t n) {
        if (s_.size() - at_ < n) return nullptr;
        const char* p = s_.data() + at_;
        at_ += n;
        return p;
    }
    std::size_t left() const { return s_.size() - at_; }

private:
    const std::string& s_;
    std::size_t at_;
};

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 5 gives 8, and 8 stays 8.
std::int64_t align4(std::int64_t n) {
    return (n + 3) & ~std::int64_t(3);
}

// The tile's size as Detour lays it out from its header's counts, and its polygons'
// vertex and neighbour indices in range: Detour trusts both when it adds a tile.
bool tileSound(const unsigned char* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) return false;
    // Copied out rather than cast, because the bytes may sit at an address not aligned for the
    // struct. The polygons and details below are read the same way.
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // With each count between 0 and 16777216, the 64-bit products below cannot overflow.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    // Tiles with off-mesh connections are refused, which is why the expected size has no term for
    // them.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount) return false;
    std::int64_t expected =
        align4(sizeof(dtMeshHeader)) + align4(std::int64_t(sizeof(float)) * 3 * h.vertCount) +
        align4(std::int64_t(sizeof(dtPoly)) * h.polyCount) +
        align4(std::int64_t(sizeof(dtLink)) * h.maxLinkCount) +
        align4(std::int64_t(sizeof(dtPolyDetail)) * h.detailMeshCount) +
        align4(std::int64_t(sizeof(float)) * 3 * h.detailVertCount) +
        align4(std::int64_t(4) * h.detailTriCount) + align4(std::int64_t(sizeof(dtBVNode)) * h.bvNodeCount);
    // The exact match also keeps the loops below inside the buffer, since they walk sections whose
    // lengths come from the same counts.
    if (expected != static_cast<std::int64_t>(size)) return false;
    const unsigned char* at =
        data + align4(sizeof(dtMeshHeader)) + align4(std::int64_t(sizeof(float)) * 3 * h.vertCount);
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly p;
        std::memcpy(&p, at + std::size_t(i) * sizeof(dtPoly), sizeof p);
        if (p.vertCount > DT_VERTS_PER_POLYGON) return false;
        for (int k = 0; k < p.vertCount; ++k) {
            if (p.verts[k] >= h.vertCount) return false;
            // Neighbours are stored as index + 1, with 0 for none, so a value equal to polyCount
            // still names the last polygon. Edges marked DT_EXT_LINK hold a tile side instead of
            // an index and are not range-checked.
            unsigned short nei = p.neis[k];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount) return false;
        }
    }
    const unsigned char* detail = at + align4(std::int64_t(sizeof(dtPoly)) * h.polyCount) +
                                  align4(std::int64_t(sizeof(dtLink)) * h.maxLinkCount);
    // Bounded by both counts so that a short detail section is not read past its end; the return
    // below then demands a detail entry for every polygon.
    for (int i = 0; i < h.detailMeshCount && i < h.polyCount; ++i) {
        dtPolyDetail d;
        std::memcpy(&d, detail + std::size_t(i) * sizeof(dtPolyDetail), sizeof d);
        if (std::int64_t(d.triBase) + d.triCount > h.detailTriCount) return false;
        if (std::int64_t(d.vertBase) + d.vertCount > h.detailVertCount) return false;
    }
    return h.detailMeshCount >= h.polyCount;
}

}  // namespace

// Order matters throughout: the same shapes in another sequence give another hash, and so another
// file name.
std::uint64_t navInputsHash(const std::vector<NavShapeGeometry>& shapes, const NavBuildSettings& s) {
    Hasher h;
    h.u32(kNavBakeFormat);
    h.u32(kBuilderVersion);
    h.i32(DT_NAVMESH_VERSION);
    for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                    s.maxEdgeLength, s.maxSimplificationError, s.minRegionSize, s.mergeRegionSize,
                    s.detailSampleDistance, s.detailSampleMaxError})
        h.f32(f);
    h.i32(s.tileSize);
    h.i32(static_cast<int>(s.partition));
    // Each list is preceded by its length, so values moving from the end of one list to the start
    // of the next still change the hash.
    h.u32(static_cast<std::uint32_t>(shapes.size()));
    for (const NavShapeGeometry& g : shapes) {
        h.u32(g.obstacle ? 1 : 0);
        h.u32(static_cast<std::uint32_t>(g.verts.size()));
        for (float v : g.verts) h.f32(v);
        h.u32(static_cast<std::uint32_t>(g.tris.size()));
        for (int t : g.tris) h.i32(t);
        h.u32(static_cast<std::uint32_t>(g.areas.size()));
        h.bytes(g.areas.data(), g.areas.size());
        h.u32(static_cast<std::uint32_t>(g.footprint.size()));
        for (float v : g.footprint) h.f32(v);
        for (int k = 0; k < 3; ++k) {
            h.f32(g.bmin[k]);
            h.f32(g.bmax[k]);
        }
    }
    return h.h;
}

// Zero-padded to 16 hex digits: 0x1f gives navmesh/000000000000001f.bin, which is 28 characters
// and fits the buffer with its terminator.
std::string navBakeFileName(std::uint64_t inputsHash) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh/%016llx.bin", static_cast<unsigned long long>(inputsHash));
    return name;
}

std::string encodeNavBake(const dtNavMesh& mesh, std::uint64_t inputsHash) {
    std::string payload;
    const dtNavMeshParams* p = mesh.getParams();
    for (float f : {p->orig[0], p->orig[1], p->orig[2], p->tileWidth, p->tileHeight}) putF32(payload, f);
    putU32(payload, static_cast<std::uint32_t>(p->maxTiles));
    putU32(payload, static_cast<std::uint32_t>(p->maxPolys));
    // Slot order, so the baked mesh gets the same tile and polygon references.
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (t && t->header && t->data) tiles.push_back(t);
    }
    putU32(payload, static_cast<std::uint32_t>(tiles.size()));
    for (const dtMeshTile* t : tiles) {
        putU32(payload, static_cast<std::uint32_t>(t->dataSize));
        payload.append(reinterpret_cast<const char*>(t->data), static_cast<std::size_t>(t->dataSize));
    }

    std::string out(kMagic, sizeof kMagic);
    putU32(out, kNavBakeFormat);
    // The spare word; the decoder reads past it without checking it.
    putU32(out, 0);
    putU64(out, inputsHash);
    putU64(out, payload.size());
    putU64(out, checksum(payload.data(), payload.size()));
    out += payload;
    return out;
}

// Returns a mesh the caller must release with dtFreeNavMesh, or null with the reason in `problem`.
dtNavMesh* decodeNavBake(const std::string& bytes, std::uint64_t inputsHash, NavBuildReport& report,
                         std::string& problem) {
    report.tiles = report.polygons = 0;
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "not a baked navigation mesh";
        return nullptr;
    }
    Reader head(bytes, sizeof kMagic);
    std::uint32_t format = 0, spare = 0;
    std::uint64_t hash = 0, size = 0, sum = 0;
    // The results can go unchecked because the size test above guarantees a full header.
    head.u32(format);
    head.u32(spare);
    head.u64(hash);
    head.u64(size);
    head.u64(sum);
    if (format != kNavBakeFormat) {
        problem = "format " + std::to_string(format) + ", this game reads " + std::to_string(kNavBakeFormat);
        return nullptr;
    }
    if (hash != inputsHash) {
        problem = "baked for other inputs";
        return nullptr;
    }
    // A 100-byte file must state a payload of 60. Testing the length before the checksum lets a
    // cut-off file be reported as such.
    if (size != bytes.size() - kHeaderBytes) {
        problem = "truncated or padded: " + std::to_string(bytes.size() - kHeaderBytes) + " bytes of " +
                  std::to_string(size);
        return nullptr;
    }
    if (checksum(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes) != sum) {
        problem = "damaged (checksum)";
        return nullptr;
    }

    Reader r(bytes, kHeaderBytes);
    dtNavMeshParams params{};
    std::uint32_t tileCount = 0;
    // && runs left to right and stops at the first failure, so the reads follow the order in which
    // encodeNavBake wrote the fields.
    bool ok = r.f32(params.orig[0]) && r.f32(params.orig[1]) && r.f32(params.orig[2]) &&
              r.f32(params.tileWidth) && r.f32(params.tileHeight) && r.i32(params.maxTiles) &&
              r.i32(params.maxPolys) && r.u32(tileCount);
    if (!ok || params.maxTiles <= 0 || params.maxPolys <= 0 || tileCount > std::uint32_t(params.maxTiles)) {
        problem = "damaged (mesh layout)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        // dtFreeNavMesh accepts null, so this branch serves a failed allocation as well as a
        // failed init.
        dtFreeNavMesh(mesh);
        problem = "the mesh does not initialise";
        return nullptr;
    }
    for (std::uint32_t i = 0; i < tileCount; ++i) {
        std::uint32_t tileSize = 0;
        const char* src = r.u32(tileSize) ? r.take(tileSize) : nullptr;
        if (!src || !tileSound(reinterpret_cast<const unsigned char*>(src), tileSize)) {
            problem = "damaged (tile " + std::to_string(i) + ")";
            dtFreeNavMesh(mesh);
            return nullptr;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(tileSize, DT_ALLOC_PERM));
        if (!data) {
            problem = "out of memory";
            dtFreeNavMesh(mesh);
            return nullptr;
        }
        std::memcpy(data, src, tileSize);
        int polys = reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
        // maxPolys limits a single tile, not the whole mesh. On success DT_TILE_FREE_DATA hands
        // the buffer to the mesh; on failure it still belongs to this function and is freed here.
        // The last reference of 0 lets Detour pick the next free slot, so file order decides the
        // slots.
        if (polys >= params.maxPolys ||
            dtStatusFailed(mesh->addTile(data, static_cast<int>(tileSize), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            problem = "tile " + std::to_string(i) + " does not fit the mesh";
            dtFreeNavMesh(mesh);
            return nullptr;
        }
        ++report.tiles;
        report.polygons += polys;
    }
    // Every payload byte must be used up, and a mesh without tiles counts as a failure.
    if (r.left() != 0 || report.tiles == 0) {
        problem = report.tiles == 0 ? "no tiles" : "damaged (bytes after the last tile)";
        dtFreeNavMesh(mesh);
        report.tiles = report.polygons = 0;
        return nullptr;
    }
    return mesh;
}

}  // namespace furrow
