/*
 * Turns a scene description in JSON into a tree of engine objects, in stages that must run in
 * order. Parsing reads the root file, splices in includes, merges templates and leaves a flat
 * queue in which parents precede children. Building then walks that queue, in slices if the caller
 * wishes, and creates detached objects with their components and fields. Finishing completes the
 * queue, runs work the field readers put off and tells whether errors were collected; placing
 * hands the roots to the engine. Problems are gathered as text along the way, so one run can
 * report several.
 */
#include "platform/scene/scene_build.h"

#include <algorithm>

#include "platform/core/engine_core.h"
#include "platform/scene/class_registry.h"
#include "platform/scene/content_file.h"

namespace furrow {

namespace {
// Limits how deep includes may nest. Objects within objects have their own limit,
// kMaxObjectNesting, and the two are counted separately in expandObject.
constexpr int kMaxNesting = 16;
// Key that expandObject writes into each expanded object so that buildOne can name the source file
// in its messages.
const char* const kFileKey = "__file";

// Values in `j`, counted without recursion.
std::size_t countValues(const Json& j) {
    // The explicit stack keeps deep input from using up the call stack. Containers count as well
    // as leaves, but keys do not: {"a": [1, 2]} gives 4, for the record, the list and the two
    // numbers.
    std::size_t n = 0;
    std::vector<const Json*> open{&j};
    while (!open.empty()) {
        const Json* v = open.back();
        open.pop_back();
        ++n;
        if (v->is_structured())
            for (const Json& child : *v) open.push_back(&child);
    }
    return n;
}

std::string nameOf(const Json& desc) {
    if (desc.is_object() && desc.contains("name") && desc["name"].is_string())
        return desc["name"].get<std::string>();
    // Used in error messages only, so a missing or non-string name gets a placeholder here and is
    // not an error yet; buildOne reports it.
    return "?";
}

bool knownObjectKey(const std::string& k) {
    // kFileKey belongs here because expandObject adds it to the objects it outputs; without it
    // buildOne would report that key as unknown on each of them.
    static const char* keys[] = {"name",       "tag",      "active",   "position", "rotation", "scale",
                                 "components", "children", "template", "include",  kFileKey};
    for (const char* key : keys)
        if (k == key) return true;
    return false;
}

// Instance values win over template values; components of the same type merge their fields.
Json mergeTemplate(const Json& base, const Json& instance) {
    // Starts from the template and lays the instance over it. A template component with fields {x:
    // 1, y: 2} and an instance component of the same type with {x: 5} give {x: 5, y: 2}.
    Json out = base;
    for (auto it = instance.begin(); it != instance.end(); ++it) {
        const std::string& k = it.key();
        // This reference is the one being resolved by the caller, so copying it would send the
        // loop in expandObject back to the same template.
        if (k == "template") continue;
        if (k == "components" && out.contains("components") && it->is_array() &&
            out["components"].is_array()) {
            for (const Json& c : *it) {
                bool merged = false;
                if (c.is_object() && c.contains("type"))
                    for (Json& existing : out["components"])
                        if (existing.is_object() && existing.value("type", Json()) == c["type"]) {
                            for (auto f = c.begin(); f != c.end(); ++f) {
                                // Only fields are merged one by one. Other keys of the component,
                                // such as "enabled", are replaced, as is "fields" itself when the
                                // template's component has none.
                                if (f.key() == "fields" && existing.contains("fields") && f->is_object())
                                    for (auto g = f->begin(); g != f->end(); ++g)
                                        existing["fields"][g.key()] = *g;
                                else
                                    existing[f.key()] = *f;
                            }
                            merged = true;
                            break;
                        }
                // A component with no counterpart in the template is added. One without a "type"
                // also lands here, so that buildOne can report it.
                if (!merged) out["components"].push_back(c);
            }
        } else if (k == "children" && out.contains("children") && it->is_array() &&
                   out["children"].is_array()) {
            // Children are appended, never matched by name. expandObject relies on the instance's
            // own children being last to tell them from the template's.
            for (const Json& c : *it) out["children"].push_back(c);
        } else {
            // Everything else is replaced whole: an instance "position" takes the place of the
            // template's and is not combined with it by element.
            out[k] = *it;
        }
    }
    return out;
}
}  // namespace

SceneBuild::SceneBuild(EngineCore& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {
    // The callback captures this, so the builder must stay at the same address for as long as ctx_
    // may call it.
    ctx_.resolve = [this](const std::string& path, Object* owner) { return resolve(path, owner); };
}

// Roots that were never handed over by place() are still owned by roots_ and are destroyed with
// the builder.
SceneBuild::~SceneBuild() = default;

std::string SceneBuild::errorText() const {
    std::string s;
    for (auto& e : errors_) s += e + "\n";
    return s;
}

bool SceneBuild::readFile(const std::filesystem::path& relative, Json& out, const std::string& includedFrom) {
    std::string text, error;
    if (!readContentFile(engine_.config().contentDir, relative, text, error)) {
        // A file that cannot be read is named by the one that includes it.
        errors_.push_back((includedFrom.empty()
                               ? relative.generic_string()
                               : includedFrom + ": include \"" + relative.generic_string() + "\"") +
                          ": " + error);
        return false;
    }
    if (!parseContentJson(text, JsonKind::Scene, out, error)) {
        errors_.push_back(relative.generic_string() + ": " + error);
        return false;
    }
    // Charged on each read, so a file of 10 values included three times costs 30.
    if (!spend(countValues(out), relative.generic_string())) return false;
    if (!out.is_object()) {
        errors_.push_back(relative.generic_string() + ": expected a record with \"objects\"");
        return false;
    }
    // Unknown keys are recorded without stopping the read, so that later mistakes show up in the
    // same run. parseFile still fails, because it checks errors_ as well as the return value.
    for (auto it = out.begin(); it != out.end(); ++it)
        if (it.key() != "objects" && it.key() != "templates" && it.key() != "name")
            errors_.push_back(relative.generic_string() + ": unknown key \"" + it.key() + "\"");
    if (out.contains("templates")) {
        if (!out["templates"].is_object()) {
            errors_.push_back(relative.generic_string() +
                              ": \"templates\" must be a record of name to object");
        } else {
            for (auto it = out["templates"].begin(); it != out["templates"].end(); ++it) {
                Json t = *it;
                if (t.is_object()) t[kFileKey] = relative.generic_string();
                // All files share one table. A name defined again replaces the earlier entry, and
                // a template can be used only by objects expanded after its file was read.
                templates_[it.key()] = t;
            }
        }
    }
    return true;
}

bool SceneBuild::spend(std::size_t values, const std::string& file) {
    // Includes read twice and templates used many times can multiply a small file.
    expandedValues_ += values;
    if (expandedValues_ <= kMaxSceneValues) return true;
    // Once the budget is exceeded each later call fails too, but the message is added only the
    // first time.
    if (!overBudget_)
        errors_.push_back(file + ": the scene grows past " + std::to_string(kMaxSceneValues) +
                          " values through its includes and templates");
    overBudget_ = true;
    return false;
}

// Any failure of the JSON library or of memory while reading becomes an error of
// the file rather than the end of the game.
bool SceneBuild::parse() {
    try {
        return parseFile();
    } catch (const std::exception& e) {
        errors_.push_back(file_.generic_string() + ": cannot be read (" + e.what() + ")");
        return false;
    }
}

bool SceneBuild::parseFile() {
    Json root;
    if (!readFile(file_, root)) return false;
    // The root file goes on the stack like an include, so a file further down that includes it is
    // caught as a cycle.
    includeStack_.push_back(file_.generic_string());
    expanded_ = Json::array();
    // A file without "objects" is valid, for example one that holds only templates.
    static const Json kNoObjects = Json::array();
    bool ok = expand(root.contains("objects") ? root["objects"] : kNoObjects, file_.generic_string(), 0, 0,
                     expanded_);
    includeStack_.pop_back();
    if (!ok || !errors_.empty()) return false;
    // Creation order: parents before children, depth first, as written.
    queue_.clear();
    // Entries are pushed in reverse so that they pop in written order. For A with children B and
    // C, followed by root D, the queue becomes A (-1), B (0), C (0), D (-1), the number being the
    // parent's index.
    std::vector<std::pair<const Json*, long>> stack;
    for (auto it = expanded_.rbegin(); it != expanded_.rend(); ++it) stack.push_back({&*it, -1});
    while (!stack.empty()) {
        auto [desc, parent] = stack.back();
        stack.pop_back();
        long self = static_cast<long>(queue_.size());
        // The queue points into expanded_, which must therefore stay unchanged until building is
        // over. A parent's index is always lower than its child's, which buildRange depends on.
        queue_.push_back({desc, parent});
        if (desc->contains("children"))
            for (auto it = (*desc)["children"].rbegin(); it != (*desc)["children"].rend(); ++it)
                stack.push_back({&*it, self});
    }
    total_ = queue_.size();
    return true;
}

bool SceneBuild::expand(const Json& list, const std::string& file, int depth, int level, Json& out) {
    if (!list.is_array()) {
        errors_.push_back(file + ": \"objects\" and \"children\" must be lists");
        return false;
    }
    bool ok = true;
    // expandObject is called before ok is tested, so the remaining siblings are still checked
    // after one fails.
    for (const Json& desc : list) ok = expandObject(desc, file, depth, level, out) && ok;
    return ok;
}

bool SceneBuild::expandObject(const Json& descIn, const std::string& file, int depth, int level, Json& out) {
    // depth grows with each include and level with each step into children. Root objects have
    // depth 0, so sixteen nested includes are accepted and objects in a seventeenth are refused.
    if (depth > kMaxNesting) {
        errors_.push_back(file + ": includes nested too deeply (a cycle?)");
        return false;
    }
    // Within one file the reader has checked this already; includes and templates add levels.
    if (level >= kMaxObjectNesting) {
        errors_.push_back(file + ": object \"" + nameOf(descIn) + "\": objects nested more than " +
                          std::to_string(kMaxObjectNesting) + " levels deep through includes or templates");
        return false;
    }
    if (!descIn.is_object()) {
        errors_.push_back(file + ": an object must be a record, found " + jsonForMessage(descIn));
        return false;
    }
    if (descIn.contains("include")) {
        // An include stands for a whole list of objects, so there is no single object to which
        // other keys beside it could apply.
        if (!descIn["include"].is_string() || descIn.size() != 1) {
            errors_.push_back(file + ": an include is written {\"include\": \"file.json\"} alone");
            return false;
        }
        std::string inc = descIn["include"].get<std::string>();
        // Only files still open are compared. Including the same file twice side by side is
        // allowed, as its name is popped after each expansion.
        for (auto& open : includeStack_)
            if (open == inc) {
                errors_.push_back(file + ": includes \"" + inc + "\" inside itself");
                return false;
            }
        Json included;
        if (!readFile(inc, included, file)) return false;
        includeStack_.push_back(inc);
        static const Json kNoObjects = Json::array();
        // The included objects go straight into the caller's list at the same level, so an include
        // among children adds siblings and no extra parent.
        bool ok = expand(included.contains("objects") ? included["objects"] : kNoObjects, inc, depth + 1,
                         level, out);
        includeStack_.pop_back();
        return ok;
    }
    // Copy the object without its children: they are expanded straight from the
    // file's tree below, so a deep scene is not copied once per level.
    Json desc = Json::object();
    for (auto it = descIn.begin(); it != descIn.end(); ++it)
        if (it.key() != "children") desc[it.key()] = it.value();
    const Json* childList = descIn.contains("children") ? &descIn["children"] : nullptr;
    Json templateChildren;
    // Children are copied only when a template is involved, because mergeTemplate has to join the
    // two lists.
    if (desc.contains("template") && childList) desc["children"] = *childList;
    std::string descFile = file;
    // The templates this object is made from, the instance's own first.
    std::vector<std::string> chain;
    // Each round resolves one link. If an instance uses Orc and Orc uses Unit, Orc is merged under
    // the instance first, then Unit under the result: the instance wins over Orc, and Orc over
    // Unit. The children end up as Unit's, Orc's, then the instance's.
    while (desc.contains("template")) {
        if (!desc["template"].is_string()) {
            errors_.push_back(file + ": \"template\" must name a template");
            return false;
        }
        std::string name = desc["template"].get<std::string>();
        if (!templates_.contains(name)) {
            errors_.push_back(file + ": object \"" + nameOf(desc) + "\": unknown template \"" + name + "\"");
            return false;
        }
        // A template met again inside its own chain or its own children never ends.
        if (std::find(chain.begin(), chain.end(), name) != chain.end() ||
            std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
            errors_.push_back(file + ": template \"" + name + "\" uses itself");
            return false;
        }
        chain.push_back(name);
        // Charged for each use and before the copy is made, so a template that breaks the budget
        // is not expanded.
        if (!spend(countValues(templates_[name]), file)) return false;
        Json base = templates_[name];
        if (!base.is_object()) {
            errors_.push_back(file + ": template \"" + name + "\" is not an object");
            return false;
        }
        base.erase(kFileKey);
        desc = mergeTemplate(base, desc);
        desc.erase("template");
        // Re-read a template reference the base itself carries.
        if (templates_[name].contains("template")) desc["template"] = templates_[name]["template"];
    }
    // Set after merging, so the object is reported under the file that uses the template.
    desc[kFileKey] = descFile;
    if (!chain.empty() && desc.contains("children")) {
        // Children merged from templates and the instance.
        templateChildren = std::move(desc["children"]);
        desc.erase("children");
        childList = &templateChildren;
    }
    if (childList && childList->is_array()) {
        // The templates' children come first, the instance's own after them. Only the
        // former are inside the templates' definitions; an instance may hold another
        // instance of its own template.
        const Json& all = *childList;
        // With two template children and three of its own, the merged list has five entries: own
        // is 3, fromTemplates is 2, and indexes 0 and 1 are expanded as part of the template.
        // Without a template fromTemplates is 0. The min keeps the unsigned subtraction from
        // wrapping.
        std::size_t own =
            descIn.contains("children") && descIn["children"].is_array() ? descIn["children"].size() : 0;
        std::size_t fromTemplates = all.size() - std::min(own, all.size());
        Json children = Json::array();
        templateStack_.insert(templateStack_.end(), chain.begin(), chain.end());
        bool ok = true;
        for (std::size_t i = 0; i < fromTemplates; ++i)
            ok = expandObject(all[i], descFile, depth, level + 1, children) && ok;
        // Removes exactly the names pushed above, leaving those of enclosing templates in force
        // for the instance's own children.
        templateStack_.resize(templateStack_.size() - chain.size());
        for (std::size_t i = fromTemplates; i < all.size(); ++i)
            ok = expandObject(all[i], descFile, depth, level + 1, children) && ok;
        desc["children"] = std::move(children);
        if (!ok) return false;
    } else if (childList) {
        Json ignored = Json::array();
        return expand(*childList, descFile, depth, level + 1, ignored);  // reports the non-list
    }
    out.push_back(std::move(desc));
    return true;
}

// Searches the expanded queue, so components that come from templates and includes count. Before a
// successful parse the queue is empty and the answer is false.
bool SceneBuild::usesClass(std::string_view type) const {
    for (auto& [desc, parent] : queue_) {
        if (!desc->contains("components") || !(*desc)["components"].is_array()) continue;
        for (const Json& c : (*desc)["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                c["type"].get_ref<const std::string&>() == type)
                return true;
    }
    return false;
}

// The budget is a number of objects. True means there is nothing left to build, not that the build
// succeeded; finish() and errorText() tell that.
bool SceneBuild::step(std::size_t budget) {
    try {
        buildRange(budget);
    } catch (const std::exception& e) {
        errors_.push_back(file_.generic_string() + ": cannot be built (" + e.what() + ")");
        // Ends the build for good. built_ has not moved past the object that threw, so the loop in
        // finish() would otherwise try it again and again.
        built_ = total_;
    }
    return built_ >= total_;
}

void SceneBuild::buildRange(std::size_t budget) {
    for (std::size_t n = 0; n < budget && built_ < total_; ++n, ++built_) {
        auto [desc, parent] = queue_[built_];
        // built_objects_ runs parallel to queue_, so the parent's queue index also finds its
        // finished object.
        buildOne(*desc, parent < 0 ? nullptr : built_objects_[static_cast<std::size_t>(parent)]);
    }
}

void SceneBuild::buildOne(const Json& desc, Object* parent) {
    std::string file = desc.value(kFileKey, file_.generic_string());
    std::string name = "?";
    if (desc.contains("name") && desc["name"].is_string())
        name = desc["name"].get<std::string>();
    else
        errors_.push_back(file + ": an object without a \"name\"" +
                          (parent ? " under \"" + parent->path() + "\"" : ""));

    std::unique_ptr<Object> owned = engine_.createDetached(name);
    // The raw pointer stays usable after ownership moves to the parent or to roots_.
    Object* o = owned.get();
    if (parent)
        engine_.adoptChild(*parent, std::move(owned));
    else
        roots_.push_back(std::move(owned));
    // Exactly one entry is added per description, even for one with errors; skipping any would
    // shift the parent indexes of later objects.
    built_objects_.push_back(o);

    std::string where = file + ": object \"" + o->path() + "\"";
    ctx_.owner = o;
    ctx_.where = where;
    for (auto it = desc.begin(); it != desc.end(); ++it)
        if (!knownObjectKey(it.key())) errors_.push_back(where + ": unknown key \"" + it.key() + "\"");

    // Picks the reader from the type of the variable passed in. The result says only that the key
    // was present, not that its value was read well.
    auto readInto = [&](const char* key, auto& value) {
        if (!desc.contains(key)) return false;
        ctx_.fieldPath = {key};
        FieldType<std::remove_reference_t<decltype(value)>>::read(desc[key], value, ctx_);
        ctx_.fieldPath.clear();
        return true;
    };
    std::string tag;
    if (readInto("tag", tag)) o->setTag(tag);
    bool active = true;
    readInto("active", active);
    o->setActive(active);
    Vec3 v;
    if (readInto("position", v)) o->setLocalPosition(v);
    Quat q;
    if (readInto("rotation", q)) o->setLocalRotation(q);
    Vec3 s = Vec3::one();
    if (readInto("scale", s)) o->setLocalScale(s);

    if (!desc.contains("components")) return;
    if (!desc["components"].is_array()) {
        errors_.push_back(where + ": \"components\" must be a list");
        return;
    }
    for (const Json& cd : desc["components"]) {
        if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
            errors_.push_back(where + ": a component needs a \"type\"");
            continue;
        }
        std::string type = cd["type"].get<std::string>();
        std::string cwhere = where + ", component \"" + type + "\"";
        const ComponentClass* cls = ClassRegistry::global().find(type);
        // A class that is registered but has no factory cannot be created from a scene and is
        // reported like an unknown one.
        if (!cls || !cls->makeComponent) {
            errors_.push_back(cwhere + ": unknown component class");
            continue;
        }
        for (auto it = cd.begin(); it != cd.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                errors_.push_back(cwhere + ": unknown key \"" + it.key() + "\" (fields go under \"fields\")");
        std::unique_ptr<Component> c = ClassRegistry::global().create(type);
        // The object takes ownership; the returned reference is used to set the enabled flag and
        // the fields.
        Component& added = o->attach(std::move(c));
        if (cd.contains("enabled")) {
            if (cd["enabled"].is_boolean())
                added.setEnabled(cd["enabled"].get<bool>());
            else
                errors_.push_back(cwhere + ": \"enabled\" must be true or false");
        }
        if (!cd.contains("fields")) continue;
        if (!cd["fields"].is_object()) {
            errors_.push_back(cwhere + ": \"fields\" must be a record");
            continue;
        }
        // Messages from the field readers name the component from here on; the object's own text
        // is put back after its fields.
        ctx_.where = cwhere;
        for (auto it = cd["fields"].begin(); it != cd["fields"].end(); ++it) {
            const FieldInfo* f = cls->field(it.key());
            // Set before the lookup result is tested, so that the error for a missing field also
            // carries its name.
            ctx_.fieldPath = {it.key()};
            if (!f)
                ctx_.error("no such field in " + type);
            else
                f->json->read(added, it.value(), ctx_);
            ctx_.fieldPath.clear();
        }
        ctx_.where = where;
    }
}

Object* SceneBuild::resolve(const std::string& path, Object* owner) const {
    // Dotted paths start from the owner and yield null without one. Other paths start at a root.
    if (path.starts_with("./") || path.starts_with("../") || path == "." || path == "..")
        return owner ? owner->find(path) : nullptr;
    // Leading slashes are optional. "/Farm/Barn/Door" splits into first "Farm" and rest
    // "Barn/Door"; "Farm" and "Farm/" both leave rest empty and mean the root itself.
    std::string_view p = path;
    while (p.starts_with('/')) p.remove_prefix(1);
    auto slash = p.find('/');
    std::string_view first = p.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    // Roots of the new scene win over kept ones. A root with the right name but without the rest
    // of the path does not end the search, as another may share its name.
    for (auto& r : roots_)
        if (r->name() == first)
            if (Object* o = rest.empty() ? r.get() : r->find(rest)) return o;
    // Objects kept from earlier scenes can be named too, but not the rest of the
    // current scene: it is destroyed when this one is placed.
    for (std::size_t i = 0; i < engine_.rootCount(); ++i) {
        Object* r = engine_.root(i);
        if (r->survivesSceneLoad() && !r->destroyPending() && r->name() == first)
            if (Object* o = rest.empty() ? r : r->find(rest)) return o;
    }
    return nullptr;
}

bool SceneBuild::finish() {
    while (!step(SIZE_MAX)) {
    }
    try {
        // Runs after the build loop has ended, so work put off by a reader can reach objects that
        // come later in the queue.
        ctx_.runDeferred();
    } catch (const std::exception& e) {
        errors_.push_back(file_.generic_string() + ": cannot be built (" + e.what() + ")");
    }
    // Errors from field readers gather in ctx_ and join the others only here, so errorText()
    // called earlier does not show them.
    for (auto& e : ctx_.errors()) errors_.push_back(e);
    return errors_.empty();
}

// Does not look at errors_, so the caller must check the result of finish() first. A second call
// does nothing.
void SceneBuild::place() {
    if (placed_) return;
    placed_ = true;
    engine_.beginActivationBatch();
    for (auto& r : roots_) engine_.adoptRoot(std::move(r));
    // The moved-from pointers are null, and resolve() dereferences each entry of roots_, so they
    // must not stay in the list.
    roots_.clear();
    engine_.endActivationBatch();
}

}  // namespace furrow
