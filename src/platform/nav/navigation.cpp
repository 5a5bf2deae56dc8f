/*
 * Keeps one navigation mesh in step with the registered markers and passes agent requests on to
 * the crowd. Changes to markers, settings or bake options only set a dirty flag; ensureMesh()
 * turns it into a build when a query, a frame or an agent request next needs the mesh. A build
 * takes the mesh from memory, from a baked file or from Recast, gives it a query object and hands
 * it to the crowd. The mesh, the query and the crowd's use of them change together, in drop() and
 * build(), so callers test only the mesh pointer.
 */
#include "platform/nav/navigation.h"

#include <algorithm>
#include <chrono>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_impl.h"
#include "platform/nav/nav_mesh_build.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/content_file.h"
#include "platform/store/file_write.h"

namespace furrow {

namespace {
// Size of the node pool of one Detour search. A search that uses it up ends with the best route
// found so far, which findPath() reports as Partial.
constexpr int kQueryNodes = 4096;

std::string figure(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}
}  // namespace

Navigation& navigationOf(Engine& engine) {
    if (Navigation* n = engine.service<Navigation>()) return *n;
    return engine.addService(std::make_unique<Navigation>(engine));
}

// Sums the legs between neighbouring corners, so no corners or a single one give 0. Corners
// (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7.
float NavPath::length() const {
    float sum = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

// ---- Impl ----

Navigation::Impl::Impl(Engine& e) : engine(e), crowd(e.log()) {
    std::fill(std::begin(areaCosts), std::end(areaCosts), 1.0f);
}

Navigation::Impl::~Impl() {
    drop();
}

// A build that finds nothing walkable also clears the flag, so later calls return false at once
// instead of rebuilding, until something sets dirty again.
bool Navigation::Impl::ensureMesh() {
    if (dirty) build();
    return mesh != nullptr;
}

// The crowd is moved to a null mesh before the old one is freed, so it isn't left on freed memory.
// Detour's free functions accept null, so this may run when there is no mesh. Each build passes
// through here once, which is what advances the version even if the build fails.
void Navigation::Impl::drop() {
    crowd.reset(nullptr, settings, areaCosts);
    dtFreeNavMeshQuery(query);
    query = nullptr;
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    report.built = false;
    ++version;
}

dtNavMesh* Navigation::Impl::readBaked(std::uint64_t hash) {
    const std::string file = navBakeFileName(hash);
    std::string problem;
    // The bytes are decoded anew each time, because drop() frees the mesh made from them earlier.
    if (hash == lastBakedHash && !lastBakedBytes.empty()) {
        dtNavMesh* m = decodeNavBake(lastBakedBytes, hash, report, problem);
        if (!m) report.bakeProblem = file + ": " + problem;
        return m;
    }
    std::string bytes, error;
    std::error_code ec;
    const std::filesystem::path contentDir = engine.config().contentDir;
    // Checked apart from the read so that an absent file is reported as "missing". With the error
    // code overload a failing check doesn't throw and counts as missing too.
    if (!std::filesystem::exists(contentDir / file, ec)) {
        report.bakeProblem = file + ": missing";
        return nullptr;
    }
    if (!readContentFile(contentDir, file, bytes, error)) {
        report.bakeProblem = file + ": " + error;
        return nullptr;
    }
    dtNavMesh* m = decodeNavBake(bytes, hash, report, problem);
    if (!m) {
        report.bakeProblem = file + ": " + problem;
        return nullptr;
    }
    // Kept only after decoding succeeded: a bad file is read again next time and doesn't displace
    // the last good one.
    lastBakedHash = hash;
    lastBakedBytes = std::move(bytes);
    return m;
}

void Navigation::Impl::writeBaked(const dtNavMesh& m, std::uint64_t hash) {
    const std::string file = navBakeFileName(hash);
    const std::filesystem::path path = bakeOutput / file;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!writeWholeFile(path, encodeNavBake(m, hash), error)) {
        engine.log().error("Navigation mesh: could not write " + path.string() + ": " + error);
        return;
    }
    // Rebuilding with the same inputs overwrites the same file, so its name is listed once.
    if (std::find(bakesWritten.begin(), bakesWritten.end(), file) == bakesWritten.end())
        bakesWritten.push_back(file);
}

void Navigation::Impl::build() {
    // Cleared first, so that a markDirty() made during the build, for instance by the listener,
    // still leads to another build.
    dirty = false;
    auto started = std::chrono::steady_clock::now();
    std::vector<NavShapeGeometry> shapes;
    shapes.reserve(surfaces.size() + obstacles.size());
    for (NavSurface* s : surfaces) shapes.push_back(surfaceGeometry(*s, settings.agentMaxSlope));
    for (NavObstacle* o : obstacles) shapes.push_back(obstacleGeometry(*o));

    drop();
    // Reset before readBaked() and buildNavMesh(), which both write into the report.
    report = NavBuildReport{};
    report.surfaces = static_cast<int>(surfaces.size());
    report.obstacles = static_cast<int>(obstacles.size());
    dtNavMesh* made = nullptr;
    if (!surfaces.empty()) {
        report.inputsHash = navInputsHash(shapes, settings);
        // With an output folder set, reading is skipped so that Recast runs and the result gets
        // written.
        if (useBaked && bakeOutput.empty()) {
            made = readBaked(report.inputsHash);
            report.baked = made != nullptr;
        }
    }
    if (!made) {
        made = buildNavMesh(shapes, settings, report, engine.config().useThreads);
        if (made && !bakeOutput.empty()) writeBaked(*made, report.inputsHash);
    }
    if (made) {
        query = dtAllocNavMeshQuery();
        // Mesh and query exist together or not at all; if the query can't be set up, the new mesh
        // is given up as well.
        if (!query || dtStatusFailed(query->init(made, kQueryNodes))) {
            dtFreeNavMeshQuery(query);
            query = nullptr;
            dtFreeNavMesh(made);
            made = nullptr;
        }
    }
    mesh = made;
    report.built = mesh != nullptr;
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const NavBuildReport& r = report;
    if (mesh) {
        std::string line = "Navigation mesh: " + std::to_string(r.tiles) + " tiles, " +
                           std::to_string(r.polygons) + " polygons from " + std::to_string(r.surfaces) +
                           " surfaces and " + std::to_string(r.obstacles) + " obstacles " +
                           (r.baked ? "read from " + navBakeFileName(r.inputsHash) : "built") + " in " +
                           figure(r.milliseconds) + " ms";
        if (!r.baked && !r.bakeProblem.empty()) line += " (no baked mesh: " + r.bakeProblem + ")";
        engine.log().info(line);
    } else if (!surfaces.empty()) {
        // A scene without surfaces is normal and stays silent; only surfaces that yield no mesh
        // are an error.
        engine.log().error("Navigation mesh: nothing walkable on " + std::to_string(r.surfaces) +
                           " NavSurfaces (too small, too steep or covered by obstacles)");
    }
    // Comes before the listener, which can then already use the agents on the new mesh.
    crowd.reset(mesh, settings, areaCosts);
    if (listener) listener(report);
}

dtQueryFilter Navigation::Impl::filter(int areaMask) const {
    dtQueryFilter f;
    // Keeps the low 16 bits, one per area: -1 becomes 0xffff and admits all areas, 5 admits areas
    // 0 and 2, and 0 admits none.
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    // Detour's heuristic is the straight distance: scaling every cost down weighs it up.
    const float weight = std::max(1.0f, settings.searchWeight);
    // With a weight of 1.25 a cost of 1 becomes 0.8, so 10 m walked count as 8 while 10 m still to
    // go count as about 10. The ratios between areas stay the same.
    for (int i = 0; i < kNavAreaCount; ++i) f.setAreaCost(i, areaCosts[i] / weight);
    return f;
}

// Returns 0 both when the search fails and when no polygon lies in the box; `nearest` is
// meaningful only for a nonzero result. The extents are half sizes: 2 and 4 search a box 4 m wide
// and 8 m high. Needs a mesh, since `query` is used unchecked.
dtPolyRef Navigation::Impl::snap(Vec3 p, const dtQueryFilter& f, float* nearest) const {
    const float at[3] = {p.x, p.y, p.z};
    const float ext[3] = {settings.snapHorizontal, settings.snapVertical, settings.snapHorizontal};
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(at, ext, &f, &ref, nearest))) return 0;
    return ref;
}

// ---- the service ----

Navigation::Navigation(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
Navigation::~Navigation() = default;

void Navigation::setSettings(const NavBuildSettings& settings) {
    impl_->settings = settings;
    impl_->dirty = true;
}
const NavBuildSettings& Navigation::settings() const {
    return impl_->settings;
}
void Navigation::markDirty() {
    impl_->dirty = true;
}

bool Navigation::rebuild() {
    impl_->build();
    return impl_->mesh != nullptr;
}

bool Navigation::hasMesh() {
    return impl_->ensureMesh();
}
// Doesn't trigger a build, so after a change it describes the previous one until the mesh is next
// needed.
const NavBuildReport& Navigation::lastBuild() const {
    return impl_->report;
}
std::uint64_t Navigation::meshVersion() const {
    return impl_->version;
}

void Navigation::setUseBaked(bool use) {
    impl_->useBaked = use;
    impl_->dirty = true;
}
void Navigation::setBakeOutput(const std::filesystem::path& contentDir) {
    impl_->bakeOutput = contentDir;
    // A bake may write new files: none is taken from memory afterwards.
    impl_->lastBakedHash = 0;
    impl_->lastBakedBytes.clear();
    impl_->dirty = true;
}
const std::vector<std::string>& Navigation::bakedFilesWritten() const {
    return impl_->bakesWritten;
}
void Navigation::setBuildListener(std::function<void(const NavBuildReport&)> listener) {
    impl_->listener = std::move(listener);
}

void Navigation::setAreaCost(int area, float cost) {
    if (area < 0 || area >= kNavAreaCount) return;
    // Costs stay positive: 0 or -5 becomes 0.01. Only filters use them, so the mesh needn't be
    // rebuilt.
    impl_->areaCosts[area] = std::max(0.01f, cost);
    // The crowd's filters copy the costs when they are made.
    impl_->crowd.reset(impl_->mesh, impl_->settings, impl_->areaCosts);
}

SeededRandom& Navigation::random() {
    return impl_->random;
}
void Navigation::setSeed(std::uint64_t seed) {
    impl_->random.reseed(seed);
}

// Stores a bare pointer that build() dereferences, so a marker must be removed before it is
// destroyed. Adding it twice has no effect.
void Navigation::addSurface(NavSurface& s) {
    if (std::find(impl_->surfaces.begin(), impl_->surfaces.end(), &s) != impl_->surfaces.end()) return;
    impl_->surfaces.push_back(&s);
    impl_->dirty = true;
}
void Navigation::removeSurface(NavSurface& s) {
    // Removing a marker that isn't listed erases nothing and so causes no rebuild.
    if (std::erase(impl_->surfaces, &s)) impl_->dirty = true;
}
void Navigation::addObstacle(NavObstacle& o) {
    if (std::find(impl_->obstacles.begin(), impl_->obstacles.end(), &o) != impl_->obstacles.end()) return;
    impl_->obstacles.push_back(&o);
    impl_->dirty = true;
}
void Navigation::removeObstacle(NavObstacle& o) {
    if (std::erase(impl_->obstacles, &o)) impl_->dirty = true;
}

void Navigation::addAgent(NavAgent& a) {
    impl_->crowd.add(a);
}
void Navigation::removeAgent(NavAgent& a) {
    impl_->crowd.remove(a);
}
std::size_t Navigation::agentCount() const {
    return impl_->crowd.size();
}

bool Navigation::agentSetDestination(NavAgent& a, Vec3 target) {
    // The result is ignored: the crowd gets the request even when there is no mesh.
    impl_->ensureMesh();
    return impl_->crowd.setDestination(a, target);
}
void Navigation::agentStop(NavAgent& a) {
    impl_->crowd.stop(a);
}
void Navigation::agentResume(NavAgent& a) {
    impl_->ensureMesh();
    impl_->crowd.resume(a);
}
void Navigation::agentResetPath(NavAgent& a) {
    impl_->crowd.resetPath(a);
}
void Navigation::agentWarp(NavAgent& a, Vec3 position) {
    impl_->ensureMesh();
    impl_->crowd.warp(a, position);
}

void Navigation::frameStart() {
    // Any pending rebuild happens before the agents move, so they step on the current mesh.
    impl_->ensureMesh();
    impl_->crowd.update(impl_->engine.time().delta());
}

void Navigation::sceneUnloading() {
    // The old scene's markers leave with their objects; agents that live on are placed
    // again once the new scene's mesh is built.
    impl_->drop();
    // Without this, ensureMesh() would keep answering false after the drop until some marker or
    // setting changed.
    impl_->dirty = true;
}

}  // namespace furrow
