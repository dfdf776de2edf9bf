/*
 * Turns scene JSON into detached node trees and templates, then hands them to a scene. The
 * SceneLoader functions make one LoadJob for a single load; it owns the parsed documents, the
 * nodes built so far and the list of references still to settle. BuildFile, BuildEntry and Include
 * recurse through the files and create nodes, while BuildComponent reads field values and queues
 * components that hold references. ResolveReferences runs once the whole tree stands, so a
 * reference may name a node that comes later or sits in another file. The queue points into the
 * documents and scopes, so these must stay alive and in place until it is done.
 */
#include "engine/scene/scene_loader.h"

#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/scene/component_registry.h"
#include "engine/scene/json_field_reader.h"
#include "engine/scene/scene_json.h"
#include "engine/scene/scene_values.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A parsed file. Queued references keep pointers into its JSON, so neither the object nor its JSON
// may move or change while a load runs.
struct Document {
    fs::path file;        // where includes resolve from
    std::string display;  // for messages
    SceneJson json;
};

// One inclusion of a file: relative references resolve against its own root nodes, by the
// names they have in that file.
struct FileScope {
    const Document* doc = nullptr;
    // Names are noted while the file is built, before an include's overrides apply. If a file's
    // root "Panel" is included with the name "Left", references inside that file still say
    // "Panel/Icon", while the including file says "Left/Icon".
    std::vector<std::pair<std::string, Node*>> roots;
};

// A component whose first read met reference fields, with what is needed to read it again. The
// pointers own nothing: the component belongs to its node, the JSON to a Document in docs_, and
// the scope to scopes_.
struct PendingReferences {
    Component* component;
    const SceneJson* object;
    const FileScope* scope;
    std::string path;
};

// A template built by this load; `doc` is kept only to say where a name was first defined when a
// second definition turns up.
struct TemplateEntry {
    std::string name;
    std::unique_ptr<Node> node;
    const Document* doc;
};

// Returns a new string and leaves `path` alone. The key is escaped, so Join("/templates", "a/b")
// gives "/templates/a~1b" and still counts as two tokens.
std::string Join(const std::string& path, std::string_view key) {
    std::string out = path + "/";
    AppendPointerToken(out, key);
    return out;
}
std::string Join(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

// Appends one token to a JSON path for as long as it lives: nested entries extend one buffer
// instead of each level holding a copy of the path above it.
class PathToken {
  public:
    // The length is taken before the token is added, so the destructor can cut the buffer back to
    // it. With "/nodes/0" in the buffer, a "children" token and then an index token 2 give
    // "/nodes/0/children/2"; leaving both scopes restores "/nodes/0". Tokens on one buffer must
    // therefore end in the reverse order of their creation.
    PathToken(std::string& path, std::string_view key) : path_(path), size_(path.size()) {
        path += '/';
        AppendPointerToken(path, key);
    }
    PathToken(std::string& path, std::size_t index) : path_(path), size_(path.size()) {
        path += '/';
        path += std::to_string(index);
    }
    // Also runs while an exception unwinds. The error keeps its full path because SceneLoadError
    // took its own copy before the throw.
    ~PathToken() { path_.resize(size_); }
    PathToken(const PathToken&) = delete;
    PathToken& operator=(const PathToken&) = delete;

  private:
    std::string& path_;
    std::size_t size_;
};

// Nodes nest this deep at most, across includes: building, activating and destroying a
// subtree recurse once per level.
constexpr std::size_t kMaxNodeDepth = 128;

// Splits "a/b/c" into its first name and the rest.
std::pair<std::string_view, std::string_view> FirstSegment(std::string_view path) {
    // "a/b/c" gives "a" and "b/c", "a" gives "a" and nothing, and "/b" gives an empty first name,
    // which Walk skips. Both views point into the caller's text, which must outlive them.
    std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// The state of a single load. Run moves the results out of the members, so a job serves for one
// Run; the pointers noted while building stay valid because documents, scopes and nodes keep their
// addresses until the end.
class LoadJob {
  public:
    LoadJob(AssetDatabase& assets, const Scene* context)
        : assets_(assets), context_(context), reader_({}, &assets) {}

    SceneContent Run(std::unique_ptr<Document> top) {
        // Bound before `top` is moved into docs_; the Document itself stays where it is on the
        // heap, so the reference remains good.
        Document& doc = *top;
        const std::string key = KeyOf(doc.file);
        docs_[key] = std::move(top);
        // The top file joins the chain like an included one, so a file that includes it again is
        // reported as a cycle.
        includeChain_.push_back(key);
        FileScope& scope = scopes_.emplace_back();
        scope.doc = &doc;
        BuildFile(doc, scope, nullptr, &roots_);
        includeChain_.clear();
        // Has to come before the results are moved out: absolute and '@' references are looked up
        // in roots_ and templates_. Moving them afterwards changes only the owners, not the
        // addresses of the nodes.
        ResolveReferences();

        SceneContent content;
        content.roots = std::move(roots_);
        for (auto& t : templates_) content.templates.emplace_back(t.name, std::move(t.node));
        return content;
    }

    // An unreadable file is reported with an empty JSON path, which the error message shows as
    // "/". Binary mode gives the parser the bytes as they are stored.
    static std::unique_ptr<Document> ReadDocument(const fs::path& file, std::string display) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw SceneLoadError(display, "", "cannot open the file");
        std::stringstream text;
        text << in.rdbuf();
        return ParseDocument(text.str(), file, std::move(display));
    }

    // The names are stored before parsing so that a syntax error can be reported as a
    // SceneLoadError with the file's display name. The parser's own error knows only the position
    // and the reason.
    static std::unique_ptr<Document> ParseDocument(std::string_view text, fs::path file,
                                                   std::string display) {
        auto doc = std::make_unique<Document>();
        doc->file = std::move(file);
        doc->display = std::move(display);
        try {
            doc->json = ParseSceneJson(text);
        } catch (const SceneJsonError& e) {
            throw SceneLoadError(doc->display, e.JsonPath(), e.Reason());
        }
        return doc;
    }

    // Files below the asset root are shown relative to it: with the root "/assets",
    // "/assets/scene/main.json" becomes "scene/main.json". For a file outside, the relative path
    // would begin with "..", so the whole path is shown instead.
    std::string Display(const fs::path& file) const {
        fs::path rel = file.lexically_relative(assets_.Root().lexically_normal());
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
        return file.generic_string();
    }

  private:
    // The identity of a file for the cache and the cycle check. Links and different spellings lead
    // to one key; weakly_canonical also accepts paths that do not exist, which a scene loaded from
    // text may have. If it fails, the path is only normalized by its text.
    static std::string KeyOf(const fs::path& file) {
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(file, ec);
        return (ec ? file.lexically_normal() : canonical).generic_string();
    }

    [[noreturn]] void Fail(const Document& doc, const std::string& path,
                           const std::string& reason) const {
        throw SceneLoadError(doc.display, path, reason);
    }

    // Fails on keys of `object` that are not in `allowed`.
    void CheckKeys(const Document& doc, const std::string& path, const SceneJson& object,
                   std::initializer_list<std::string_view> allowed, const char* what) const {
        // Stops at the first unknown key in file order and points the error at that key, listing
        // the names that would have been accepted.
        for (const auto& [key, value] : object.items()) {
            bool ok = false;
            for (auto a : allowed) ok = ok || key == a;
            if (!ok) {
                std::string list;
                for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                Fail(doc, Join(path, key),
                     "unknown key '" + key + "' in " + what + " (" + list + ")");
            }
        }
    }

    // Reads one optional field. The fallback stands in only for a missing key; a key whose value
    // cannot be read as T is an error at that key's path, not a silent default.
    template <class T>
    T Get(const Document& doc, const std::string& path, const SceneJson& object,
          std::string_view key, T fallback) const {
        auto it = object.find(std::string(key));
        if (it == object.end()) return fallback;
        T value{};
        try {
            SceneValues::Read(*it, value);
        } catch (const std::invalid_argument& e) {
            Fail(doc, Join(path, key), e.what());
        }
        return value;
    }

    // Builds a file's root nodes and then its templates. The nodes are built anew for each
    // inclusion, but the templates only the first time, so relative references inside a template
    // resolve against the scope of that first inclusion.
    void BuildFile(const Document& doc, FileScope& scope, Node* parent,
                   std::vector<std::unique_ptr<Node>>* out) {
        const SceneJson& root = doc.json;
        if (!root.is_object())
            Fail(doc, "", "a scene file holds an object with \"nodes\" (and \"templates\")");
        CheckKeys(doc, "", root, {"nodes", "templates"}, "a scene file");
        if (auto it = root.find("nodes"); it != root.end()) {
            if (!it->is_array()) Fail(doc, "/nodes", "expected an array of nodes");
            for (std::size_t i = 0; i < it->size(); ++i) {
                std::string path = Join("/nodes", i);
                BuildEntry(doc, scope, (*it)[i], path, parent, out, &scope.roots);
            }
        }
        // A file included several times defines its templates once.
        if (auto it = root.find("templates");
            it != root.end() && templateDocs_.insert(&doc).second) {
            if (!it->is_object()) Fail(doc, "/templates", "expected an object of named nodes");
            for (const auto& [name, entry] : it->items()) {
                std::string path = Join("/templates", name);
                for (const auto& t : templates_)
                    if (t.name == name)
                        Fail(doc, path,
                             "template '" + name + "' is already defined in " + t.doc->display);
                // Template names share one space across the files of a load and the scene it is
                // meant for. Without a context only the names of this load are compared.
                if (context_ && context_->FindTemplate(name))
                    Fail(doc, path, "the scene already has a template '" + name + "'");
                // An include can bring any number of root nodes, none among them, whereas the code
                // below takes exactly one from `built`.
                if (entry.is_object() && entry.contains("include"))
                    Fail(doc, path, "a template is a node entry, not an include");
                std::vector<std::unique_ptr<Node>> built;
                // The key serves as the node's name when the entry gives none. No root list is
                // passed, so a template cannot be reached by a file-relative path, only through
                // '@'.
                BuildEntry(doc, scope, entry, path, nullptr, &built, nullptr, name);
                templates_.push_back({name, std::move(built.front()), &doc});
            }
        }
    }

    // Hands the node to its parent, or to `out` when there is no parent; `out` may be null only if
    // `parent` is set. The returned pointer stays good because the node itself does not move.
    static Node* Place(std::unique_ptr<Node> node, Node* parent,
                       std::vector<std::unique_ptr<Node>>* out) {
        Node* n = node.get();
        if (parent)
            parent->AdoptChild(std::move(node));
        else
            out->push_back(std::move(node));
        return n;
    }

    // `path` is extended and restored by the entries below this one.
    void BuildEntry(const Document& doc, FileScope& scope, const SceneJson& entry,
                    std::string& path, Node* parent, std::vector<std::unique_ptr<Node>>* out,
                    std::vector<std::pair<std::string, Node*>>* scopeRoots,
                    std::string_view defaultName = "Node") {
        // The counter runs on through includes, as they come back here within the same job. The
        // 128th nested entry still passes and the 129th fails. An include entry takes up a level
        // of its own besides those of the nodes it brings.
        if (nodeDepth_ >= kMaxNodeDepth)
            Fail(doc, path,
                 "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels");
        ++nodeDepth_;
        // Undoes the increment on each way out: the early return for an include, the normal end
        // and a thrown error. It is declared after the increment, so the depth failure above does
        // not decrement.
        struct Leave {
            std::size_t& depth;
            ~Leave() { --depth; }
        } leave{nodeDepth_};
        if (!entry.is_object())
            Fail(doc, path, "expected a node object, got " + SceneValues::Describe(entry));
        // Decided before the key check because an include accepts a different set of keys; Include
        // checks its own.
        if (entry.contains("include")) {
            Include(doc, entry, path, parent, out, scopeRoots);
            return;
        }
        CheckKeys(
            doc, path, entry,
            {"name", "active", "kind", "layer", "rect", "transform", "components", "children"},
            "a node");
        const std::string name =
            Get<std::string>(doc, path, entry, "name", std::string(defaultName));
        const bool active = Get<bool>(doc, path, entry, "active", true);
        const Node::Kind kind = KindOf(doc, path, entry, parent);

        auto owned = std::make_unique<Node>(name, kind);
        if (!active) owned->SetActive(false);  // detached: no hooks run
        if (auto it = entry.find("layer"); it != entry.end())
            owned->SetLayer(Get<std::int32_t>(doc, path, entry, "layer", 0));
        // The node joins the tree before its content is read, so an error further down frees it
        // together with the rest, and the children below can be adopted by it directly.
        Node* node = Place(std::move(owned), parent, out);
        if (scopeRoots) scopeRoots->emplace_back(name, node);

        ReadTransform(doc, entry, path, *node);
        if (auto it = entry.find("components"); it != entry.end()) {
            const std::string listPath = Join(path, "components");
            if (!it->is_array()) Fail(doc, listPath, "expected an array of components");
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildComponent(doc, scope, (*it)[i], Join(listPath, i), *node);
        }
        if (auto it = entry.find("children"); it != entry.end()) {
            // The token is already in the path when the type check runs, so a bad list is reported
            // at ".../children". It must live until the loop ends, since the element tokens build
            // on it.
            PathToken list(path, "children");
            if (!it->is_array()) Fail(doc, path, "expected an array of nodes");
            for (std::size_t i = 0; i < it->size(); ++i) {
                PathToken element(path, i);
                // Children go to `node`, so no output list is needed. They are not entered in the
                // scope either: file-relative references start from root names only.
                BuildEntry(doc, scope, (*it)[i], path, node, nullptr, nullptr);
            }
        }
    }

    Node::Kind KindOf(const Document& doc, const std::string& path, const SceneJson& entry,
                      const Node* parent) const {
        // An explicit "kind" decides first, then whichever of "rect" and "transform" is present,
        // and last the parent. A "kind" that contradicts the given fields is an error at those
        // fields: "plain" together with "rect" fails at ".../rect".
        const bool hasRect = entry.contains("rect"), hasPlain = entry.contains("transform");
        if (hasRect && hasPlain)
            Fail(doc, Join(path, "transform"), "a node has \"rect\" or \"transform\", not both");
        if (auto it = entry.find("kind"); it != entry.end()) {
            if (*it == "rect") {
                if (hasPlain)
                    Fail(doc, Join(path, "transform"), "a rect node takes \"rect\" fields");
                return Node::Kind::Rect;
            }
            if (*it == "plain") {
                if (hasRect)
                    Fail(doc, Join(path, "rect"), "a plain node takes \"transform\" fields");
                return Node::Kind::Plain;
            }
            Fail(doc, Join(path, "kind"),
                 "expected \"rect\" or \"plain\", got " + SceneValues::Describe(*it));
        }
        // With no "kind", the fields given imply it. An included file is built without a parent,
        // so its roots that give neither become rectangles even if the include stands below a
        // plain node.
        if (hasRect) return Node::Kind::Rect;
        if (hasPlain) return Node::Kind::Plain;
        // Like Node::CreateChild: children of a rectangle are rectangles.
        return !parent || parent->GetRectTransform() ? Node::Kind::Rect : Node::Kind::Plain;
    }

    // Serves both ordinary entries and include overrides. The node already exists, so its own kind
    // tells which key is expected.
    void ReadTransform(const Document& doc, const SceneJson& entry, const std::string& path,
                       Node& node) {
        const bool rect = node.GetRectTransform() != nullptr;
        auto it = entry.find(rect ? "rect" : "transform");
        if (it == entry.end()) {
            // KindOf has already settled this for ordinary entries, so the mismatch comes from an
            // include whose override does not fit the root node of the included file.
            if (entry.contains(rect ? "transform" : "rect"))
                Fail(doc, Join(path, rect ? "transform" : "rect"),
                     rect ? "this node is a rect: give \"rect\" fields"
                          : "this node is plain: give \"transform\" fields");
            return;
        }
        // The reader is shared by the whole job, and a nested include may have left it on another
        // file, so file and pass are set again before each read.
        reader_.SetFile(doc.display);
        reader_.SetPass(JsonFieldReader::Pass::Values);
        Transform& t = node.GetTransform();
        reader_.Read(
            *it, Join(path, rect ? "rect" : "transform"), [&t](Reflector& r) { t.Reflect(r); }, {},
            t.TypeName());
    }

    // Checks the type completely before creating anything, attaches the component, then reads its
    // values. Reference fields are left to the second pass, as the nodes they name may not exist
    // yet.
    void BuildComponent(const Document& doc, const FileScope& scope, const SceneJson& entry,
                        const std::string& path, Node& node) {
        if (!entry.is_object())
            Fail(doc, path, "expected a component object, got " + SceneValues::Describe(entry));
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string())
            Fail(doc, Join(path, "type"), "a component needs its \"type\" name");
        const std::string& type = typeIt->get_ref<const std::string&>();
        const auto* registered = ComponentRegistry::Instance().Find(type);
        if (!registered) Fail(doc, Join(path, "type"), "unknown component type '" + type + "'");
        if (registered->madeWithNode)
            Fail(doc, Join(path, "type"),
                 type + " comes with its node: give its fields under \"rect\" or \"transform\"");
        if (!registered->create)
            Fail(doc, Join(path, "type"), type + " is abstract and cannot be created");
        // Attached before its fields are read, so the node owns the component if the read throws,
        // and Reflect runs on a component that already has its node.
        Component* component = node.AttachComponent(registered->create());
        if (entry.contains("enabled"))
            component->SetEnabled(Get<bool>(doc, path, entry, "enabled", true));

        reader_.SetFile(doc.display);
        reader_.SetPass(JsonFieldReader::Pass::Values);
        try {
            reader_.Read(
                entry, path, [component](Reflector& r) { component->Reflect(r); },
                {"type", "enabled"}, type);
        } catch (const SceneLoadError&) {
            // This error already names the exact field. Without its own clause the handler below
            // would catch it too, as SceneLoadError derives from std::exception, and would replace
            // the field's path with the component's.
            throw;
        } catch (const std::exception& e) {
            Fail(doc, path, type + " failed to read its fields: " + e.what());
        }
        // Only components that met a reference field are queued, so the second pass skips the
        // others. The addresses of `entry` and `scope` are stored, which is why both must outlive
        // this call.
        if (reader_.SawReferences()) pending_.push_back({component, &entry, &scope, path});
    }

    // Builds the other file into a detached list, applies the overrides to it and then places the
    // nodes where the include entry stands.
    void Include(const Document& doc, const SceneJson& entry, const std::string& path, Node* parent,
                 std::vector<std::unique_ptr<Node>>* out,
                 std::vector<std::pair<std::string, Node*>>* scopeRoots) {
        CheckKeys(doc, path, entry, {"include", "name", "active", "rect", "transform"},
                  "an include");
        const std::string includePath = Join(path, "include");
        const auto& target = entry["include"];
        if (!target.is_string() || target.get_ref<const std::string&>().empty())
            Fail(doc, includePath, "expected the path of a scene file");
        // Resolved against the folder of the including file, not the asset root: "parts/hud.json"
        // in "/assets/scene/main.json" means "/assets/scene/parts/hud.json". An absolute target
        // replaces the folder altogether.
        const fs::path file =
            (doc.file.parent_path() / target.get<std::string>()).lexically_normal();
        const std::string key = KeyOf(file);
        // The chain holds only files whose build is still under way, so including one file twice
        // side by side is fine. If main includes a, a includes b and b includes a, the match is at
        // index 1 and the message reads "a -> b -> a".
        for (std::size_t i = 0; i < includeChain_.size(); ++i)
            if (includeChain_[i] == key) {
                std::string chain;
                for (std::size_t j = i; j < includeChain_.size(); ++j)
                    chain += docs_[includeChain_[j]]->display + " -> ";
                Fail(doc, includePath, "include cycle: " + chain + Display(file));
            }
        // Makes an empty entry the first time a file is seen. Later inclusions reuse the parsed
        // JSON and skip the disk; the reference stays good because a std::map does not move its
        // elements.
        auto& cached = docs_[key];
        if (!cached) {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec))
                Fail(doc, includePath, "no such scene file " + Display(file));
            cached = ReadDocument(file, Display(file));
        }
        const Document& included = *cached;

        // Each inclusion gets its own scope, so two copies of a file refer to their own nodes.
        // Adding to the end of a deque leaves references to the scopes of the outer files intact.
        FileScope& inner = scopes_.emplace_back();
        inner.doc = &included;
        std::vector<std::unique_ptr<Node>> built;
        includeChain_.push_back(key);
        try {
            // Built detached first: overrides apply before the nodes join their parent.
            BuildFile(included, inner, nullptr, &built);
        } catch (const SceneLoadError& e) {
            // File and path stay those of the innermost error, and each including level adds its
            // place to the reason. An error in c, included by b, included by a, ends with
            // "(included from b at ...) (included from a at ...)".
            if (e.File() == doc.display) throw;
            throw SceneLoadError(
                e.File(), e.JsonPath(),
                e.Reason() + " (included from " + doc.display + " at " + includePath + ")");
        }
        // Reached only on success. A thrown error ends the whole load, so the chain need not be
        // restored then.
        includeChain_.pop_back();

        const bool overrides = entry.contains("name") || entry.contains("active") ||
                               entry.contains("rect") || entry.contains("transform");
        if (overrides && built.size() != 1)
            Fail(doc, path,
                 "name, active, rect and transform overrides need a file with one root node (" +
                     included.display + " has " + std::to_string(built.size()) + ")");
        if (overrides) {
            Node& node = *built.front();
            // The node's present name and state are the fallbacks, so an override that gives only
            // "rect" leaves both unchanged. Renaming here, before the loop below, makes the new
            // name the one the including file refers to.
            node.SetName(Get<std::string>(doc, path, entry, "name", node.Name()));
            node.SetActive(Get<bool>(doc, path, entry, "active", node.ActiveSelf()));
            ReadTransform(doc, entry, path, node);
        }
        for (auto& node : built) {
            // Must precede Place, which takes the node out of `node` and would leave a null
            // pointer to read the name from.
            if (scopeRoots) scopeRoots->emplace_back(node->Name(), node.get());
            Place(std::move(node), parent, out);
        }
    }

    // Second pass.
    void ResolveReferences() {
        reader_.SetPass(JsonFieldReader::Pass::References);
        for (const PendingReferences& p : pending_) {
            const Document& doc = *p.scope->doc;
            reader_.SetFile(doc.display);
            Component* component = p.component;
            // The handler refers to this iteration's entry and document, so it is set anew for
            // each component.
            reader_.SetReferenceHandler(
                [this, &p, &doc](const SceneJson& value, RefSlot& slot, const std::string& path) {
                    Resolve(doc, *p.scope, p.component->GetNode(), value, slot, path);
                });
            // The same object, path and handled keys as in the first pass, so a failing reference
            // is reported at the place where its field was written.
            reader_.Read(*p.object, p.path, [component](Reflector& r) { component->Reflect(r); },
                         {"type", "enabled"});
        }
        // The last handler still refers to loop variables that are gone by now, so it is dropped.
        reader_.SetReferenceHandler({});
    }

    // Roots of this load win over those already in the scene, and among equal names the first one
    // does. It compares current names, so a root renamed by an include is found under its new
    // name, unlike in FileScope::roots.
    Node* FindRoot(std::string_view name) const {
        for (const auto& r : roots_)
            if (r->Name() == name) return r.get();
        if (context_)
            for (Node* r : context_->Roots())
                if (r->Name() == name) return r;
        return nullptr;
    }

    Node* FindTemplate(std::string_view name) const {
        for (const auto& t : templates_)
            if (t.name == name) return t.node.get();
        return context_ ? context_->FindTemplate(name) : nullptr;
    }

    // Walks `rest` below `from`; on a missing name, says which.
    Node* Walk(const Document& doc, const std::string& path, Node* from, std::string_view rest,
               std::string_view text) const {
        Node* node = from;
        std::string walked = from->Path();
        while (!rest.empty()) {
            auto [name, tail] = FirstSegment(rest);
            rest = tail;
            // Empty segments and "." stay on the same node, so "a//b", "a/./b" and "a/b/" all lead
            // to the node of "a/b". With an empty `rest` the loop does not run and the start node
            // is the result.
            if (name.empty() || name == ".") continue;
            if (name == "..") {
                // Going up stops at the top of a detached tree: a root or template of this load
                // has no parent yet, whatever it will be attached to later.
                if (!node->Parent())
                    Fail(doc, path,
                         "unresolved reference '" + std::string(text) + "': '" + walked +
                             "' has no parent");
                node = node->Parent();
            } else {
                Node* next = node->Find(name);
                if (!next)
                    Fail(doc, path,
                         "unresolved reference '" + std::string(text) + "': no node '" +
                             std::string(name) + "' under '" + walked + "'");
                node = next;
            }
            walked = node->Path();
        }
        return node;
    }

    // Turns one written reference into an object in three steps: split it into node path, type and
    // index, find the node, then choose the target on it and store it in the slot. The first
    // characters select the start: "@name" a template, "/name" a root of the load or context, "."
    // or ".." the owning node, and other names a root of the same file.
    void Resolve(const Document& doc, const FileScope& scope, Node* owner, const SceneJson& value,
                 RefSlot& slot, const std::string& path) const {
        std::string nodePath, type;
        std::int64_t index = 0;
        bool hasIndex = false;
        if (value.is_string()) {
            nodePath = value.get<std::string>();
            // "path:Type"; a type name never holds a '/'.
            std::size_t colon = nodePath.rfind(':');
            // Only a colon after the last slash splits off a type: "Menu/Icon:Image" gives
            // "Menu/Icon" and "Image", while "Menu:Main/Icon" is a path as a whole. A last name
            // that contains a colon itself needs the object form, whose "node" is not split.
            if (colon != std::string::npos && nodePath.find('/', colon) == std::string::npos) {
                type = nodePath.substr(colon + 1);
                nodePath.resize(colon);
                if (type.empty()) Fail(doc, path, "missing component type after ':'");
            }
        } else {
            CheckKeys(doc, path, value, {"node", "type", "index"}, "a reference");
            auto n = value.find("node");
            if (n == value.end() || !n->is_string())
                Fail(doc, path, "a reference object needs a \"node\" path");
            nodePath = n->get<std::string>();
            type = Get<std::string>(doc, path, value, "type", "");
            // Kept apart from the value so that a written "index": 0 without a "type" is refused
            // too, though 0 is also the default.
            hasIndex = value.contains("index");
            index = Get<std::int64_t>(doc, path, value, "index", 0);
            // The index is cast to an unsigned size further down, where a negative number would
            // turn into a huge one.
            if (index < 0) Fail(doc, Join(path, "index"), "must not be negative");
            if (hasIndex && type.empty())
                Fail(doc, Join(path, "index"), "an index needs a component \"type\"");
        }
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        // Needed before p.front() below, which must not be called on an empty view. It also
        // catches ":Image", which leaves no path; a component on the owning node is written
        // ".:Image".
        if (nodePath.empty()) Fail(doc, path, "empty node path in reference " + text);

        Node* node = nullptr;
        std::string_view p = nodePath;
        if (p.front() == '@') {
            auto [name, rest] = FirstSegment(p.substr(1));
            Node* t = FindTemplate(name);
            if (!t)
                Fail(
                    doc, path,
                    "unresolved reference '" + text + "': no template '" + std::string(name) + "'");
            node = Walk(doc, path, t, rest, text);
        } else if (p.front() == '/') {
            auto [name, rest] = FirstSegment(p.substr(1));
            Node* r = FindRoot(name);
            if (!r)
                Fail(doc, path,
                     "unresolved reference '" + text + "': no root node '" + std::string(name) +
                         "' in the scene");
            // Tests for whole segments, so a root whose name merely begins with a dot, such as
            // ".hidden", still falls through to the file's own roots.
            node = Walk(doc, path, r, rest, text);
        } else if (p == "." || p == ".." || p.starts_with("./") || p.starts_with("../")) {
            node = Walk(doc, path, owner, p, text);
        } else {
            // Goes by the names noted in the scope rather than the nodes' present names, and takes
            // the first match if several roots share one.
            auto [name, rest] = FirstSegment(p);
            for (const auto& [rootName, rootNode] : scope.roots)
                if (rootName == name) {
                    node = rootNode;
                    break;
                }
            if (!node)
                Fail(doc, path,
                     "unresolved reference '" + text + "': " + doc.display + " has no root node '" +
                         std::string(name) +
                         "' (start with '/' for a path from the scene's roots)");
            node = Walk(doc, path, node, rest, text);
        }

        Object* target = nullptr;
        // Without a type the slot itself picks what suits it on the node; with one, the registry
        // looks for that type and, if several are attached, the given index.
        if (type.empty()) {
            target = slot.PickOn(node);
            if (!target)
                Fail(doc, path,
                     "unresolved reference '" + text + "': node '" + node->Path() + "' has no " +
                         std::string(slot.TypeDescription()));
        } else {
            target =
                ComponentRegistry::Instance().FindOn(*node, type, static_cast<std::size_t>(index));
            if (!target)
                Fail(doc, path,
                     "unresolved reference '" + text + "': node '" + node->Path() + "' has no " +
                         type + (index ? " number " + std::to_string(index) : std::string()));
        }
        // The search above went by the written type alone, so whether the field can hold such an
        // object is decided only here.
        if (!slot.Set(target))
            Fail(doc, path,
                 "reference '" + text + "' names a " + type + ", but the field holds a " +
                     std::string(slot.TypeDescription()));
    }

    AssetDatabase& assets_;
    const Scene* context_;
    // Carries its file, pass and handler over from one read to the next, so these are set before
    // it is used again.
    JsonFieldReader reader_;
    // Keyed by KeyOf. Held through unique_ptr so that scopes, templates and queued references can
    // point to the documents.
    std::map<std::string, std::unique_ptr<Document>> docs_;
    std::deque<FileScope> scopes_;  // stable addresses
    // Keys of the files being built, outermost first.
    std::vector<std::string> includeChain_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<TemplateEntry> templates_;
    // Documents whose templates are already defined; comparing addresses is enough, as docs_ holds
    // one Document per key.
    std::set<const Document*> templateDocs_;
    std::vector<PendingReferences> pending_;
    std::size_t nodeDepth_ = 0;
};

}  // namespace

SceneLoader::SceneLoader(AssetDatabase& assets) : assets_(assets) {}

// The job is made before the file is checked because its Display also shortens the path for the
// error message.
SceneContent SceneLoader::LoadDetached(const fs::path& file, const Scene* context) {
    LoadJob job(assets_, context);
    const fs::path resolved = assets_.Resolve(file.string()).lexically_normal();
    std::error_code ec;
    if (!fs::is_regular_file(resolved, ec))
        throw SceneLoadError(job.Display(resolved), "", "no such scene file");
    return job.Run(LoadJob::ReadDocument(resolved, job.Display(resolved)));
}

// The joined path need not exist: it is the base for includes and the identity for the cycle
// check, while messages show `name` as given. It is computed before `name` is moved away.
SceneContent SceneLoader::LoadDetachedFromString(std::string_view json, std::string name,
                                                 fs::path directory, const Scene* context) {
    LoadJob job(assets_, context);
    if (directory.empty()) directory = assets_.Root();
    fs::path file = (directory / name).lexically_normal();
    return job.Run(LoadJob::ParseDocument(json, file, std::move(name)));
}

std::vector<Node*> SceneLoader::Attach(Scene& scene, SceneContent content) {
    // Templates first, so that Awake can already find them.
    for (auto& [name, node] : content.templates) scene.AddTemplate(std::move(node));
    return scene.AddRoots(std::move(content.roots));
}

// The scene serves as the context for names and as the place the result goes. LoadDetached
// finishes before Attach starts, so lookups see only what the scene held before this load.
std::vector<Node*> SceneLoader::Load(Scene& scene, const fs::path& file) {
    return Attach(scene, LoadDetached(file, &scene));
}

std::vector<Node*> SceneLoader::LoadFromString(Scene& scene, std::string_view json,
                                               std::string name, fs::path directory) {
    return Attach(scene,
                  LoadDetachedFromString(json, std::move(name), std::move(directory), &scene));
}

}  // namespace engine
