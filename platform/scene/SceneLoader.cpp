/*
 * Turns a scene file and the files it includes into a Scene, refusing the first mistake it meets
 * with an error that says where it is. SceneLoader works in passes over one list of declarations:
 * read the files, create the objects, set them up, check the parent chains, create the components,
 * bind their fields, bind the buttons. A name can therefore refer to something declared later or
 * in another file. The passes share the parsed JSON in `docs_`, the declarations pointing into it
 * and the growing scene. Component fields are read through JsonFieldReader, which looks names up
 * in that same scene.
 */
#include "platform/scene/SceneLoader.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"

namespace spinville {

// Named ahead because JsonFieldReader keeps a reference to the loader; the reader's methods that
// call into it are defined after the class, where its body is known.
class SceneLoader;

namespace {

using json = nlohmann::json;

// Where a refusal points: the file, the object and the field, as much of it as applies.
struct Where {
    std::string file;
    std::string object;
    std::string field;

    // The new field replaces the old one instead of being appended, so callers pass the whole
    // path, such as "shape.kind".
    Where withField(std::string f) const { return {file, object, std::move(f)}; }
};

// Being `[[noreturn]]`, it lets callers use a pointer right after a null check that ends here. A
// message reads like "town.json: object Gate: field shape.kind: unknown shape cone"; an empty
// object or field is left out.
[[noreturn]] void fail(const Where& where, const std::string& what) {
    std::string message = where.file;
    if (!where.object.empty()) message += ": object " + where.object;
    if (!where.field.empty()) message += ": field " + where.field;
    throw SceneError(message + ": " + what);
}

// A short text of a value for a message. Nested structures are only counted: dumping them
// would recurse as deep as a hostile file nests.
std::string describe(const json& v) {
    if (v.is_object()) return "a JSON object";
    if (v.is_array()) {
        for (const json& e : v)
            if (e.is_structured()) return "a nested array";
    }
    std::string text = v.dump();
    // Up to 40 bytes stay whole; longer text keeps 37 and gains three dots, so 41 bytes also end
    // up as 40. The quotes around a JSON text count.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

void checkKeys(const json& object, std::initializer_list<std::string_view> allowed,
               const Where& where, const std::string& prefix = "") {
    // Without this check a misspelt key would go unnoticed and leave a default in place. With the
    // prefix "shape." a key "colour" is reported as field shape.colour.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view k : allowed) known = known || it.key() == k;
        if (!known) fail(where.withField(prefix + it.key()), "unknown key");
    }
}

// Null means the key is absent. A key given as JSON null yields a pointer to that null value,
// which the typed readers refuse. The pointer leads into the parsed document and lives no longer
// than it.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float readFloat(const json& v, const Where& where) {
    if (!v.is_number()) fail(where, "expected a number, got " + describe(v));
    // `is_number` covers integers too, so 2 and 2.0 both pass, and both come through double.
    return static_cast<float>(v.get<double>());
}

bool readBool(const json& v, const Where& where) {
    if (!v.is_boolean()) fail(where, "expected true or false, got " + describe(v));
    return v.get<bool>();
}

std::string readText(const json& v, const Where& where) {
    if (!v.is_string()) fail(where, "expected a text, got " + describe(v));
    return v.get<std::string>();
}

// For texts that must name something. Those that may be empty, such as a label's text, go through
// readText instead.
std::string readName(const json& v, const Where& where) {
    std::string name = readText(v, where);
    if (name.empty()) fail(where, "expected a name, got an empty text");
    return name;
}

void expectObject(const json& v, const Where& where) {
    if (!v.is_object()) fail(where, "expected a JSON object, got " + describe(v));
}

void expectArray(const json& v, const Where& where) {
    if (!v.is_array()) fail(where, "expected an array, got " + describe(v));
}

Vec3 readVec3(const json& v, const Where& where) {
    if (!v.is_array() || v.size() != 3) fail(where, "expected [x, y, z], got " + describe(v));
    return {readFloat(v[0], where), readFloat(v[1], where), readFloat(v[2], where)};
}

Color readColor(const json& v, const Where& where) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        fail(where, "expected [r, g, b] or [r, g, b, a], got " + describe(v));
    // With three numbers alpha stays 1; a fourth replaces it.
    Color c{readFloat(v[0], where), readFloat(v[1], where), readFloat(v[2], where), 1.0f};
    if (v.size() == 4) c.a = readFloat(v[3], where);
    return c;
}

// One object as declared, with the file that declares it.
struct Declaration {
    const json* data;
    std::string file;
};

// A component field's value in the scene file.
class JsonFieldReader final : public FieldReader {
  public:
    // The value is held by reference, so the reader must not outlive the parsed document.
    // bindFields makes a fresh reader for each field it binds.
    JsonFieldReader(SceneLoader& loader, const json& value, Where where)
        : loader_(loader), value_(value), where_(std::move(where)) {}

    int32_t asInt() override;
    float asFloat() override { return readFloat(value_, where_); }
    bool asBool() override { return readBool(value_, where_); }
    std::string asText() override { return readText(value_, where_); }
    GameObject& asObject() override;
    // The part readers take an object's name from the file and hand out that object's part. They
    // depend on setUpObject having added the parts of all objects before the first field is bound.
    TextLabel& asLabel() override { return need(asObject().label(), "text label"); }
    Button& asButton() override { return need(asObject().button(), "button"); }
    SoundSource& asSound() override { return need(asObject().sound(), "sound source"); }
    ParticleEffect& asParticles() override {
        return need(asObject().particles(), "particle effect");
    }
    Animator& asAnimator() override { return need(asObject().animator(), "animator"); }
    Collider& asCollider() override { return need(asObject().collider(), "collider"); }
    Renderer& asRenderer() override { return need(asObject().renderer(), "renderer"); }
    const Material& asMaterial() override;
    SoundClip asClip() override;
    Component& asComponent(std::string_view typeName, const std::type_info& type) override;
    size_t arraySize() override {
        expectArray(value_, where_);
        return value_.size();
    }
    FieldReader& element(size_t index) override;

  private:
    template <class P>
    P& need(P* part, const char* what) {
        // The value is known to be a text here: asObject, called to work out the argument, has
        // already refused anything else.
        if (!part) fail(where_, "object " + value_.get<std::string>() + " has no " + what);
        return *part;
    }

    SceneLoader& loader_;
    const json& value_;
    Where where_;
    std::unique_ptr<JsonFieldReader> element_;
};

}  // namespace

class SceneLoader {
  public:
    SceneLoader(const ComponentRegistry& registry, Engine& engine)
        : registry_(registry), engine_(engine), scene_(std::make_unique<Scene>()) {}

    // Good for one call only, since the finished scene is moved out at the end and `scene_` is
    // null afterwards.
    std::unique_ptr<Scene> load(const std::string& file) {
        readFile(file, Where{file, "", ""});
        // All objects exist before the first is set up, so a parent, a pace or a pill can name one
        // declared further down.
        createObjects();
        for (size_t i = 0; i < decls_.size(); ++i) setUpObject(i);
        // Has to follow the setup of all objects, because a loop can be closed by the very last
        // parent set.
        checkParentCycles();
        // The components of all objects come before any field, because a field of the first object
        // may refer to a component of the last.
        for (size_t i = 0; i < decls_.size(); ++i) createComponents(i);
        for (size_t i = 0; i < decls_.size(); ++i) bindFields(i);
        for (size_t i = 0; i < decls_.size(); ++i) bindButton(i);
        return std::move(scene_);
    }

    Scene& scene() { return *scene_; }
    const ComponentRegistry& registry() const { return registry_; }

  private:
    // ---- files --------------------------------------------------------------------------
    void readFile(const std::string& file, const Where& includedAt) {
        // `reading_` holds just the files on the current include path, so main, a, main is refused
        // as a loop. Two files including the same third one is no loop: that file is read twice,
        // and any material, clip or object in it is then refused as a second one of its name.
        if (reading_.count(file)) fail(includedAt, "includes " + file + ", which includes it");
        std::ifstream in(file, std::ios::binary);
        if (!in) fail(includedAt, "cannot open scene file " + file);
        std::stringstream text;
        text << in.rdbuf();
        // This reference has to survive the nested readFile calls below, each of which adds a
        // document. A deque's emplace_back leaves the earlier elements where they are.
        json& doc = docs_.emplace_back();
        try {
            doc = json::parse(text.str());
        } catch (const json::exception& e) {
            // Not only parse errors: a number too large for a double ("1e400") is out_of_range.
            std::string what = e.what();
            // The library's messages start with a tag such as "[json.exception.parse_error.101] ".
            // What follows the first "] " is kept, or the whole text if there is none.
            size_t cut = what.find("] ");
            fail(Where{file, "", ""},
                 "malformed JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
        }
        Where here{file, "", ""};
        expectObject(doc, here);
        checkKeys(doc, {"include", "materials", "clips", "objects", "comment"}, here);

        reading_.insert(file);
        // Included files are read in full before this file's own lists, so their objects come
        // first in scene order: if main includes a and b, the order is a, b, main. It matters, for
        // example, to Scene::mainCamera, which takes the first camera.
        if (const json* includes = member(doc, "include")) {
            expectArray(*includes, here.withField("include"));
            std::filesystem::path dir = std::filesystem::path(file).parent_path();
            for (size_t i = 0; i < includes->size(); ++i) {
                Where at = here.withField("include[" + std::to_string(i) + "]");
                std::string name = readName((*includes)[i], at);
                // A name is relative to the folder of the including file: "../shared/x.json" in
                // scenes/main.json becomes shared/x.json. Normalising lets two spellings of one
                // path compare equal in `reading_`. Passing `at` makes a file that cannot be
                // opened point to its include entry.
                readFile((dir / name).lexically_normal().string(), at);
            }
        }
        reading_.erase(file);

        if (const json* materials = member(doc, "materials")) readMaterials(*materials, here);
        if (const json* clips = member(doc, "clips")) readClips(*clips, here);
        if (const json* objects = member(doc, "objects")) {
            expectArray(*objects, here.withField("objects"));
            for (size_t i = 0; i < objects->size(); ++i) {
                expectObject((*objects)[i], here.withField("objects[" + std::to_string(i) + "]"));
                // The position in `decls_` becomes the object's number in all later passes.
                decls_.push_back({&(*objects)[i], file});
            }
        }
    }

    void readMaterials(const json& list, const Where& here) {
        expectArray(list, here.withField("materials"));
        for (size_t i = 0; i < list.size(); ++i) {
            Where at = here.withField("materials[" + std::to_string(i) + "]");
            const json& m = list[i];
            expectObject(m, at);
            checkKeys(m, {"name", "color"}, at, at.field + ".");
            const json* name = member(m, "name");
            if (!name) fail(at.withField(at.field + ".name"), "missing");
            Material material{readName(*name, at.withField(at.field + ".name")), Color{}};
            if (const json* color = member(m, "color"))
                material.color = readColor(*color, at.withField(at.field + ".color"));
            // The index spans all files read so far, so a name must be unique across the whole
            // include tree, not just within its file.
            if (scene_->materialIndex_.count(material.name))
                fail(at, "a second material named " + material.name);
            scene_->materials_.push_back(material);
            // The address is that of the stored element, not of the local `material`, which ends
            // with this turn of the loop.
            scene_->materialIndex_[material.name] = &scene_->materials_.back();
        }
    }

    void readClips(const json& list, const Where& here) {
        expectArray(list, here.withField("clips"));
        for (size_t i = 0; i < list.size(); ++i) {
            Where at = here.withField("clips[" + std::to_string(i) + "]");
            const json& c = list[i];
            expectObject(c, at);
            checkKeys(c, {"name", "length"}, at, at.field + ".");
            const json* name = member(c, "name");
            if (!name) fail(at.withField(at.field + ".name"), "missing");
            SoundClip clip{readName(*name, at.withField(at.field + ".name"))};
            if (const json* length = member(c, "length")) {
                clip.length = readFloat(*length, at.withField(at.field + ".length"));
                // Written as a negated comparison so that NaN, which fails every ordering
                // comparison, would be refused along with negative lengths.
                if (!(clip.length >= 0))
                    fail(at.withField(at.field + ".length"), "must not be negative");
            }
            if (scene_->clips_.count(clip.name)) fail(at, "a second clip named " + clip.name);
            scene_->clips_[clip.name] = clip;
        }
    }

    // ---- objects ------------------------------------------------------------------------
    Where whereOf(size_t i) const {
        // Valid only after createObjects, which gives `objects_` the same order as `decls_`: entry
        // i of both is the same object.
        return {decls_[i].file, scene_->objects_[i].object->name(), ""};
    }

    void createObjects() {
        for (const Declaration& d : decls_) {
            const json* name = member(*d.data, "name");
            Where at{d.file, "", "name"};
            if (!name) fail(at, "an object without a name");
            std::string n = readName(*name, at);
            if (scene_->index_.count(n))
                fail(Where{d.file, n, ""}, "a second object of that name (the first is in " +
                                               scene_->objects_[scene_->index_[n]].file + ")");
            // The size before the push is the index the new entry will get: with three objects
            // present it is 3.
            scene_->index_[n] = scene_->objects_.size();
            SceneObject entry;
            entry.object = std::make_unique<GameObject>(n);
            entry.file = d.file;
            // The key is the address of the GameObject, which stays put on the heap while
            // `objects_` grows and moves its entries. It must be taken before `entry` is moved
            // from on the next line.
            scene_->objectIndex_[entry.object.get()] = scene_->objects_.size();
            scene_->objects_.push_back(std::move(entry));
        }
    }

    void setUpObject(size_t i) {
        const json& d = *decls_[i].data;
        SceneObject& entry = scene_->objects_[i];
        GameObject& o = *entry.object;
        Where at = whereOf(i);
        // "components" is let through here but left to createComponents and bindFields; "name" has
        // already been read by createObjects.
        checkKeys(d,
                  {"name", "parent", "tag", "active", "position", "rotation", "scale", "shape",
                   "collider", "animator", "renderer", "particles", "sound", "ui", "components",
                   "comment"},
                  at);
        if (const json* v = member(d, "parent")) {
            std::string parent = readName(*v, at.withField("parent"));
            GameObject* p = scene_->find(parent);
            if (!p) fail(at.withField("parent"), "no object named " + parent);
            // Only the shortest loop is caught here. Longer ones show up once all parents are set,
            // in checkParentCycles.
            if (p == &o) fail(at.withField("parent"), "an object cannot be its own parent");
            o.setParent(p);
        }
        if (const json* v = member(d, "tag")) o.setTag(readName(*v, at.withField("tag")));
        if (const json* v = member(d, "active")) o.setActive(readBool(*v, at.withField("active")));
        if (const json* v = member(d, "position"))
            o.transform().setLocalPosition(readVec3(*v, at.withField("position")));
        if (const json* v = member(d, "rotation"))
            o.transform().setLocalRotation(quatFromEuler(readVec3(*v, at.withField("rotation"))));
        if (const json* v = member(d, "scale"))
            o.transform().setLocalScale(readVec3(*v, at.withField("scale")));
        if (const json* v = member(d, "shape")) readShape(*v, entry, at.withField("shape"));
        readParts(d, o, entry, at);
        if (const json* v = member(d, "ui")) readUi(*v, o, entry, at);
        // Comes last, when readParts and readUi have added all the parts the file gives this
        // object.
        engine_.adoptParts(o);
    }

    void readShape(const json& v, SceneObject& entry, const Where& at) {
        expectObject(v, at);
        checkKeys(v, {"kind", "color", "model", "paintedWhile"}, at, "shape.");
        if (const json* k = member(v, "kind")) {
            Where kw = at.withField("shape.kind");
            // readName refuses an empty text, so an object that draws nothing leaves the kind out
            // instead of giving "".
            entry.shape.kind = readName(*k, kw);
            static const std::set<std::string, std::less<>> kinds{"box",    "cylinder", "ring",
                                                                  "sphere", "plane",    "camera"};
            if (!kinds.count(entry.shape.kind))
                fail(kw, "unknown shape " + entry.shape.kind +
                             " (box, cylinder, ring, sphere, plane or camera)");
        }
        if (const json* c = member(v, "color"))
            entry.shape.color = readColor(*c, at.withField("shape.color"));
        if (const json* m = member(v, "model")) {
            Where mw = at.withField("shape.model");
            entry.shape.model = readName(*m, mw);
            if (!registry_.findModel(entry.shape.model))
                fail(mw, "unknown model " + entry.shape.model);
        }
        // May name an object declared later, and even one whose own setup has not run yet, as only
        // its address is kept.
        if (const json* p = member(v, "paintedWhile"))
            entry.shape.paintedWhile = namedObject(*p, at.withField("shape.paintedWhile"));
    }

    // Does not return null: an unknown name ends in a refusal at the field given. It needs
    // createObjects to have finished, or a later object would count as unknown.
    GameObject* namedObject(const json& v, const Where& at) {
        std::string name = readName(v, at);
        GameObject* o = scene_->find(name);
        if (!o) fail(at, "no object named " + name);
        return o;
    }

    // The key alone adds the part: "collider": {} gives a collider with its default settings, and
    // each member present then overrides one of them.
    void readParts(const json& d, GameObject& o, SceneObject& entry, const Where& at) {
        if (const json* v = member(d, "collider")) {
            expectObject(*v, at.withField("collider"));
            checkKeys(*v, {"enabled"}, at, "collider.");
            Collider& c = o.addCollider();
            if (const json* e = member(*v, "enabled"))
                c.enabled = readBool(*e, at.withField("collider.enabled"));
        }
        if (const json* v = member(d, "animator")) {
            expectObject(*v, at.withField("animator"));
            checkKeys(*v, {"speed", "enabled", "motion", "pace"}, at, "animator.");
            Animator& a = o.addAnimator();
            if (const json* e = member(*v, "speed"))
                a.speed = readFloat(*e, at.withField("animator.speed"));
            if (const json* e = member(*v, "enabled"))
                a.enabled = readBool(*e, at.withField("animator.enabled"));
            // Motion and pace matter only to drawing, so they go into the scene entry and not into
            // the Animator. The motion is read with readText and may therefore be empty.
            if (const json* e = member(*v, "motion"))
                entry.motion = readText(*e, at.withField("animator.motion"));
            if (const json* e = member(*v, "pace"))
                entry.pace = namedObject(*e, at.withField("animator.pace"));
        }
        if (const json* v = member(d, "renderer")) {
            expectObject(*v, at.withField("renderer"));
            checkKeys(*v, {"materials"}, at, "renderer.");
            Renderer& r = o.addRenderer();
            if (const json* list = member(*v, "materials")) {
                expectArray(*list, at.withField("renderer.materials"));
                for (size_t k = 0; k < list->size(); ++k) {
                    Where mw = at.withField("renderer.materials[" + std::to_string(k) + "]");
                    std::string name = readName((*list)[k], mw);
                    const Material* m = scene_->findMaterial(name);
                    if (!m) fail(mw, "no material named " + name);
                    // The file's order is kept and a name may be listed twice. The pointer leads
                    // to the scene's own material, so two renderers naming the same one share it.
                    r.materials.push_back(m);
                }
            }
        }
        if (const json* v = member(d, "particles")) {
            expectObject(*v, at.withField("particles"));
            checkKeys(*v, {"duration"}, at, "particles.");
            ParticleEffect& p = o.addParticles();
            if (const json* e = member(*v, "duration")) {
                p.duration = readFloat(*e, at.withField("particles.duration"));
                if (!(p.duration >= 0))
                    fail(at.withField("particles.duration"), "must not be negative");
            }
        }
        if (const json* v = member(d, "sound")) {
            expectObject(*v, at.withField("sound"));
            // The list of allowed keys is empty, so "sound": {} is the only form accepted.
            checkKeys(*v, {}, at, "sound.");
            o.addSound();
        }
    }

    void readUi(const json& v, GameObject& o, SceneObject& entry, const Where& at) {
        expectObject(v, at.withField("ui"));
        // This list covers all kinds of element. The checks below narrow it by kind, so a key on
        // the wrong kind is told apart from an unknown one.
        checkKeys(v,
                  {"kind", "rect", "text", "color", "handler", "interactable", "target", "picture",
                   "icon", "iconUnless", "iconUnlessText", "pill", "pillCovers", "pillUnless",
                   "alignLeft", "standIn", "close"},
                  at, "ui.");
        const json* kind = member(v, "kind");
        if (!kind) fail(at.withField("ui.kind"), "missing");
        std::string k = readName(*kind, at.withField("ui.kind"));
        UiElement ui;
        if (k == "panel") {
            ui.kind = UiElement::Kind::Panel;
        } else if (k == "label") {
            ui.kind = UiElement::Kind::Label;
        } else if (k == "button") {
            ui.kind = UiElement::Kind::Button;
        } else if (k == "image") {
            ui.kind = UiElement::Kind::Image;
        } else {
            fail(at.withField("ui.kind"),
                 "unknown UI element " + k + " (panel, label, button or image)");
        }
        bool hasText = ui.kind == UiElement::Kind::Label || ui.kind == UiElement::Kind::Button;
        bool isButton = ui.kind == UiElement::Kind::Button;
        // Presence alone is refused, whatever the value: "close": false on a panel fails too.
        for (const char* key : {"handler", "interactable", "target", "close"})
            if (!isButton && member(v, key))
                fail(at.withField(std::string("ui.") + key), "only a button has it");
        if (!hasText && member(v, "text"))
            fail(at.withField("ui.text"), "only a label or button has it");
        if (const json* p = member(v, "picture")) {
            Where pw = at.withField("ui.picture");
            if (ui.kind != UiElement::Kind::Image) fail(pw, "only an image has it");
            ui.picture = readName(*p, pw);
            if (!registry_.findModel(ui.picture)) fail(pw, "unknown model " + ui.picture);
        }
        if (const json* s = member(v, "standIn")) {
            Where sw = at.withField("ui.standIn");
            if (ui.kind != UiElement::Kind::Image) fail(sw, "only an image has it");
            std::string name = readName(*s, sw);
            if (name != "house") fail(sw, "unknown stand-in " + name + " (house)");
            ui.standIn = UiElement::StandIn::House;
        }
        if (const json* c = member(v, "close")) ui.close = readBool(*c, at.withField("ui.close"));

        readMarks(v, ui, at);

        if (const json* r = member(v, "rect")) {
            Where rw = at.withField("ui.rect");
            if (!r->is_array() || r->size() != 4)
                fail(rw, "expected [x, y, width, height], got " + describe(*r));
            // Without "rect" all four numbers stay 0.
            for (size_t n = 0; n < 4; ++n) ui.rect[n] = readFloat((*r)[n], rw);
        }
        Color color;
        if (const json* c = member(v, "color")) color = readColor(*c, at.withField("ui.color"));
        ui.color = color;
        // A button gets a TextLabel as well as its Button, so both kinds carry text. The one
        // "color" goes into the label and the UI element alike, and is Color's default when left
        // out.
        if (hasText) {
            TextLabel& label = o.addLabel();
            label.color = color;
            if (const json* t = member(v, "text"))
                label.text = readText(*t, at.withField("ui.text"));
        }
        if (isButton) {
            Button& b = o.addButton();
            // Kept as plain text for now: the components it refers to are created in a later pass,
            // after which bindButton resolves it.
            if (const json* h = member(v, "handler"))
                b.handler = readName(*h, at.withField("ui.handler"));
            if (const json* n = member(v, "interactable"))
                b.interactable = readBool(*n, at.withField("ui.interactable"));
        }
        // Set only for an object with a "ui" block; for the others the optional stays empty, which
        // tells them apart from UI elements.
        entry.ui = ui;
    }

    // The amount marks and pills of a label or image.
    void readMarks(const json& v, UiElement& ui, const Where& at) {
        bool marked = ui.kind == UiElement::Kind::Label || ui.kind == UiElement::Kind::Image;
        for (const char* key : {"icon", "iconUnless", "pill", "pillCovers", "pillUnless"})
            if (!marked && member(v, key))
                fail(at.withField(std::string("ui.") + key), "only a label or image has it");
        // Narrower than the rule above: an image may have "icon" but not "alignLeft".
        for (const char* key : {"alignLeft", "iconUnlessText"})
            if (ui.kind != UiElement::Kind::Label && member(v, key))
                fail(at.withField(std::string("ui.") + key), "only a label has it");
        if (const json* i = member(v, "icon")) {
            Where iw = at.withField("ui.icon");
            std::string name = readName(*i, iw);
            if (name == "coin") {
                ui.icon = UiElement::Icon::Coin;
            } else if (name == "bolt") {
                ui.icon = UiElement::Icon::Bolt;
            } else if (name == "hamster") {
                ui.icon = UiElement::Icon::Hamster;
            } else {
                fail(iw, "unknown icon " + name + " (coin, bolt or hamster)");
            }
        }
        if (const json* u = member(v, "iconUnless"))
            ui.iconUnlessShown = namedObject(*u, at.withField("ui.iconUnless"));
        if (const json* p = member(v, "pill")) ui.pill = readBool(*p, at.withField("ui.pill"));
        if (const json* c = member(v, "pillCovers"))
            ui.pillCovers = namedObject(*c, at.withField("ui.pillCovers"));
        if (const json* u = member(v, "pillUnless"))
            ui.pillUnlessShown = namedObject(*u, at.withField("ui.pillUnless"));
        if (const json* l = member(v, "alignLeft"))
            ui.alignLeft = readBool(*l, at.withField("ui.alignLeft"));
        if (const json* t = member(v, "iconUnlessText")) {
            Where tw = at.withField("ui.iconUnlessText");
            if (!t->is_array()) fail(tw, "expected a list of texts, got " + describe(*t));
            // An empty text may be listed, since readText accepts it. An empty list is accepted
            // too and changes nothing.
            for (const json& text : *t) ui.iconUnlessText.push_back(readText(text, tw));
        }
    }

    void checkParentCycles() {
        for (size_t i = 0; i < decls_.size(); ++i) {
            const GameObject* start = scene_->objects_[i].object.get();
            size_t steps = 0;
            for (const GameObject* p = start->parent(); p; p = p->parent())
                if (p == start || ++steps > decls_.size())
                    fail(whereOf(i).withField("parent"), "the parent chain loops back to it");
        }
    }

    // ---- components ---------------------------------------------------------------------
    void createComponents(size_t i) {
        const json* list = member(*decls_[i].data, "components");
        if (!list) return;
        Where at = whereOf(i);
        expectArray(*list, at.withField("components"));
        GameObject& o = *scene_->objects_[i].object;
        for (size_t k = 0; k < list->size(); ++k) {
            const json& c = (*list)[k];
            Where cw = at.withField("components[" + std::to_string(k) + "]");
            expectObject(c, cw);
            // bindFields walks the same list again without repeating these checks, so each entry's
            // shape has to be settled here.
            checkKeys(c, {"type", "fields", "enabled"}, cw, cw.field + ".");
            const json* typeName = member(c, "type");
            if (!typeName) fail(cw.withField(cw.field + ".type"), "missing");
            std::string tn = readName(*typeName, cw.withField(cw.field + ".type"));
            const ComponentType* type = registry_.find(tn);
            if (!type) fail(cw.withField(cw.field + ".type"), "unknown component type " + tn);
            // Each list entry makes one component, in list order, and nothing else in the loader
            // adds any. bindFields relies on this to match them by position.
            Component& component = engine_.addComponent(o, *type);
            if (const json* e = member(c, "enabled"))
                component.enabled = readBool(*e, cw.withField(cw.field + ".enabled"));
            scene_->components_.push_back(&component);
        }
    }

    void bindFields(size_t i) {
        const json* list = member(*decls_[i].data, "components");
        if (!list) return;
        Where at = whereOf(i);
        GameObject& o = *scene_->objects_[i].object;
        for (size_t k = 0; k < list->size(); ++k) {
            // Entry k of the list belongs to component k of the object. Adding a component
            // elsewhere before this pass would bind fields to the wrong one.
            Component& component = *o.components()[k];
            const ComponentType& type = component.type();
            const json* fields = member((*list)[k], "fields");
            if (fields) expectObject(*fields, at.withField(type.name + ".fields"));
            for (const FieldInfo& f : type.fields) {
                Where fw = at.withField(type.name + "." + f.name);
                // An entry without "fields" still goes through the type's whole list, so a
                // required field is reported as missing there too.
                const json* value = fields ? member(*fields, f.name.c_str()) : nullptr;
                // A field given as null counts as not given: an optional one keeps the value the
                // component already has, a required one is refused.
                if (!value || value->is_null()) {
                    if (f.required) fail(fw, "missing (a reference must be given)");
                    continue;
                }
                // Only a value that is given and is an array is counted here: with a minimum of 2,
                // one element is refused with "needs at least 2 elements, got 1". Anything but an
                // array is left to the reader, whose arraySize refuses it.
                if (f.minElements > 0 && value->is_array() && value->size() < f.minElements)
                    fail(fw, "needs at least " + std::to_string(f.minElements) +
                                 (f.minElements == 1 ? " element" : " elements") + ", got " +
                                 std::to_string(value->size()));
                // The reader lives for this one field only, so whatever bind wants to keep has to
                // be taken from it during the call.
                JsonFieldReader reader(*this, *value, fw);
                f.bind(component, reader);
            }
            // The loop above goes by the type's fields and would pass over a misspelt optional
            // one. This one goes by the file's keys and refuses any the type does not have.
            if (fields)
                for (auto it = fields->begin(); it != fields->end(); ++it)
                    if (!type.findField(it.key()))
                        fail(at.withField(type.name + "." + it.key()),
                             "unknown field of " + type.name);
        }
    }

    void bindButton(size_t i) {
        GameObject& o = *scene_->objects_[i].object;
        Button* b = o.button();
        // A button without a handler is allowed and gets no target from the loader.
        if (!b || b->handler.empty()) return;
        // The key is sure to exist, as the const `operator[]` requires: the loader adds a Button
        // only in readUi, which runs for objects that have a "ui" block.
        const json& ui = (*decls_[i].data)["ui"];
        Where at = whereOf(i).withField("ui.handler");
        size_t dot = b->handler.find('.');
        // Splits at the first dot: "Shop.open" has it at 4 and gives type Shop and method open.
        // "Shop", ".open" and "Shop." are refused, since each lacks one side or the dot.
        if (dot == std::string::npos || dot == 0 || dot + 1 == b->handler.size())
            fail(at, "expected Type.Method, got " + b->handler);
        std::string typeName = b->handler.substr(0, dot);
        std::string method = b->handler.substr(dot + 1);
        const ComponentType* type = registry_.find(typeName);
        if (!type) fail(at, "unknown component type " + typeName);
        if (!type->findHandler(method)) fail(at, typeName + " has no handler " + method);

        std::vector<Component*> candidates;
        std::string from = "the scene";
        if (const json* t = member(ui, "target")) {
            std::string target = readName(*t, whereOf(i).withField("ui.target"));
            GameObject* to = scene_->find(target);
            if (!to) fail(whereOf(i).withField("ui.target"), "no object named " + target);
            // Types are compared by address, so a component counts only if its type is the very
            // one registered under that name. This is stricter than asComponent, which asks
            // isInstance.
            for (auto& c : to->components())
                if (&c->type() == type) candidates.push_back(c.get());
            from = "object " + target;
            // From here on a refusal points to the target instead of the handler, because the
            // choice of object is what failed.
            at = whereOf(i).withField("ui.target");
        } else {
            // Without a target the whole scene is searched, which is why all components have to be
            // created before the first button is bound.
            for (Component* c : scene_->components_)
                if (&c->type() == type) candidates.push_back(c);
        }
        if (candidates.empty()) fail(at, "no " + typeName + " component in " + from);
        // Picking the first of several would tie the button to the order of the files, so exactly
        // one candidate is required.
        if (candidates.size() > 1)
            fail(at, "several " + typeName + " components in " + from + "; name one with target");
        b->target = candidates.front();
    }

    // The registry and the engine are borrowed and must outlive the loader, which loadScene ends
    // with the call.
    const ComponentRegistry& registry_;
    Engine& engine_;
    std::unique_ptr<Scene> scene_;
    std::deque<json> docs_;  // stable: declarations point into them
    std::vector<Declaration> decls_;
    std::set<std::string> reading_;
};

namespace {

// ---- field reader ---------------------------------------------------------------------------

int32_t JsonFieldReader::asInt() {
    // A number written with a fraction is refused even if it is whole: 3 passes, 3.0 does not.
    if (!value_.is_number_integer()) fail(where_, "expected an integer, got " + describe(value_));
    // Non-negative integers are parsed as unsigned and compared as such first. Read as int64_t,
    // 18446744073709551615 would turn into -1 and slip through the range check; 2147483648 is the
    // smallest value refused here.
    if (value_.is_number_unsigned()) {
        if (value_.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
            fail(where_, "out of range: " + describe(value_));
    } else {
        int64_t n = value_.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            fail(where_, "out of range: " + describe(value_));
    }
    return static_cast<int32_t>(value_.get<int64_t>());
}

GameObject& JsonFieldReader::asObject() {
    if (!value_.is_string()) fail(where_, "expected an object name, got " + describe(value_));
    std::string name = value_.get<std::string>();
    GameObject* o = loader_.scene().find(name);
    if (!o) fail(where_, "no object named " + name);
    return *o;
}

const Material& JsonFieldReader::asMaterial() {
    if (!value_.is_string()) fail(where_, "expected a material name, got " + describe(value_));
    std::string name = value_.get<std::string>();
    const Material* m = loader_.scene().findMaterial(name);
    if (!m) fail(where_, "no material named " + name);
    // The reference leads into the scene's own materials, so it stays good when load hands the
    // Scene over, and for as long as the Scene lives.
    return *m;
}

SoundClip JsonFieldReader::asClip() {
    if (!value_.is_string()) fail(where_, "expected a clip name, got " + describe(value_));
    std::string name = value_.get<std::string>();
    const SoundClip* c = loader_.scene().findClip(name);
    if (!c) fail(where_, "no clip named " + name);
    // Unlike a material, a clip is handed out as a copy, so a component does not depend on the
    // scene's map for it.
    return *c;
}

Component& JsonFieldReader::asComponent(std::string_view typeName, const std::type_info&) {
    GameObject& o = asObject();
    // An empty type name is not looked up at all and ends in the same refusal as an unregistered
    // one.
    const ComponentType* type = typeName.empty() ? nullptr : loader_.registry().find(typeName);
    if (!type) fail(where_, "the field's component type is not registered");
    Component* found = nullptr;
    for (auto& c : o.components()) {
        if (!type->isInstance(*c)) continue;
        // The search goes on after the first match to notice a second one. An object with two
        // fitting components is refused, because its name alone cannot say which is meant.
        if (found)
            fail(where_, "object " + o.name() + " has several " + type->name + " components");
        found = c.get();
    }
    if (!found) fail(where_, "object " + o.name() + " has no " + type->name + " component");
    return *found;
}

FieldReader& JsonFieldReader::element(size_t index) {
    expectArray(value_, where_);
    // Indexes add up in nested arrays: element 0 of element 2 of the field Gate.doors is reported
    // as Gate.doors[2][0].
    Where at = where_.withField(where_.field + "[" + std::to_string(index) + "]");
    if (index >= value_.size()) fail(at, "no such element");
    // Each reader keeps one element reader at a time, so the next call ends the one returned
    // before. Finish with an element, nested ones included, before asking for the next.
    element_ = std::make_unique<JsonFieldReader>(loader_, value_[index], at);
    return *element_;
}

}  // namespace

std::unique_ptr<Scene> loadScene(const std::string& file, const ComponentRegistry& registry,
                                 Engine& engine) {
    // The loader is a temporary, and the parsed documents go with it at the end of this statement.
    // Nothing kept in the scene may refer into the JSON.
    return SceneLoader(registry, engine).load(file);
}

}  // namespace spinville
