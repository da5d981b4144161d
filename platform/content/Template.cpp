/*
 * Turns JSON object descriptions into GameObjects, for templates and for whole scene files. A
 * builder first creates the detached objects and components while queuing each component's values,
 * then decodes the queue once every object exists. A template named inside a file is built by a
 * fresh builder through the same two passes, and a stack of file names shared by all builders
 * stops cycles. Callers attach the finished roots to the scene last, while the checker builds into
 * a scratch scene, attaches nothing and gathers field errors instead of stopping at the first.
 */
#include "platform/content/Template.h"

#include <algorithm>

#include "platform/content/ComponentTypes.h"
#include "platform/core/Layers.h"
#include "platform/core/Runtime.h"

namespace tt {
namespace {

// Files whose templates are being built right now, to report cycles instead of recursing forever.
std::vector<std::string>& BuildStack() {
    static std::vector<std::string> stack;
    return stack;
}

// Declared ahead because the recursion is mutual: BuildNested calls this function, whose body
// needs the complete ObjectBuilder.
GameObject* BuildDetached(Scene& scene, const Template& tmpl, bool collect, std::vector<ContentError>* errors);

// One component entry waiting for the second pass. It carries its own path because the builder's
// current path has moved on by the time the values are read.
struct PendingFields {
    Component* component;       // where the values go
    const ComponentType* type;  // its kind, whose declared fields read the values
    Json values;                // the component entry without "type"
    std::string jsonPath;       // where the entry sits in the file, for errors
};

// Builds the objects of one file. Two passes: create every object and component, then set the
// fields, so references may point anywhere in the file.
class ObjectBuilder final : public LoadContext {
public:
    ObjectBuilder(Scene& scene, std::string file, bool collectErrors)
        : scene_(scene), file_(std::move(file)), collect_(collectErrors) {}

    const std::string& file() const override { return file_; }

    // For "Level/Door/Handle" the text before the first slash, "Level", picks a top-level object
    // and "Door/Handle" is searched below it. Without a slash the whole text is the name. The
    // first top with a matching name decides the result: a later one of the same name is not
    // tried, even when the search below finds nothing.
    GameObject* ResolveObject(std::string_view objectPath) override {
        size_t slash = objectPath.find('/');
        std::string_view first = objectPath.substr(0, slash);
        for (GameObject* top : tops_) {
            if (top->name != first) continue;
            if (slash == std::string_view::npos) return top;
            return top->Find(objectPath.substr(slash + 1));
        }
        return nullptr;
    }

    // The given path is the base that PathScope extends during the build: empty for a template,
    // "/objects/3" for the fourth object of a scene. The object becomes a root for references only
    // once its whole subtree exists.
    GameObject* BuildTop(const Json& desc, const std::string& jsonPath) {
        path = jsonPath;
        GameObject* object = BuildObject(desc);
        tops_.push_back(object);
        return object;
    }

    // Must follow the last BuildTop, since references are looked up among the tops gathered so
    // far. Entries are read in the order they were queued, so when two target the same component
    // the later one wins.
    void ApplyFields() {
        for (auto& p : pending_) {
            path = p.jsonPath;
            // The try covers one component, so when collecting, an error ends the reading of that
            // entry but the following components are still read.
            try {
                ReadFields(*p.type->fields, p.values, p.component, *this);
            } catch (const ContentError& e) {
                if (!collect_) throw;
                errors_.push_back(e);
            }
        }
        pending_.clear();
    }

    std::vector<ContentError>& errors() { return errors_; }

private:
    static constexpr const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                                   "scale", "components", "children", "template"};

    // Builds one object and, by recursion, its children. Errors in structure found here throw even
    // when errors are being collected, because there would be no object to continue with.
    GameObject* BuildObject(const Json& desc) {
        if (!desc.is_object()) Fail("expected an object description");
        // Keys are checked before anything is created, so a misspelt key such as "postion" is
        // reported instead of being silently ignored.
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kObjectKeys)) {
                PathScope scope(*this, it.key());
                Fail("unknown key \"" + it.key() +
                     "\" (an object has name, tag, layer, active, position, rotation, scale, components, children, template)");
            }
        }
        GameObject* object = nullptr;
        if (desc.contains("template")) {
            PathScope scope(*this, "template");
            const Json& ref = desc["template"];
            if (!ref.is_string()) Fail("expected a template path");
            AssetRef<Template> tmpl;
            try {
                tmpl = Assets::Load<Template>(ref.get<std::string>());
            } catch (const ContentError& e) {
                // Reported again from here so that the error points at the "template" key that
                // asked for the file, with the loader's own message kept inside.
                Fail("template \"" + ref.get<std::string>() + "\" could not be loaded: " + e.what());
            }
            object = BuildNested(*tmpl);
        } else {
            std::string name;
            if (desc.contains("name")) {
                PathScope scope(*this, "name");
                if (!desc["name"].is_string()) Fail("expected a string");
                name = desc["name"].get<std::string>();
            } else {
                Fail("an object needs a \"name\"");
            }
            object = scene_.CreateDetached(name);
        }
        // Runs after a nested template is complete, so the keys written beside "template" replace
        // what the template set on its root, and absent keys leave it as it was.
        ApplyObjectKeys(*object, desc);
        if (desc.contains("components")) {
            PathScope scope(*this, "components");
            const Json& list = desc["components"];
            if (!list.is_array()) Fail("expected an array of components");
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(*this, std::to_string(i));
                AddComponent(*object, list[i], desc.contains("template"));
            }
        }
        // On a template instance these children are added to those the template brought; they do
        // not replace them.
        if (desc.contains("children")) {
            PathScope scope(*this, "children");
            const Json& list = desc["children"];
            if (!list.is_array()) Fail("expected an array of objects");
            for (size_t i = 0; i < list.size(); ++i) {
                PathScope item(*this, std::to_string(i));
                GameObject* child = BuildObject(list[i]);
                child->SetParent(object, false);
            }
        }
        return object;
    }

    // A template inside this file: built whole by its own builder (its references stay inside it).
    GameObject* BuildNested(const Template& tmpl) {
        auto& stack = BuildStack();
        // Works because BuildDetached puts a file on the stack before building its objects. If
        // a.json uses b.json and b.json uses a.json, the stack holds a.json and b.json when a.json
        // comes up again, and the message reads "a.json -> b.json -> a.json".
        if (std::find(stack.begin(), stack.end(), tmpl.file) != stack.end()) {
            std::string chain;
            for (auto& f : stack) chain += f + " -> ";
            Fail("template cycle: " + chain + tmpl.file);
        }
        std::vector<ContentError> nestedErrors;
        // Both passes of the nested file finish here, before the outer file's queue is read. That
        // order lets the outer file's component entries override fields the template has already
        // set.
        GameObject* root = BuildDetached(scene_, tmpl, collect_, &nestedErrors);
        errors_.insert(errors_.end(), nestedErrors.begin(), nestedErrors.end());
        return root;
    }

    void ApplyObjectKeys(GameObject& object, const Json& desc) {
        // Decodes a key into the variable passed, choosing the codec by that variable's type.
        // Returns false and leaves the variable alone when the key is absent; a value of the wrong
        // form throws.
        auto read = [&](const char* key, auto& value) {
            if (!desc.contains(key)) return false;
            PathScope scope(*this, key);
            Codec<std::decay_t<decltype(value)>>::Read(desc[key], value, *this);
            return true;
        };
        std::string text;
        // Only an instance takes its name here, as a plain object received it on creation.
        if (desc.contains("template") && read("name", text)) object.name = text;
        if (read("tag", text)) object.tag = text;
        if (read("layer", text)) {
            int layer = Layers::Index(text);
            if (layer < 0) {
                // The scope opened inside read has already closed, so it is opened again for the
                // error to point at "layer".
                PathScope scope(*this, "layer");
                Fail(Layers::NotDeclared(text));
            }
            object.layer = layer;
        }
        bool active = true;
        if (read("active", active)) object.SetActive(active);
        // One vector serves all three keys: each setter runs only when its own key was just read,
        // so a position cannot end up as a scale.
        glm::vec3 v(0.0f);
        if (read("position", v)) object.SetLocalPosition(v);
        if (read("rotation", v)) object.SetLocalEulerAngles(v);
        if (read("scale", v)) object.SetLocalScale(v);
    }

    // Finds or adds the component at once but only queues its values, since they may refer to
    // objects not built yet.
    void AddComponent(GameObject& object, const Json& entry, bool mayOverride) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            Fail("expected a component: an object with a \"type\"");
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentTypes::Find(typeName);
        if (!type) {
            PathScope scope(*this, "type");
            Fail("unknown component type \"" + typeName + "\"");
        }
        Component* component = nullptr;
        if (mayOverride) {
            // On a template instance, an entry of a kind the root already has overrides its fields.
            for (auto& c : object.components())
                if (ComponentTypes::Of(*c) == type) {
                    component = c.get();
                    break;
                }
        }
        if (!component) component = type->add(object);
        // The entry belongs to a shared, constant document, so "type" is removed from a copy.
        Json values = entry;
        values.erase("type");
        pending_.push_back({component, type, std::move(values), path});
    }

    Scene& scene_;
    std::string file_;
    bool collect_;                     // keep going after a field error (the validator)
    std::vector<GameObject*> tops_;    // the file's top-level objects, roots of reference paths
    std::vector<PendingFields> pending_;
    std::vector<ContentError> errors_;
};

Scene& ActiveSceneOrFail() {
    Scene* scene = Runtime::ActiveScene();
    if (!scene) throw std::logic_error("Instantiate needs an active scene");
    return *scene;
}

}  // namespace

namespace {
// Marks a template file as being built for as long as it lives, so nested cycles are caught.
struct BuildingFile {
    // Builds nest strictly, so the last entry is this object's own when it is destroyed, also when
    // an exception unwinds the build.
    explicit BuildingFile(const std::string& file) { BuildStack().push_back(file); }
    ~BuildingFile() { BuildStack().pop_back(); }
};

// Builds a template's objects detached, with every field set (errors collected when asked).
GameObject* BuildDetached(Scene& scene, const Template& tmpl, bool collect, std::vector<ContentError>* errors) {
    BuildingFile building(tmpl.file);
    ObjectBuilder builder(scene, tmpl.file, collect);
    GameObject* root = builder.BuildTop(tmpl.object, "");
    builder.ApplyFields();
    if (errors) *errors = builder.errors();
    return root;
}
}  // namespace

// Attaching comes last, so a template that fails to build throws before any of its objects joins
// the hierarchy.
GameObject* InstantiateIn(Scene& scene, const Template& tmpl, GameObject* parent) {
    GameObject* root = BuildDetached(scene, tmpl, false, nullptr);
    scene.AttachDetached(root, parent);
    return root;
}

GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
    // A parent decides the scene; the active one is asked for, and must exist, only without a
    // parent.
    return InstantiateIn(parent ? parent->scene() : ActiveSceneOrFail(), tmpl, parent);
}

GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : ActiveSceneOrFail();
    GameObject* root = BuildDetached(scene, tmpl, false, nullptr);
    // Placed before it is attached, so its creation moments already see where it stands.
    glm::mat4 toParent = parent ? parent->worldToLocal() : glm::mat4(1.0f);
    // The fourth component of 1 makes the matrix apply its translation too. With an unrotated,
    // unscaled parent at (10, 0, 0), a world position of (12, 0, 0) becomes the local position (2,
    // 0, 0).
    root->SetLocalPosition(glm::vec3(toParent * glm::vec4(position, 1.0f)));
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left. The template's scale is kept as it is.
    root->SetLocalRotation(parent ? glm::inverse(parent->rotation()) * rotation : rotation);
    scene.AttachDetached(root, parent);
    return root;
}

namespace {
// Builds every top-level object of a scene file, detached, into `scene`.
std::vector<GameObject*> BuildSceneObjects(Scene& scene, const std::string& file, const Json& doc, bool collect,
                                           std::vector<ContentError>* errors) {
    ObjectBuilder builder(scene, file, collect);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw ContentError(file, "", "a scene file is an object with an \"objects\" array");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") throw ContentError(file, "/" + it.key(), "unknown key (a scene file has \"objects\")");
    std::vector<GameObject*> tops;
    const Json& objects = doc["objects"];
    // One builder takes all the objects, so a reference in one top-level object can reach into
    // another, whatever their order in the file.
    for (size_t i = 0; i < objects.size(); ++i) tops.push_back(builder.BuildTop(objects[i], "/objects/" + std::to_string(i)));
    builder.ApplyFields();
    if (errors) *errors = builder.errors();
    return tops;
}
}  // namespace

namespace {
// A scene file's parsed text, cached like every asset so a reload does not parse it again.
struct SceneDocument {
    Json doc;  // the whole file
};
}  // namespace

void PopulateScene(Scene& scene, const std::string& file) {
    // The document type is private to this source, so its loader is registered on first use here
    // and skipped on later calls.
    if (!Assets::HasLoader<SceneDocument>())
        Assets::RegisterLoader<SceneDocument>([](const std::string& path) {
            return std::make_shared<const SceneDocument>(SceneDocument{Assets::ReadJson(path)});
        });
    const Json& doc = Assets::Load<SceneDocument>(file)->doc;
    // Everything is built and every field set before the first object wakes.
    std::vector<GameObject*> tops = BuildSceneObjects(scene, file, doc, false, nullptr);
    for (GameObject* top : tops) scene.AttachDetached(top, nullptr);
}

std::vector<BuildEntry> LoadBuildList(const std::string& file) {
    Json doc = Assets::ReadJson(file);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(file, "", "expected an object with a \"scenes\" array");
    std::vector<BuildEntry> entries;
    const Json& scenes = doc["scenes"];
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        std::string at = "/scenes/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") || !s["file"].is_string())
            throw ContentError(file, at, "expected {\"name\": ..., \"file\": ...}");
        entries.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
    }
    if (entries.empty()) throw ContentError(file, "/scenes", "the build list names no scene");
    // The layers the content may name, beside the engine's own two; none when the key is absent.
    std::vector<std::string> layers;
    if (doc.contains("layers")) {
        const Json& list = doc["layers"];
        if (!list.is_array()) throw ContentError(file, "/layers", "expected an array of layer names");
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string()) throw ContentError(file, "/layers/" + std::to_string(i), "expected a layer name");
            layers.push_back(list[i].get<std::string>());
        }
    }
    // Declared only after the whole file has passed its checks, so a malformed list throws before
    // the layers are touched. An empty answer means success; otherwise it is the reason.
    if (std::string why = Layers::Declare(layers); !why.empty()) throw ContentError(file, "/layers", why);
    return entries;
}

// Two components with bad fields give two errors, whereas an unreadable file or a fault in
// structure ends the build and is returned alone.
std::vector<ContentError> CheckContentFile(const std::string& file, ContentKind kind) {
    std::vector<ContentError> errors;
    try {
        Json doc = Assets::ReadJson(file);
        Scene scratch("validate", -1);
        if (kind == ContentKind::Scene) {
            BuildSceneObjects(scratch, file, doc, true, &errors);
        } else {
            BuildDetached(scratch, Template{file, doc}, true, &errors);
        }
    } catch (const ContentError& e) {
        errors.push_back(e);
    }
    return errors;
}

void RegisterTemplateLoader() {
    Assets::RegisterLoader<Template>([](const std::string& path) {
        auto t = std::make_shared<Template>();
        // This path is what the cycle check compares, as plain text.
        t->file = path;
        t->object = Assets::ReadJson(path);
        if (!t->object.is_object()) throw ContentError(path, "", "a template file is one object description");
        return std::shared_ptr<const Template>(t);
    });
}

}  // namespace tt
