/*
 * Loads a folder of JSON content into a world, all or nothing. Pack::load drives PackLoad through
 * fixed steps: read the project file, read the asset and template files, build every template and
 * scene once and discard them, then join the world if no error was added. Loader does the
 * building, and defers references as fixups that run once their possible targets exist. New assets
 * wait in Staging until the join. The scene and template builders left behind share Pack::Data and
 * start a fresh LoadSession for each later build.
 */
#include "engine/content/Pack.h"

#include "engine/content/JsonNode.h"
#include "engine/content/PackFiles.h"
#include "engine/content/Sources.h"
#include "engine/content/Suggest.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

namespace engine::content {

namespace {

// A function-local static is made on first use, so checks can be registered from static
// initialisers of other source files in any order.
std::unordered_map<std::type_index, std::function<std::string(const std::string&)>>& fileChecks() {
    static std::unordered_map<std::type_index, std::function<std::string(const std::string&)>>
        checks;
    return checks;
}

// Shares the parsed document, since the nodes read from it point into its tree.
struct ParsedFile {
    std::string name;
    std::shared_ptr<JsonDocument> doc;
};

struct SceneEntry {
    std::string name;
    // -1 means that the scene has no build index and is reached by name.
    int buildIndex = -1;
    std::vector<ParsedFile> fragments;
};

// Assets made while a pack loads: they join the world's database only when the whole
// pack loaded without an error.
struct Staging {
    // In the order they were made, which is also the order they join the world. Assets made from
    // files have an empty id here.
    std::vector<std::pair<std::string, std::unique_ptr<Asset>>> assets;
    // Points into `assets`, which owns the objects; both are filled together in Loader::addAsset.
    std::unordered_map<std::string, Asset*> byId;
    // Asset id to the place that first defined it, for the message about a second definition.
    std::unordered_map<std::string, std::string> definedAt;
    std::vector<std::unique_ptr<Asset>> refused; // kept until the load ends
    // Checks that need all files read first; PackLoad::buildOnce runs them.
    std::vector<std::function<void()>> afterLoad;
};

// One build of content: the pack's load (which reports to its error and warning lists
// and finds the pack's assets in its staging, not yet in the world), or a scene or
// template built later in play (which logs). Every loader of the build shares it,
// down to the templates that the scene places.
struct LoadSession {
    std::vector<LoadError>* errors = nullptr;   // null: errors are logged
    std::vector<LoadError>* warnings = nullptr; // null: see Loader::warningAt
    Staging* staging = nullptr;                 // null: assets are in the world
    // Decode each file asset fully as it is made (check), not only its header.
    bool verifyFiles = false;
    // The templates being built, outermost first: one that holds itself would never end.
    std::vector<const ObjectTemplate*> building;
};

std::string join(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

// "unknown type 'IntVarable' (did you mean 'IntVariable'?)"
std::string unknownType(const std::string& name, Kind kind) {
    // Only names of the wanted kind are candidates, so a misspelt component never brings up the
    // name of an asset.
    std::vector<std::string> names;
    for (const TypeInfo* t : Registry::instance().all())
        if (t->kind == kind)
            names.push_back(t->name);
    return "unknown type '" + name + "'" + didYouMean(name, names);
}

// Reports each member of `n` that is not in `allowed` and returns normally, so the caller goes on
// to read the members it knows and one load can report several problems.
void checkMembers(const Node& n, LoadContext& ctx, std::initializer_list<const char*> allowed,
                  const char* what) {
    for (const std::string& key : n.memberNames()) {
        bool ok =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
        if (!ok) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            ctx.error(*n.member(key),
                      "unknown member '" + key + "' of " + what + " (" + join(names) + ")");
        }
    }
}

} // namespace

// What outlives the loading of a pack. The Pack handle, the loaders and the scene and template
// builders hold it through shared pointers, so the parsed files stay as long as something may
// still build from them.
struct Pack::Data {
    explicit Data(const std::string& f) : folder(f), files(f) {}
    std::string folder;
    PackFiles files;
    PackSummary summary;
    // A build index or a scene name. The default 0 stands when the project gives no "startScene",
    // and readStartScene then insists on a scene with index 0.
    std::variant<int, std::string> start = 0;
    // Registered scene builders look their entry up by position, so the order must not change
    // after PackLoad::joinWorld.
    std::vector<SceneEntry> scenes;
    // Documents that later builds still read; see Loader::keepFile.
    std::vector<std::shared_ptr<const void>> kept;
    // The type is part of the key, so one file used as two asset types gives two assets. The
    // pointers do not own; the staging or the world does.
    std::map<std::pair<std::string, std::string>, Asset*> fileAssets; // (type, path)
    std::vector<std::string> scripts;                                 // pack-relative
    // The pack's own templates: what to build for each, so that a scene placing one
    // builds it within its own session.
    struct TemplateSource {
        std::shared_ptr<const Node> object;
        std::string file;
    };
    // Keyed by the address of the template asset. A template missing here is built through its own
    // builder instead.
    std::unordered_map<const ObjectTemplate*, TemplateSource> templates;
};

namespace {

// The loading context: reports errors (collected while a pack loads, logged when a
// scene or template is built later), finds assets and the objects of the scene or
// template being built, and runs the deferred reference fixups.
class Loader final : public PackContext {
public:
    // The last three members are read from session_, not from the moved-from parameter, so
    // session_ must stay declared before them.
    Loader(World& w, std::shared_ptr<Pack::Data> d, std::shared_ptr<LoadSession> session)
        : world_(w), data_(std::move(d)), session_(std::move(session)), errors_(session_->errors),
          warnings_(session_->warnings), staging_(session_->staging) {}

    World& world() override { return world_; }
    void error(const Node& at, const std::string& m) override { errorAt(location(at), m); }
    // Gives for example "scenes/hall.json: /objects/0/name", with the file last passed to setFile.
    std::string location(const Node& at) override { return file_ + ": " + at.pointer(); }
    // The place of an object made from `at`, for messages after the load.
    void recordAt(const Object& o, const Node& at) {
        std::string folder = data_->folder;
        // Trailing slashes go so that "packs/demo//" and "packs/demo" record the same source; the
        // size test keeps a lone "/" from becoming empty.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        recordSource(o, folder + "/" + location(at));
    }
    void errorAt(const std::string& where, const std::string& m) override {
        ++errorCount_;
        // While a pack loads the message joins the caller's list, which makes the load fail; in a
        // later build it only reaches the log.
        if (errors_)
            errors_->push_back({where, m});
        else
            world_.log().error(where + ": " + m);
    }
    // A build after the load (a scene loaded in play) says nothing: the load built
    // everything once and reported its warnings then.
    void warningAt(const std::string& where, const std::string& m) override {
        // An error list without a warning list means that the pack is loading for a caller who did
        // not ask for warnings, so they are logged. That is at warning level, which ErrorCollector
        // does not count as an error.
        if (warnings_)
            warnings_->push_back({where, m});
        else if (errors_)
            world_.log().warning(where + ": " + m);
    }
    // Waits for runFixups of this same loader. A sibling has a list of its own, so whoever makes
    // one must run its fixups too.
    void defer(std::function<void()> fixup) override { fixups_.push_back(std::move(fixup)); }

    Asset* asset(const std::string& id) override {
        // Staging is searched first because the pack's assets are not in the world until the load
        // succeeds; without this, files of one pack could not refer to each other.
        if (staging_)
            if (auto it = staging_->byId.find(id); it != staging_->byId.end())
                return it->second;
        return world_.assets().find(id);
    }
    // Looks only among objects of this build, by full path such as "Room/Door"; null when there is
    // none.
    SceneObject* sceneObject(const std::string& path) override {
        auto it = objects_.find(path);
        return it == objects_.end() ? nullptr : it->second;
    }
    // The paths come from a hash map, so their order is not fixed.
    std::vector<std::string> sceneObjectPaths() const override {
        std::vector<std::string> paths;
        for (auto& [path, o] : objects_)
            paths.push_back(path);
        return paths;
    }

    // Makes an asset from a file of the pack, or returns the one made earlier for the same type
    // and path. Null after reporting. A failure is not remembered, so each place that names a
    // broken file reports it.
    Asset* fileAsset(const Node& at, std::type_index type, const std::string& path) override {
        const TypeInfo* t = Registry::instance().find(type);
        if (!t || !t->fromFile) {
            error(at, "a " + Registry::instance().nameOf(type) + " is not made from a file");
            return nullptr;
        }
        std::string err;
        auto abs = data_->files.resolveFile(path, err);
        if (!abs) {
            error(at, err);
            return nullptr;
        }
        // Keyed by the path relative to the pack's root, with forward slashes, instead of the text
        // content wrote.
        std::string key = abs->lexically_relative(data_->files.root()).generic_string();
        if (auto it = data_->fileAssets.find({t->name, key}); it != data_->fileAssets.end())
            return it->second;
        std::unique_ptr<Asset> a = t->fromFile(abs->string(), err);
        // The registered check runs only when full verification was asked for and the plain load
        // gave an asset; its text becomes the failure reason.
        if (a && session_->verifyFiles)
            if (auto check = fileChecks().find(type); check != fileChecks().end())
                err = check->second(abs->string());
        // A non-empty `err` refuses the asset even when one was made, which is how a failed check
        // gets reported. The asset is then freed on return.
        if (!a || !err.empty()) {
            error(at,
                  "cannot load " + t->name + " '" + path + "'" + (err.empty() ? "" : ": " + err));
            return nullptr;
        }
        if (a->name().empty())
            a->setName(key);
        Asset* raw = a.get();
        // Staged with an empty id and left out of byId, so asset() cannot find it by id in the
        // staging; later uses find it through fileAssets.
        if (staging_)
            staging_->assets.emplace_back("", std::move(a));
        else
            world_.assets().add(std::move(a), "", true);
        // `raw` was taken before the move above, since `a` is null by now.
        data_->fileAssets[{t->name, key}] = raw;
        return raw;
    }

    std::optional<std::string> packPath(const Node& at, const std::string& relative) override {
        std::string err;
        auto abs = data_->files.resolve(relative, err);
        if (!abs) {
            error(at, err);
            return std::nullopt;
        }
        return abs->string();
    }

    const std::string& file() const override { return file_; }

    // A refused asset is kept until the load ends: its fields may already be read, with
    // references waiting to be set into it.
    Asset* addAsset(const Node& at, const std::string& id, std::unique_ptr<Asset> asset) override {
        // Stays empty when the id is free. The tests run in turn: empty id, id already staged, id
        // already in the world. Without staging the second test uses a default-constructed
        // iterator, and the check of staging_ before the comparison keeps that iterator from being
        // compared.
        std::string problem;
        if (id.empty())
            problem = "an asset needs a non-empty \"id\"";
        else if (auto it = staging_ ? staging_->definedAt.find(id)
                                    : std::unordered_map<std::string, std::string>::iterator();
                 staging_ && it != staging_->definedAt.end())
            problem = "duplicate asset id '" + id + "' (first defined at " + it->second + ")";
        else if (world_.assets().find(id))
            problem = "duplicate asset id '" + id + "' (already in the world)";
        if (!problem.empty()) {
            error(at, problem);
            (staging_ ? staging_->refused : *refused_).push_back(std::move(asset));
            return nullptr;
        }
        Asset* raw = asset.get();
        // Assets without a name go by their id, so a name must be set before the asset is added.
        if (raw->name().empty())
            raw->setName(id);
        recordAt(*raw, at);
        // Outside a pack load there is nothing to wait for, so the asset enters the world at once.
        if (!staging_) {
            world_.assets().add(std::move(asset), id, true);
            return raw;
        }
        // The three staging tables change together: byId for lookups, definedAt for duplicate
        // reports, assets for ownership.
        staging_->byId[id] = raw;
        staging_->definedAt[id] = location(at);
        staging_->assets.emplace_back(id, std::move(asset));
        return raw;
    }

    void afterLoad(std::function<void()> check) override {
        // Without staging no load is in progress and nothing would run the check, so it is
        // dropped.
        if (staging_)
            staging_->afterLoad.push_back(std::move(check));
    }
    // Keeps the current document alive as long as the pack's data and also hands it to the caller.
    // Needed by whoever stores a node for later, since nodes only refer into their document. Null
    // when setFile was given no document.
    std::shared_ptr<const void> keepFile() override {
        if (current_)
            data_->kept.push_back(current_);
        return current_;
    }

    // ---- building -------------------------------------------------------------

    void setFile(const std::string& name, std::shared_ptr<JsonDocument> doc = nullptr) {
        // Every later message names this file. Leaving out the document clears the current one, so
        // keepFile then returns null.
        file_ = name;
        current_ = std::move(doc);
    }
    // A loader for another build that reports to the same place.
    Loader sibling() const { return Loader(world_, data_, session_); }
    const std::shared_ptr<Pack::Data>& data() const { return data_; }
    int errorCount() const { return errorCount_; }
    // Objects this loader made without a parent, in build order; buildAndDiscard destroys them
    // through this list.
    const std::vector<SceneObject*>& roots() const { return roots_; }

    // Call it when everything the references may name has been made.
    void runFixups() {
        // A fixup may defer more (a reference inside a part read late).
        while (!fixups_.empty()) {
            // The list is moved out before it runs, because a fixup that calls defer would
            // otherwise grow the vector being walked.
            auto fixups = std::move(fixups_);
            // A moved-from vector has no promised content, so it is emptied before fixups add to
            // it.
            fixups_.clear();
            for (auto& f : fixups)
                f();
        }
    }

    // Builds one object and its descendants. It first creates the object or places a template,
    // then registers the path, then applies the members written here on top, so these override
    // what the template set. Most errors are reported and reading goes on; null comes back only
    // for a value that is no object or a template that fails. References deferred on the way wait
    // for the caller's runFixups.
    SceneObject* buildObject(const Node& n, Transform* parent, const std::string& parentPath) {
        if (!n.isObject()) {
            error(n, std::string("expected a scene object {\"name\": ...}, found ") +
                         Node::typeName(n.type()));
            return nullptr;
        }
        checkMembers(
            n, *this,
            {"name", "template", "tag", "layer", "active", "transform", "components", "children"},
            "a scene object");
        auto templateNode = n.member("template");
        // Stands in when the name is missing or bad, so the rest of the object can still be read
        // and its errors found.
        std::string name = "GameObject";
        if (auto nn = n.member("name"); !nn) {
            // An object placed from a template may leave out its name and keep the template's.
            if (!templateNode)
                error(n, "a scene object needs a \"name\"");
        } else if (!nn->isString() || nn->text().empty())
            error(*nn, "expected a non-empty text as the object's name");
        else if (nn->text().find('/') != std::string::npos)
            error(*nn, "an object's name may not contain '/' (paths use it)");
        else
            name = nn->text();

        SceneObject* o = nullptr;
        if (templateNode) {
            o = instantiate(*templateNode, parent);
            if (!o)
                return nullptr;
            // Renames only when a name was written; the default above must not replace the
            // template's name.
            if (n.member("name"))
                o->setName(name);
            // Taken from the object itself, so the path below matches the name it really has.
            name = o->name();
        } else {
            o = world_.createObject(name, parent);
        }
        if (!parent)
            roots_.push_back(o);
        recordAt(*o, n);
        // "Door" under "Room" gets the path "Room/Door"; at the top level the path is the bare
        // name.
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // Must follow the renaming, since the paths of the template's inner objects begin with
        // this object's path.
        if (templateNode)
            addPaths(o->transform(), path);
        objects_.try_emplace(path, o); // the first of equally named siblings owns the path

        if (auto tag = n.member("tag")) {
            std::string t;
            Codec<std::string>::read(*tag, t, *this);
            // An empty tag changes nothing, so an object from a template keeps the tag it has.
            if (!t.empty())
                o->setTag(t);
        }
        if (auto layer = n.member("layer")) {
            int l = 0;
            Codec<int>::read(*layer, l, *this);
            // 0 and 31 are accepted; 32 or -1 is reported and the layer stays as it was.
            if (l < 0 || l > 31)
                error(*layer, "layer " + std::to_string(l) + " is outside 0..31");
            else
                o->setLayer(l);
        }
        if (auto active = n.member("active")) {
            bool a = true;
            Codec<bool>::read(*active, a, *this);
            o->setActive(a);
        }
        if (auto tr = n.member("transform"))
            readTransform(*tr, o->transform());
        // On an object placed from a template these come in addition to the components it already
        // has.
        if (auto comps = n.member("components")) {
            if (!comps->isArray())
                error(*comps, std::string("expected an array of components, found ") +
                                  Node::typeName(comps->type()));
            else
                for (size_t i = 0; i < comps->size(); ++i)
                    addComponent(*comps->at(i), *o);
        }
        // depth_ is 0 for a top-level object and grows by one for each level of children, so with
        // a limit of 256 an object at depth 256 is built but its own children are refused. This
        // bounds the recursion.
        if (auto children = n.member("children"); children && depth_ >= Node::kMaxDepth) {
            error(*children,
                  "objects nest deeper than " + std::to_string(Node::kMaxDepth) + " levels");
        } else if (children) {
            ++depth_;
            if (!children->isArray())
                error(*children, std::string("expected an array of scene objects, found ") +
                                     Node::typeName(children->type()));
            else
                for (size_t i = 0; i < children->size(); ++i)
                    buildObject(*children->at(i), &o->transform(), path);
            // Undoes the increment on both paths above, so that siblings are counted at the same
            // depth.
            --depth_;
        }
        return o;
    }

    // The objects of one scene, from all of its fragment files in order.
    void buildScene(const SceneEntry& scene) {
        for (auto& frag : scene.fragments) {
            // Set for each fragment, so that messages name the file the object is written in.
            setFile(frag.name, frag.doc);
            auto root = frag.doc->root();
            if (!root->isObject()) {
                error(*root, "a scene file is an object {\"objects\": [...]}");
                // A bad fragment is skipped and the others are still built, so their errors show
                // up in the same load.
                continue;
            }
            checkMembers(*root, *this, {"objects"}, "a scene file");
            auto objects = root->member("objects");
            if (!objects)
                continue;
            if (!objects->isArray()) {
                error(*objects, std::string("expected an array of scene objects, found ") +
                                    Node::typeName(objects->type()));
                continue;
            }
            for (size_t i = 0; i < objects->size(); ++i)
                buildObject(*objects->at(i), nullptr, "");
        }
        // Once, after all fragments, so an object can refer to one from a later fragment; objects_
        // spans the whole scene.
        runFixups();
    }

private:
    // An object made from a template named in a scene or another template; null after
    // reporting when there is no such template.
    SceneObject* instantiate(const Node& at, Transform* parent) {
        if (!at.isString() || at.text().empty()) {
            error(at, "expected a template id");
            return nullptr;
        }
        // A missing asset, one of another type and a template without a builder all end here; the
        // second lookup below only picks the message.
        auto* tmpl = dynamic_cast<ObjectTemplate*>(asset(at.text()));
        if (!tmpl || !tmpl->builder) {
            error(at, asset(at.text()) ? "asset '" + at.text() + "' is not an object template"
                                       : "no template with id '" + at.text() + "'");
            return nullptr;
        }
        // A template that holds itself, directly or not, would never end.
        auto& building = session_->building;
        // If A places B and B places A, the list holds A and B when A comes up again, and the
        // error ends the recursion. This works because all loaders of a build share one session.
        if (std::find(building.begin(), building.end(), tmpl) != building.end()) {
            error(at, "template '" + at.text() + "' contains itself");
            return nullptr;
        }
        building.push_back(tmpl);
        SceneObject* o = nullptr;
        if (auto own = data_->templates.find(tmpl); own != data_->templates.end()) {
            // One of this pack's: built in this session, reporting where this build does.
            Loader inner = sibling();
            // Errors inside the template name the template's own file, not the scene that places
            // it.
            inner.setFile(own->second.file);
            // The empty parent path makes paths inside the template start at its own root object,
            // wherever it is placed.
            o = inner.buildObject(*own->second.object, parent, "");
            // Run before returning, while `inner` and its table of paths still exist, so
            // references written in the template are looked up among the template's own objects.
            inner.runFixups();
        } else {
            // Not one of this pack's templates: its builder gets neither this session nor its
            // error list. Error lines it logs during a pack load are still picked up by
            // ErrorCollector.
            o = tmpl->builder(world_, parent);
        }
        // Pairs with the push above. A return between the two would leave the template marked as
        // being built, and its next use would be reported as containing itself.
        building.pop_back();
        if (!o)
            error(at, "template '" + at.text() + "' could not be built");
        return o;
    }

    // The objects of an instantiated template, by path, for the rest of the scene.
    void addPaths(Transform& t, const std::string& path) {
        // Walks the live transforms, so objects from nested templates are included: a "Door"
        // placed in "Room" with a child "Knob" adds "Room/Door/Knob". The first of equal paths is
        // kept.
        for (Transform* child : t.children()) {
            std::string p = path + "/" + child->object().name();
            objects_.try_emplace(p, &child->object());
            addPaths(*child, p);
        }
    }

    // Sets only the parts that are written, so an object from a template keeps its other values.
    void readTransform(const Node& n, Transform& t) {
        if (!n.isObject()) {
            error(n, "expected a transform {\"position\", \"rotation\", \"scale\"}");
            return;
        }
        checkMembers(n, *this, {"position", "rotation", "scale"}, "a transform");
        if (auto p = n.member("position")) {
            Vec3 v;
            Codec<Vec3>::read(*p, v, *this);
            t.setLocalPosition(v);
        }
        if (auto r = n.member("rotation")) {
            Quat q;
            Codec<Quat>::read(*r, q, *this);
            t.setLocalRotation(q);
        }
        if (auto s = n.member("scale")) {
            // Starts at 1 on each axis, so an axis the read leaves untouched does not scale the
            // object.
            Vec3 v{1, 1, 1};
            Codec<Vec3>::read(*s, v, *this);
            t.setLocalScale(v);
        }
    }

    // Makes a component by its registered type name, attaches it and then reads its fields.
    // Anything wrong with the type is reported and the component is skipped, while the object
    // stays.
    void addComponent(const Node& n, SceneObject& o) {
        auto& reg = Registry::instance();
        if (!n.isObject()) {
            error(n, std::string("expected a component {\"type\": ...}, found ") +
                         Node::typeName(n.type()));
            return;
        }
        auto typeNode = n.member("type");
        if (!typeNode || !typeNode->isString()) {
            error(n, "a component needs a \"type\"");
            return;
        }
        const TypeInfo* t = reg.find(typeNode->text());
        if (!t) {
            error(*typeNode, unknownType(typeNode->text(), Kind::Component));
            return;
        }
        if (t->kind != Kind::Component) {
            error(*typeNode, "'" + t->name + "' is not a component");
            return;
        }
        // The base Component is registered too, as a callback target, but content may not create a
        // bare one.
        if (!t->create || t->type == typeid(Component)) {
            error(*typeNode, "'" + t->name + "' cannot be made (it is abstract)");
            return;
        }
        std::unique_ptr<Object> made = t->create();
        auto* c = dynamic_cast<Component*>(made.get());
        // Ownership is still with `made` here, so an object of another class is freed on this
        // return.
        if (!c)
            return;
        made.release();
        // Attached before its fields are read, so that a field which looks at the component's
        // object or world finds one.
        o.addComponent(std::unique_ptr<Component>(c));
        recordAt(*c, n);
        if (auto en = n.member("enabled")) {
            bool e = true;
            Codec<bool>::read(*en, e, *this);
            // Acts only on false; a written true leaves the component as it was created.
            if (!e)
                c->setEnabled(false);
        }
        // The two names in the list were dealt with above and are no fields of the component.
        reg.readFields(*t, t->fromObject(c), n, *this, {"type", "enabled"});
    }

    World& world_;
    std::shared_ptr<Pack::Data> data_;
    std::shared_ptr<LoadSession> session_;
    std::vector<LoadError>* errors_;
    std::vector<LoadError>* warnings_;
    Staging* staging_;
    std::string file_;
    std::shared_ptr<JsonDocument> current_;
    std::vector<std::function<void()>> fixups_;
    // Path to object for this build alone. The first object to take a path keeps it.
    std::unordered_map<std::string, SceneObject*> objects_;
    std::vector<SceneObject*> roots_;
    // Holds refused assets when there is no staging. A shared pointer, because a vector of unique
    // pointers would make Loader uncopyable, and readTemplateFile captures a Loader in a
    // std::function, which needs a copyable target.
    std::shared_ptr<std::vector<std::unique_ptr<Asset>>> refused_ =
        std::make_shared<std::vector<std::unique_ptr<Asset>>>();
    int errorCount_ = 0;
    int depth_ = 0;
};

// Builds with `build`, then takes the objects down before any of them ran: a check
// that finds every error of a scene or template without side effects.
void buildAndDiscard(World& world, Loader& loader, const std::function<void()>& build) {
    // Declared first, so the batch ends only after the build and the destruction below. Give each
    // call a fresh loader, since roots() still lists the destroyed objects afterwards.
    World::Batch batch(world);
    build();
    for (SceneObject* root : loader.roots())
        world.destroyImmediate(root);
}

// ---- the built-in kinds of files -----------------------------------------------------

// An asset file lists its assets under `key`.
void readAssetList(const Node& root, PackContext& ctx, const char* key) {
    auto& reg = Registry::instance();
    if (!root.isObject()) {
        ctx.error(root, std::string("expected an object {\"") + key + "\": [...]}");
        return;
    }
    for (const std::string& k : root.memberNames())
        if (k != key)
            ctx.error(*root.member(k),
                      "unknown member '" + k + "' (this file lists \"" + key + "\")");
    auto list = root.member(key);
    // A file without the list is allowed and adds nothing.
    if (!list)
        return;
    if (!list->isArray()) {
        ctx.error(*list, std::string("expected an array of assets, found ") +
                             Node::typeName(list->type()));
        return;
    }
    // Each entry stands alone: a faulty one is reported and skipped, and the rest are still read.
    for (size_t i = 0; i < list->size(); ++i) {
        auto entry = list->at(i);
        if (!entry->isObject()) {
            ctx.error(*entry,
                      std::string("expected an asset {\"id\", \"type\", fields...}, found ") +
                          Node::typeName(entry->type()));
            continue;
        }
        auto idNode = entry->member("id");
        auto typeNode = entry->member("type");
        if (!idNode || !idNode->isString() || idNode->text().empty()) {
            ctx.error(idNode ? *idNode : *entry, "an asset needs an \"id\" (a non-empty text)");
            continue;
        }
        if (!typeNode || !typeNode->isString()) {
            ctx.error(typeNode ? *typeNode : *entry, "an asset needs a \"type\" (a text)");
            continue;
        }
        const TypeInfo* t = reg.find(typeNode->text());
        if (!t) {
            ctx.error(*typeNode, unknownType(typeNode->text(), Kind::Asset));
            continue;
        }
        if (t->kind != Kind::Asset) {
            ctx.error(*typeNode, "'" + t->name + "' is not an asset");
            continue;
        }
        // A template needs a builder made from its "object", which only readTemplateFile sets up.
        // Tested ahead of the general checks so that the message says where templates belong.
        if (t->type == typeid(ObjectTemplate)) {
            ctx.error(*typeNode, "object templates are defined in template files");
            continue;
        }
        if (t->fromFile) {
            ctx.error(*typeNode,
                      "a " + t->name + " is made from a file: name the file where one is wanted");
            continue;
        }
        if (!t->create) {
            ctx.error(*typeNode, "'" + t->name + "' cannot be made (it is abstract)");
            continue;
        }
        std::unique_ptr<Object> made = t->create();
        auto* a = dynamic_cast<Asset*>(made.get());
        if (!a)
            continue;
        // Released only after the cast succeeded, so a made object that is no asset is freed by
        // `made`.
        made.release();
        std::unique_ptr<Asset> owned(a);
        // Read ahead of addAsset, which would otherwise use the id as the name. An empty name
        // still ends up as the id.
        if (auto nameNode = entry->member("name")) {
            std::string name;
            Codec<std::string>::read(*nameNode, name, ctx);
            owned->setName(name);
        }
        // The asset is added before its fields are read, so its id can already be found while they
        // are. The fields of a refused asset are not read.
        Asset* added = ctx.addAsset(*idNode, idNode->text(), std::move(owned));
        if (added)
            reg.readFields(*t, t->fromObject(added), *entry, ctx, {"id", "type", "name"});
    }
}

void readTemplateFile(const Node& root, PackContext& ctx) {
    // Relies on the context being a Loader, which holds because PackLoad::readFiles passes its own
    // loader.
    auto& loader = static_cast<Loader&>(ctx);
    if (!root.isObject()) {
        ctx.error(root, "a template file is an object {\"templates\": [...]}");
        return;
    }
    checkMembers(root, ctx, {"templates"}, "a template file");
    auto list = root.member("templates");
    if (!list)
        return;
    if (!list->isArray()) {
        ctx.error(*list, std::string("expected an array of templates, found ") +
                             Node::typeName(list->type()));
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        auto entry = list->at(i);
        if (!entry->isObject()) {
            ctx.error(*entry, "expected a template {\"id\": ..., \"object\": {...}}");
            continue;
        }
        checkMembers(*entry, ctx, {"id", "object"}, "a template");
        auto idNode = entry->member("id");
        if (!idNode || !idNode->isString() || idNode->text().empty()) {
            ctx.error(idNode ? *idNode : *entry, "a template needs an \"id\" (a non-empty text)");
            continue;
        }
        // Shared because the builder, the pack's template table and the later check all keep this
        // node. A missing member gives a null pointer, caught below.
        std::shared_ptr<Node> object(entry->member("object").release());
        if (!object) {
            ctx.error(*entry, "a template needs an \"object\"");
            continue;
        }
        // The node refers into the file's document, so the builder captures the document along
        // with it.
        auto keep = ctx.keepFile();
        std::string file = ctx.file();
        std::shared_ptr<Pack::Data> data = loader.data();
        auto tmpl = std::make_unique<ObjectTemplate>();
        // Instantiated by code in play (pools, spawners): a build of its own, which logs.
        tmpl->builder = [data, keep, object, file](World& w, Transform* parent) -> SceneObject* {
            // The empty session has no error list and no staging, so errors are logged and assets
            // are looked up in the world. Capturing `data` keeps the pack's content alive as long
            // as the template.
            Loader l(w, data, std::make_shared<LoadSession>());
            l.setFile(file);
            SceneObject* root = l.buildObject(*object, parent, "");
            l.runFixups();
            return root;
        };
        // Taken before the template is moved away; it is the key under which instantiate finds the
        // source.
        const ObjectTemplate* made = tmpl.get();
        // A template refused for its id gets neither an entry in the table nor a trial build.
        if (!ctx.addAsset(*idNode, idNode->text(), std::move(tmpl)))
            continue;
        data->templates[made] = {object, file};
        Loader check = loader.sibling();
        // Delayed until all files are read, because this template may place one defined further
        // on. The lambda is mutable since building changes the captured loader.
        ctx.afterLoad([check, object, file]() mutable {
            check.setFile(file);
            buildAndDiscard(check.world(), check, [&] {
                check.buildObject(*object, nullptr, "");
                check.runFixups();
            });
        });
    }
}

void readAssetFile(const Node& root, PackContext& ctx) {
    readAssetList(root, ctx, "assets");
}

// ---- the project file ------------------------------------------------------------

struct KindFiles {
    // Points into the table of kinds, which registering another kind can move, so none may be
    // registered while a pack loads.
    const FileKind* kind;
    std::vector<std::string> files;
};

// Reads a list of file entries (one text or an array of texts) into pack-relative names.
std::vector<std::string> readFileList(const Node& n, LoadContext& ctx, const PackFiles& files) {
    std::vector<std::string> out;
    auto one = [&](const Node& e) {
        if (!e.isString()) {
            ctx.error(e, std::string("expected a file, folder or pattern (a text), found ") +
                             Node::typeName(e.type()));
            return;
        }
        std::string err;
        auto found = files.expand(e.text(), err);
        // An entry with an error does not stop the others, and any files it did yield are kept.
        if (!err.empty())
            ctx.error(e, err);
        out.insert(out.end(), found.begin(), found.end());
    };
    if (n.isArray())
        for (size_t i = 0; i < n.size(); ++i)
            one(*n.at(i));
    else
        one(n);
    // Sorted as one list after all entries are expanded, so the order in which the project writes
    // them does not decide the reading order.
    PackFiles::sortByFileName(out);
    return out;
}

// Reads and parses one file of the pack; null after adding an error. Duplicate members are errors
// as well, but the document is still returned so that its content gets checked too.
std::shared_ptr<JsonDocument> parseFile(const PackFiles& files, const std::string& name,
                                        std::vector<LoadError>& errors) {
    std::string text, err;
    if (!files.read(name, text, err)) {
        errors.push_back({name, err});
        return nullptr;
    }
    std::string pointer;
    auto doc = JsonDocument::parse(text, err, &pointer);
    if (!doc) {
        // A syntax error has no pointer, as its message gives line and column; other faults add
        // the pointer to the file name.
        errors.push_back({pointer.empty() ? name : name + ": " + pointer, err});
        return nullptr;
    }
    for (auto& p : doc->duplicateMembers()) {
        // The text after the last slash is the key: "/objects/0/name" gives "name". A slash inside
        // a key is escaped in the pointer, so it cannot split the key here.
        std::string key = p.substr(p.rfind('/') + 1);
        errors.push_back({name + ": " + p, "member '" + key + "' is given twice in one object"});
    }
    return std::shared_ptr<JsonDocument>(doc.release());
}

// Keeps the first of equal entries from `from` on.
void dropRepeats(std::vector<LoadError>& list, size_t from) {
    // Two entries are equal when place and message both match. With `from` 1, the list x, a, b, a
    // becomes x, a, b; what the caller had before `from` is left alone.
    std::vector<LoadError> unique;
    for (size_t i = from; i < list.size(); ++i)
        if (std::none_of(unique.begin(), unique.end(), [&](const LoadError& e) {
                return e.where == list[i].where && e.message == list[i].message;
            }))
            unique.push_back(list[i]);
    list.resize(from);
    list.insert(list.end(), unique.begin(), unique.end());
}

// Error lines logged while the pack loads (a type's own checks) count as load errors.
struct ErrorCollector : LogSink {
    // Listens from construction to destruction, so its scope in Pack::load decides which log lines
    // count.
    explicit ErrorCollector(Log& l, std::vector<LoadError>& e) : log(l), errors(e) {
        log.addSink(this);
    }
    ~ErrorCollector() override { log.removeSink(this); }
    void write(const LogLine& line) override {
        // The place is empty because a log line carries no position in the content. The loader's
        // own errors do not come through here during a load, as they go straight to the list.
        if (line.level == LogLevel::Error)
            errors.push_back({"", "logged while loading: " + line.text});
    }
    Log& log;
    std::vector<LoadError>& errors;
};

} // namespace

// ---- file kinds ------------------------------------------------------------------

static std::vector<FileKind>& kindTable() {
    // Made on first use, for the same reason as fileChecks: kinds are registered by static
    // initialisers.
    static std::vector<FileKind> kinds;
    return kinds;
}

bool registerFileCheck(std::type_index type,
                       std::function<std::string(const std::string& absolutePath)> check) {
    // The first check for a type stays; a second one is ignored and gives false.
    return fileChecks().emplace(type, std::move(check)).second;
}

bool registerFileKind(FileKind kind, std::source_location where) {
    // The project file's own members are taken.
    [[maybe_unused]] static const bool ownMembers = [] {
        // Done once, on the first registration and ahead of its own claim, so that no kind can
        // take a key which readMembers already treats in its own way.
        for (const char* own : {"name", "scenes", "startScene", "streamingAssets", "scripts"})
            claimName("file kind", own);
        return true;
    }();
    if (!claimName("file kind", kind.key, where))
        return false;
    auto& kinds = kindTable();
    kinds.push_back(std::move(kind));
    // Kinds with a lower order are read first, and equal orders keep the order of registration.
    // The built-in kinds use 0 and 10, so a kind with order 5 is read between assets and
    // templates.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const FileKind& a, const FileKind& b) { return a.order < b.order; });
    return true;
}

// Runs during static initialisation, so both kinds are in the table before a pack is loaded from
// main.
[[maybe_unused]] static const bool builtInKinds = [] {
    registerFileKind(
        {"assets", "asset files: {\"assets\": [{\"id\", \"type\", fields...}]}", 0, readAssetFile});
    registerFileKind({"templates", "template files: {\"templates\": [{\"id\", \"object\": {...}}]}",
                      10, readTemplateFile});
    return true;
}();

const std::vector<FileKind>& fileKinds() {
    return kindTable();
}

// ---- the pack -----------------------------------------------------------------------

Pack::Pack(std::shared_ptr<Data> d) : data_(std::move(d)) {}
Pack::~Pack() = default;

const std::string& Pack::folder() const {
    return data_->folder;
}
const PackSummary& Pack::summary() const {
    return data_->summary;
}
const std::variant<int, std::string>& Pack::startScene() const {
    return data_->start;
}
const std::vector<std::string>& Pack::scripts() const {
    return data_->scripts;
}

std::vector<std::string> Pack::sceneNames() const {
    std::vector<std::string> names;
    for (auto& s : data_->scenes)
        names.push_back(s.name);
    return names;
}

// Loads by index or by name, whichever the project gave; the load has already made sure that such
// a scene is in the pack.
void Pack::start(World& world) const {
    if (auto* i = std::get_if<int>(&data_->start))
        world.scenes().loadScene(*i);
    else
        world.scenes().loadScene(std::get<std::string>(data_->start));
}

namespace {

// Loading a pack, step by step. Each step reports what is wrong and goes on, so that
// one load reports every problem; the pack joins the world only when none was found.
class PackLoad {
public:
    // The session takes the address of staging_ and the loader takes the session, so these members
    // must stay declared in the order staging_, session_, loader_.
    PackLoad(World& world, std::shared_ptr<Pack::Data> data, std::vector<LoadError>& errors,
             const PackOptions& options)
        : world_(world), data_(std::move(data)), errors_(errors), options_(options),
          session_(std::make_shared<LoadSession>(
              LoadSession{&errors, options.warnings, &staging_, options.verifyFiles, {}})),
          loader_(world, data_, session_) {}

    // The project file: false when it cannot be read at all.
    bool readProject() {
        projectDoc_ = parseFile(data_->files, kProjectFile, errors_);
        if (!projectDoc_)
            return false;
        loader_.setFile(kProjectFile, projectDoc_);
        project_ = projectDoc_->root();
        if (!project_->isObject()) {
            loader_.error(*project_, "the project file is an object {\"scenes\": [...], ...}");
            return false;
        }
        // Order matters: readStartScene looks through the scenes that readScenes has gathered.
        readMembers();
        readScenes();
        readStartScene();
        readStreamingAssets();
        return true;
    }

    // Assets and the other kinds of files, kind by kind, then the references among
    // them; the scenes' fragment files are parsed.
    void readFiles() {
        // kinds_ is already sorted by the kinds' order.
        for (auto& kf : kinds_) {
            for (auto& f : kf.files) {
                auto doc = parseFile(data_->files, f, errors_);
                // parseFile has recorded the error; going on lets the remaining files report
                // theirs.
                if (!doc)
                    continue;
                loader_.setFile(f, doc);
                ++data_->summary.files;
                kf.kind->read(*doc->root(), loader_);
            }
        }
        // Runs after the files of all kinds, so an asset may refer to one from a later file or to
        // a template.
        loader_.runFixups();
        for (auto& [entry, files] : sceneFiles_) {
            for (auto& f : files)
                if (auto doc = parseFile(data_->files, f, errors_)) {
                    entry.fragments.push_back({f, doc});
                    ++data_->summary.files;
                }
            // Moves the entry out, so sceneFiles_ must not be searched for scene names after this
            // step.
            data_->scenes.push_back(std::move(entry));
        }
    }

    // Everything is built once; a broken template or scene is found now.
    void buildOnce() {
        // Without this option templates are not tried either, and faults that only show while
        // building are not found by the load.
        if (!options_.buildScenes)
            return;
        // Templates are tried on their own, so a broken one is reported even when no scene places
        // it.
        for (auto& check : staging_.afterLoad)
            check();
        for (auto& scene : data_->scenes) {
            // A new loader for each scene keeps its paths and roots apart from those of the other
            // scenes, while errors go to the same list.
            Loader l = loader_.sibling();
            buildAndDiscard(world_, l, [&] { l.buildScene(scene); });
        }
    }

    // Nothing was wrong: the assets join the world and are enabled together, the
    // scenes are registered (built again on each load).
    void joinWorld() {
        for (auto& [id, asset] : staging_.assets) {
            // The counts are split by type, so assets made from files are counted among the
            // assets.
            if (dynamic_cast<ObjectTemplate*>(asset.get()))
                ++data_->summary.templates;
            else
                ++data_->summary.assets;
            // The last argument is false here and true where a single asset is added in play:
            // enabling waits for enablePending below, when the whole pack is present.
            world_.assets().add(std::move(asset), id, false);
        }
        staging_.assets.clear();
        world_.assets().enablePending();
        for (size_t i = 0; i < data_->scenes.size(); ++i) {
            const SceneEntry& s = data_->scenes[i];
            // Shown as "0 Hall" with a build index and as "Hall" without one.
            data_->summary.scenes.push_back(
                s.buildIndex >= 0 ? std::to_string(s.buildIndex) + " " + s.name : s.name);
            // Builders share the pack's parsed files: the scenes and templates keep
            // working after the Pack handle is gone.
            world_.scenes().addScene(s.buildIndex, s.name, [data = data_, i](World& w, Scene&) {
                // Each time the scene loads it gets a new loader and an empty session, so errors
                // go to the log and no path from an earlier load is left over.
                Loader l(w, data, std::make_shared<LoadSession>());
                l.buildScene(data->scenes[i]);
            });
        }
        // A pack without the member leaves the device's path as it is.
        if (!streaming_.empty())
            world_.device().setStreamingAssetsPath(streaming_);
    }

private:
    static constexpr const char* kProjectFile = "project.json";

    // Claims a file for one use: a file listed as two things is an error.
    bool claim(const Node& at, const std::string& file, const std::string& as) {
        // True only for the first listing. The same file listed twice for the same use gives false
        // without an error and is read once; listed as an "assets file" and as a "templates file",
        // it is reported.
        auto [it, fresh] = fileOwner_.try_emplace(file, as);
        if (!fresh && it->second != as)
            loader_.error(at, "'" + file + "' is listed both as " + it->second + " and as " + as);
        return fresh;
    }

    // The members that list files: scripts and every registered kind of file.
    void readMembers() {
        for (const std::string& key : project_->memberNames()) {
            auto value = project_->member(key);
            // "name" is only checked for its type. The path in "streamingAssets" is resolved
            // later, in readStreamingAssets.
            if (key == "name" || key == "streamingAssets") {
                if (!value->isString())
                    loader_.error(*value, std::string("expected a text, found ") +
                                              Node::typeName(value->type()));
                continue;
            }
            if (key == "scenes" || key == "startScene")
                continue;
            if (key == "scripts") {
                // Run scripts that `roomquest check` reads too; not content of the world.
                for (auto& f : readFileList(*value, loader_, data_->files))
                    if (claim(*value, f, "a script"))
                        data_->scripts.push_back(f);
                continue;
            }
            auto& table = fileKinds();
            auto kind = std::find_if(table.begin(), table.end(),
                                     [&](const FileKind& k) { return k.key == key; });
            // Neither one of the project's own members nor a registered kind; the message lists
            // both sorts.
            if (kind == table.end()) {
                std::vector<std::string> names = {"name", "scenes", "startScene", "streamingAssets",
                                                  "scripts"};
                for (auto& k : table)
                    names.push_back(k.key);
                loader_.error(*value, "unknown member '" + key + "' of the project file (" +
                                          join(names) + ")");
                continue;
            }
            KindFiles kf{&*kind, {}};
            for (auto& f : readFileList(*value, loader_, data_->files))
                if (claim(*value, f, kind->key + " file"))
                    kf.files.push_back(f);
            kinds_.push_back(std::move(kf));
        }
        // The members were visited in key order, which need not be reading order. Kinds of equal
        // order keep the key order.
        std::stable_sort(kinds_.begin(), kinds_.end(), [](const KindFiles& a, const KindFiles& b) {
            return a.kind->order < b.kind->order;
        });
    }

    // The scene list: names, build indexes, fragment files.
    void readScenes() {
        // Scenes.
        if (auto scenes = project_->member("scenes"); !scenes || !scenes->isArray()) {
            loader_.error(scenes ? *scenes : *project_,
                          "the project file needs \"scenes\": an array of scenes");
        } else {
            // Build index to scene name, sorted by index, which the search for gaps below depends
            // on.
            std::map<int, std::string> byIndex;
            for (size_t i = 0; i < scenes->size(); ++i) {
                auto s = scenes->at(i);
                if (!s->isObject()) {
                    loader_.error(*s, "expected a scene {\"name\", \"buildIndex\", \"files\"}");
                    continue;
                }
                checkMembers(*s, loader_, {"name", "buildIndex", "files"}, "a scene");
                SceneEntry entry;
                auto name = s->member("name");
                if (!name || !name->isString() || name->text().empty()) {
                    loader_.error(name ? *name : *s, "a scene needs a \"name\" (a non-empty text)");
                    continue;
                }
                entry.name = name->text();
                // Reported without skipping the scene, so its index and files are still checked.
                if (world_.scenes().hasScene(entry.name))
                    loader_.error(*name,
                                  "the world already has a scene named '" + entry.name + "'");
                if (auto idx = s->member("buildIndex")) {
                    // Starts below the valid range, so an index that could not be read is never
                    // taken for scene 0.
                    int v = -1;
                    Codec<int>::read(*idx, v, loader_);
                    if (v < 0)
                        loader_.error(*idx, "a build index is 0 or more");
                    else if (world_.scenes().hasScene(v))
                        loader_.error(*idx, "the world already has a scene with build index " +
                                                std::to_string(v));
                    else if (auto [it, fresh] = byIndex.try_emplace(v, entry.name); !fresh)
                        loader_.error(*idx, "build index " + std::to_string(v) +
                                                " is taken by scene '" + it->second + "'");
                    else
                        entry.buildIndex = v;
                }
                // Compares with the scenes gathered so far, so the error falls on the later of two
                // equal names.
                for (auto& [other, files] : sceneFiles_)
                    if (other.name == entry.name)
                        loader_.error(*name, "a second scene named '" + entry.name + "'");
                std::vector<std::string> files;
                if (auto f = s->member("files")) {
                    for (auto& file : readFileList(*f, loader_, data_->files))
                        if (claim(*f, file, "a fragment of scene '" + entry.name + "'"))
                            files.push_back(file);
                } else {
                    loader_.error(*s, "a scene needs \"files\": its fragment files or folder");
                }
                // Added even when errors were found, so that "startScene" naming this scene does
                // not cause a misleading second error.
                sceneFiles_.emplace_back(std::move(entry), std::move(files));
            }
            // Indices 0, 1 and 3 reach 3 while 2 is expected, so 2 is reported missing. Only the
            // first gap is named. Scenes without an index take no part.
            int expect = 0;
            for (auto& [idx, name] : byIndex) {
                if (idx != expect) {
                    loader_.error(*scenes, "build indices run from 0 without gaps: " +
                                               std::to_string(expect) + " is missing");
                    break;
                }
                ++expect;
            }
        }
    }

    void readStartScene() {
        if (auto start = project_->member("startScene")) {
            bool found = false;
            if (start->isString()) {
                // Stored before the search; if no scene matches, the error below stops the load,
                // so the value is never used.
                data_->start = start->text();
                for (auto& [s, f] : sceneFiles_)
                    found = found || s.name == start->text();
            } else if (auto index = start->intValue()) {
                data_->start = *index;
                // The test for 0 or more matters because scenes without an index hold -1, and a
                // "startScene" of -1 would otherwise match them.
                for (auto& [s, f] : sceneFiles_)
                    found = found || (s.buildIndex >= 0 && s.buildIndex == *index);
            } else {
                // Prevents a second message, "no such scene", for a value that is neither a name
                // nor an index.
                found = true;
                loader_.error(*start, "expected a build index or a scene name");
            }
            if (!found)
                loader_.error(*start, "no such scene");
        } else if (std::none_of(sceneFiles_.begin(), sceneFiles_.end(),
                                [](auto& s) { return s.first.buildIndex == 0; })) {
            loader_.error(*project_,
                          "no start scene: give \"startScene\" or a scene with build index 0");
        }
    }

    void readStreamingAssets() {
        // A value that is no text is passed over in silence, as readMembers has already reported
        // it.
        if (auto sa = project_->member("streamingAssets"); sa && sa->isString()) {
            std::string err;
            auto abs = data_->files.resolve(sa->text(), err);
            if (!abs)
                loader_.error(*sa, err);
            else if (!std::filesystem::is_directory(*abs))
                loader_.error(*sa, "'" + sa->text() + "' is not a folder");
            else
                streaming_ = abs->string();
        }
    }

    World& world_;
    std::shared_ptr<Pack::Data> data_;
    std::vector<LoadError>& errors_;
    // A reference to the options of Pack::load, which outlive this object.
    const PackOptions& options_;
    Staging staging_;
    std::shared_ptr<LoadSession> session_;
    Loader loader_;
    std::shared_ptr<JsonDocument> projectDoc_;
    std::unique_ptr<Node> project_;
    std::vector<KindFiles> kinds_;
    std::map<std::string, std::string> fileOwner_; // file -> what lists it
    std::vector<std::pair<SceneEntry, std::vector<std::string>>> sceneFiles_;
    // Absolute path of the folder, handed to the device only in joinWorld; empty when there is
    // none.
    std::string streaming_;
};

} // namespace

std::unique_ptr<Pack> Pack::load(World& world, const std::string& folder,
                                 std::vector<LoadError>& errors, PackOptions options) {
    // The caller's list may already hold errors from elsewhere; only those added after this point
    // make the load fail.
    const size_t errorsBefore = errors.size();
    const size_t warningsBefore = options.warnings ? options.warnings->size() : 0;
    auto data = std::make_shared<Data>(folder);
    if (!data->files.valid()) {
        errors.push_back({folder, "not a folder"});
        return nullptr;
    }
    // Error lines logged while the pack loads (a type's own checks) count as errors.
    ErrorCollector logged(world.log(), errors);
    PackLoad load(world, data, errors, options);
    // Without a readable project file there is nothing further to check. In the later steps errors
    // pile up and the decision falls after buildOnce.
    if (!load.readProject())
        return nullptr;
    load.readFiles();
    load.buildOnce();
    // A template used in several places reports its problems once.
    if (options.warnings)
        dropRepeats(*options.warnings, warningsBefore);
    // Covers errors from all steps and from the log. On this return the staged assets are freed
    // with `load`, and none of them has entered the world's database.
    if (errors.size() > errorsBefore) {
        dropRepeats(errors, errorsBefore);
        return nullptr;
    }
    load.joinWorld();
    // The handle shares its data with the registered scene builders, so dropping it does not
    // unload the pack.
    return std::unique_ptr<Pack>(new Pack(data));
}

} // namespace engine::content
