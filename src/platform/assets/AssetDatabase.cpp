/*
 * Finds files inside one data folder, parses them as JSON and turns object descriptions into
 * prototype objects held by a scene of their own. A template load runs from Resolve through
 * ReadJson to NodeBuilder, which calls back into LoadTemplate for a nested template and clones the
 * result. Problems are gathered in LoadErrors lists, and a template or a list of nodes with a
 * problem is not adopted. Templates are cached by path, failures too, while a set of the paths
 * being loaded catches cycles.
 */
#include "platform/assets/AssetDatabase.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/JsonText.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tw {

namespace fs = std::filesystem;

// The folder is made canonical once, because Resolve compares its components with those of a
// canonical file path.
AssetDatabase::AssetDatabase(fs::path dataDir)
    : _dataDir(fs::weakly_canonical(std::move(dataDir))),
      _prototypes(std::make_unique<Scene>("Templates", false)) {}

AssetDatabase::~AssetDatabase() = default;

std::optional<fs::path> AssetDatabase::Resolve(const std::string& path, LoadErrors& errors,
                                               const std::string& fromFile,
                                               const std::string& jsonPath) const {
    // The file that names the path gets the blame; a path asked for directly, with no such file,
    // is reported under its own name.
    const std::string where = fromFile.empty() ? path : fromFile;
    const fs::path relative(path);
    if (path.empty() || relative.is_absolute()) {
        errors.Add(where, jsonPath, "a path inside the data folder, not \"" + path + "\"");
        return std::nullopt;
    }
    std::error_code ec;
    // Dots and links are followed before the comparison, so a path such as "a/../../x" is judged
    // by where it ends up, not by how it is spelled.
    const fs::path resolved = fs::weakly_canonical(_dataDir / relative, ec);
    // Compare whole components, so that "assets2/x" never passes for "assets/x".
    auto [dataEnd, resolvedIt] =
        std::mismatch(_dataDir.begin(), _dataDir.end(), resolved.begin(), resolved.end());
    // The walk reaches the end of the data folder's components only when the resolved path begins
    // with all of them; stopping earlier means the file lies elsewhere.
    if (ec || dataEnd != _dataDir.end()) {
        errors.Add(where, jsonPath, "a path inside the data folder, not \"" + path + "\"");
        return std::nullopt;
    }
    // A folder fails this test as a missing file does, and both give the same error.
    if (!fs::is_regular_file(resolved, ec)) {
        errors.Add(where, jsonPath, "an existing file \"" + path + "\"");
        return std::nullopt;
    }
    return resolved;
}

std::optional<Json> AssetDatabase::ReadJson(const std::string& path, LoadErrors& errors,
                                            const std::string& fromFile, const std::string& jsonPath) const {
    std::optional<fs::path> file = Resolve(path, errors, fromFile, jsonPath);
    if (!file) {
        return std::nullopt;
    }
    std::ifstream stream(*file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    JsonTextError error;
    std::optional<Json> json = ParseJsonText(text.str(), error, true);
    if (!json) {
        // The file was found but its text is bad, so the error names this file and the place in
        // its text, not the file that asked for it.
        errors.Add(path, error.Where(), "valid JSON (" + error.reason + ")");
    }
    return json;
}

/* TEMPLATES */

namespace {

const std::vector<std::string> NODE_KEYS = {"name",       "active",   "position", "rotation", "scale",
                                            "components", "children", "template", "overrides"};

// Far deeper than any template a designer makes, and shallow enough that building the objects, and
// every walk of the hierarchy later, stays well inside the stack.
constexpr int MAX_NESTING = 100;

/// Builds detached prototype hierarchies from the JSON descriptions of objects.
class NodeBuilder {
public:
    NodeBuilder(AssetDatabase& assets, DecodeContext& context) : _assets(assets), _context(context) {}

    // Builds one node and, by recursion, its children. The order matters: the clone or a new
    // object comes first, then the node's own settings, so that they win over the template's, then
    // components and children, and overrides at the end. Null means that there is no object to
    // use; an object may also come back with problems noted in the context, so callers must check
    // the errors as well.
    std::unique_ptr<SceneObject> Build(const Json& node, const std::string& path, int depth = 0) {
        // The root is at depth 0, so a node at depth 100 is still built and one at 101 is refused.
        if (depth > MAX_NESTING) {
            _context.Fail(path, "objects nested no deeper than " + std::to_string(MAX_NESTING) + " levels");
            return nullptr;
        }
        if (!node.is_object()) {
            _context.Fail(path, "an object description");
            return nullptr;
        }
        // An unknown key is noted and the build goes on, so one load can report several mistakes;
        // the noted error still makes the whole load fail.
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (std::find(NODE_KEYS.begin(), NODE_KEYS.end(), it.key()) == NODE_KEYS.end()) {
                _context.Fail(path + "/" + it.key(),
                              "one of name, active, position, rotation, scale, components, "
                              "children, template, overrides");
            }
        }
        std::unique_ptr<SceneObject> object = node.contains("template")
                                                  ? FromTemplate(node, path)
                                                  : std::make_unique<SceneObject>("SceneObject");
        if (!object) {
            return nullptr;
        }
        ApplyObjectSettings(*object, node, path);
        if (node.contains("components")) {
            AddComponents(*object, node["components"], path + "/components");
        }
        if (node.contains("children")) {
            const Json& children = node["children"];
            if (!children.is_array()) {
                _context.Fail(path + "/children", "an array of object descriptions");
            } else {
                for (std::size_t i = 0; i < children.size(); ++i) {
                    // A child that can't be built is left out and its siblings are still tried.
                    // The path grows with the recursion, as in "/children/2/children/0", so that
                    // an error points at the exact node.
                    if (auto child = Build(children[i], path + "/children/" + std::to_string(i), depth + 1)) {
                        TemplateCloner::AttachChild(*object, std::move(child));
                    }
                }
            }
        }
        // By now the settings, components and children are in place, so an override has the last
        // word over them.
        if (node.contains("overrides")) {
            ApplyOverrides(*object, node["overrides"], path + "/overrides");
        }
        return object;
    }

private:
    // Loading goes through the database, so a template nested many times is read once, and its
    // errors land in the list of the file that nests it.
    std::unique_ptr<SceneObject> FromTemplate(const Json& node, const std::string& path) {
        if (!node["template"].is_string()) {
            _context.Fail(path + "/template", "the path of a template file");
            return nullptr;
        }
        SceneObject* nested = _assets.LoadTemplate(node["template"].get<std::string>(), _context.errors,
                                                   _context.file, path + "/template");
        // The stored template is shared by those who nest it, so this node gets a copy that it may
        // rename, move and extend.
        return nested != nullptr ? TemplateCloner::Clone(*nested) : nullptr;
    }

    // Touches only what the JSON names, so a clone keeps the template's values for the rest. It
    // serves both a node's own settings and overrides without a type.
    void ApplyObjectSettings(SceneObject& object, const Json& node, const std::string& path) {
        if (node.contains("name")) {
            std::string name = object.Name();
            Codec<std::string>::Decode(name, node["name"], _context, path + "/name");
            object.SetName(name);
        }
        if (node.contains("active")) {
            bool active = object.ActiveSelf();
            Codec<bool>::Decode(active, node["active"], _context, path + "/active");
            object.SetActive(active);
        }
        if (node.contains("position")) {
            Vec3 position = object.LocalPosition();
            Codec<Vec3>::Decode(position, node["position"], _context, path + "/position");
            object.SetLocalPosition(position);
        }
        // Unlike the other settings, this one starts from zero and not from the object's present
        // value: the angles given replace the whole rotation.
        if (node.contains("rotation")) {
            // Euler angles in degrees, as designers think of them.
            Vec3 euler(0.0f);
            Codec<Vec3>::Decode(euler, node["rotation"], _context, path + "/rotation");
            object.SetLocalRotation(Math::FromEulerDegrees(euler));
        }
        if (node.contains("scale")) {
            Vec3 scale = object.LocalScale();
            Codec<Vec3>::Decode(scale, node["scale"], _context, path + "/scale");
            object.SetLocalScale(scale);
        }
    }

    void AddComponents(SceneObject& object, const Json& components, const std::string& path) {
        if (!components.is_array()) {
            _context.Fail(path, "an array of components");
            return;
        }
        for (std::size_t i = 0; i < components.size(); ++i) {
            const Json& component = components[i];
            const std::string at = path + "/" + std::to_string(i);
            const TypeInfo* type = FindBehaviourType(component, at);
            if (type == nullptr) {
                continue;
            }
            // The behaviour joins the object before its fields are decoded, and the decoding then
            // writes into it in place. On a clone it comes in addition to the behaviours copied
            // from the template.
            Behaviour* behaviour = object.AddBehaviour(type->CreateBehaviour());
            DecodeBehaviour(*type, *behaviour, component, at);
        }
    }

    // Handles two kinds of entry: without a "type" it changes the settings of the object found at
    // "path", with one it changes fields of a behaviour already on that object. A bad entry is
    // noted and skipped, and the next ones are still applied.
    void ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& path) {
        if (!overrides.is_array()) {
            _context.Fail(path, "an array of overrides");
            return;
        }
        for (std::size_t i = 0; i < overrides.size(); ++i) {
            const Json& entry = overrides[i];
            const std::string at = path + "/" + std::to_string(i);
            if (!entry.is_object()) {
                _context.Fail(at, "an override {\"path\": ..., \"type\": ..., fields}");
                continue;
            }
            std::string target;
            if (entry.contains("path")) {
                Codec<std::string>::Decode(target, entry["path"], _context, at + "/path");
            }
            SceneObject* object = FindInTemplate(root, target);
            if (object == nullptr) {
                _context.Fail(at + "/path", "an object of the nested template at \"" + target + "\"");
                continue;
            }
            if (!entry.contains("type")) {
                // Works on a copy without "path", which only addresses the entry and would
                // otherwise be reported below as an unknown setting.
                Json settings = entry;
                settings.erase("path");
                for (auto it = settings.begin(); it != settings.end(); ++it) {
                    if (it.key() != "name" && it.key() != "active" && it.key() != "position" &&
                        it.key() != "rotation" && it.key() != "scale") {
                        _context.Fail(at + "/" + it.key(),
                                      "name, active, position, rotation or scale (or a \"type\")");
                    }
                }
                ApplyObjectSettings(*object, settings, at);
                continue;
            }
            const TypeInfo* type = FindBehaviourType(entry, at);
            if (type == nullptr) {
                continue;
            }
            // An override changes a behaviour that is there and doesn't add one, so a type the
            // object lacks is an error.
            Behaviour* behaviour = FindBehaviour(*object, *type);
            if (behaviour == nullptr) {
                _context.Fail(at + "/type", "a " + type->Name() + " on \"" + target + "\" to override");
                continue;
            }
            // Here "path" joins the ignored keys, as it has been used to find the object and is no
            // field of the behaviour.
            DecodeBehaviour(*type, *behaviour, entry, at, {"type", "enabled", "path"});
        }
    }

    const TypeInfo* FindBehaviourType(const Json& component, const std::string& at) {
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
            _context.Fail(at, "a component {\"type\": \"Name\", fields}");
            return nullptr;
        }
        const std::string name = component["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(name);
        // A registered type that is not a behaviour is refused just like an unknown name.
        if (type == nullptr || !type->IsBehaviour()) {
            _context.Fail(at + "/type", "the name of a behaviour type, not \"" + name + "\"");
            return nullptr;
        }
        return type;
    }

    static Behaviour* FindBehaviour(SceneObject& object, const TypeInfo& type) {
        for (std::size_t i = 0; i < object.BehaviourCount(); ++i) {
            Behaviour* behaviour = object.GetBehaviourAt(i);
            // Compares the exact run-time type, so a behaviour of a derived type doesn't match its
            // base. With several of the same type, the first one is taken.
            if (std::type_index(typeid(*behaviour)) == type.Type()) {
                return behaviour;
            }
        }
        return nullptr;
    }

    void DecodeBehaviour(const TypeInfo& type, Behaviour& behaviour, const Json& json, const std::string& at,
                         const std::vector<std::string>& ignored = {"type", "enabled"}) {
        // Being enabled is a setting of every behaviour and not a field of the concrete type, so
        // it is decoded here and ignored among the fields.
        if (json.contains("enabled")) {
            bool enabled = behaviour.Enabled();
            Codec<bool>::Decode(enabled, json["enabled"], _context, at + "/enabled");
            behaviour.SetEnabled(enabled);
        }
        type.DecodeFields(type.Self(behaviour), json, _context, at, ignored);
    }

    AssetDatabase& _assets;
    // Borrowed from the caller, who runs the context's object fixups on the root after Build
    // returns.
    DecodeContext& _context;
};

}  // namespace

// Tries the cache, then the cycle check, then the remembered failures, and only then reads the
// file. The pointer returned belongs to the prototypes scene; null means failure, with the
// problems added to the errors.
SceneObject* AssetDatabase::LoadTemplate(const std::string& path, LoadErrors& errors,
                                         const std::string& fromFile, const std::string& jsonPath) {
    // An entry whose reference no longer holds an object counts as absent, and the load below
    // replaces it.
    if (auto it = _templates.find(path); it != _templates.end() && it->second) {
        return it->second.Get();
    }
    // If a nests b and b nests a, the second request for a arrives while the first is still
    // building, and ends here instead of recursing without end.
    if (_loadingTemplates.count(path) != 0) {
        errors.Add(fromFile.empty() ? path : fromFile, jsonPath,
                   "no cycle of templates nesting \"" + path + "\"");
        return nullptr;
    }
    // A bad template that many objects nest is read and reported once, not once for every object.
    if (auto failed = _failedTemplates.find(path); failed != _failedTemplates.end()) {
        for (const LoadError& e : failed->second.All()) {
            errors.Add(e.file, e.jsonPath, e.expected);
        }
        return nullptr;
    }
    // A list of its own, so that what is remembered for this path holds this load's problems and
    // not those the caller had before.
    LoadErrors unreadable;
    std::optional<Json> json = ReadJson(path, unreadable, fromFile, jsonPath);
    if (!json) {
        for (const LoadError& e : unreadable.All()) {
            errors.Add(e.file, e.jsonPath, e.expected);
        }
        _failedTemplates.emplace(path, std::move(unreadable));
        return nullptr;
    }
    // Must come before the build, which comes back into this method for nested templates.
    _loadingTemplates.insert(path);
    LoadErrors own;
    DecodeContext context{this, own, path, {}, {}};
    std::unique_ptr<SceneObject> root = NodeBuilder(*this, context).Build(*json, "");
    if (root) {
        // Run on the root once the whole tree stands, so that a fixup can reach objects built
        // after the one that asked for it.
        for (auto& fixup : context.objectFixups) {
            fixup(*root);
        }
    }
    // Done before success or failure is decided, or a later request for this path would be taken
    // for a cycle.
    _loadingTemplates.erase(path);
    // The errors of a nested template are in this list too, so a failure inside fails each
    // template around it. They are copied to the caller first, as the move below gives the list
    // away.
    if (!own.Empty() || !root) {
        for (const LoadError& e : own.All()) {
            errors.Add(e.file, e.jsonPath, e.expected);
        }
        _failedTemplates.emplace(path, std::move(own));
        return nullptr;
    }
    SceneObject& stored = _prototypes->Adopt(std::move(root));
    _templates[path] = Ref<SceneObject>(&stored);
    return &stored;
}

SceneObject& AssetDatabase::CreatePrototype(std::string name) {
    return _prototypes->CreateObject(std::move(name));
}

// All or nothing: the result holds one object for each node, in the order of the array, or is
// empty when there was a problem.
std::vector<SceneObject*> AssetDatabase::LoadPrototypes(const Json& nodes, const std::string& file,
                                                        const std::string& jsonPath, LoadErrors& errors) {
    std::vector<SceneObject*> built;
    if (!nodes.is_array()) {
        errors.Add(file, jsonPath, "an array of object descriptions");
        return built;
    }
    LoadErrors own;
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Object references in a scene file reach below the object that holds them.
        DecodeContext nodeContext{this, own, file, {}, {}};
        std::unique_ptr<SceneObject> root =
            NodeBuilder(*this, nodeContext).Build(nodes[i], jsonPath + "/" + std::to_string(i));
        if (root) {
            for (auto& fixup : nodeContext.objectFixups) {
                fixup(*root);
            }
            roots.push_back(std::move(root));
        }
    }
    // Nothing has been adopted yet. With three nodes of which the second is bad, the first and
    // third are destroyed with the local list, and the prototypes scene gets none of them.
    if (!own.Empty()) {
        for (const LoadError& e : own.All()) {
            errors.Add(e.file, e.jsonPath, e.expected);
        }
        return built;
    }
    for (auto& root : roots) {
        built.push_back(&_prototypes->Adopt(std::move(root)));
    }
    return built;
}

}  // namespace tw
