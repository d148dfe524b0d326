// The scene file: what a good file builds, and the one clear message for each kind of bad file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/TestWorld.h"

namespace spinville::test {
namespace {

using ::testing::ElementsAre;

// A Holder with every reference given; cases below replace one part of it.
const char* kHolderTarget = R"(
  {"name": "target", "sound": {}, "particles": {}, "animator": {}, "collider": {},
   "renderer": {"materials": ["m"]}, "ui": {"kind": "button", "text": "T"},
   "components": [{"type": "Probe"}]})";

// Builds a whole scene by joining texts: the material m and clip c that the fields refer to, the
// target object, moreObjects, then the holder. The fields argument is the inside of the holder's
// fields object, without its braces. A non-empty moreObjects must start with a comma and must not
// end with one, because it follows target directly and the text after it brings its own comma.
std::string holderScene(const std::string& fields, const std::string& moreObjects = "") {
    return std::string(R"({"materials": [{"name": "m"}], "clips": [{"name": "c"}], "objects": [)") +
           kHolderTarget + moreObjects + R"(,
  {"name": "holder", "components": [{"type": "Holder", "fields": {)" +
           fields + "}}]}]}";
}

// Gives a valid value to each reference that must be present; the optional probes is left out on
// purpose. The two helpers below edit this text by searching it, so its layout matters: each key
// is followed directly by a colon, each value but the last holds no comma, and objects, whose list
// does hold one, stays at the end.
const std::string kAllFields =
    R"("object": "target", "label": "target", "button": "target", "sound": "target",
       "particles": "target", "animator": "target", "collider": "target", "renderer": "target",
       "transform": "target", "material": "m", "clip": "c", "probe": "target",
       "objects": ["target", "holder"])";

// Returns the full field list with one value swapped, leaving the rest valid so that a bad scene
// has a single fault. The value is raw JSON, so a text brings its own quotes: withField("probe",
// "\"two\"") turns "probe": "target" into "probe": "two". The name must occur in kAllFields;
// otherwise the search gives npos and replace throws std::out_of_range.
std::string withField(const std::string& name, const std::string& value) {
    std::string fields = kAllFields;
    // The quotes and the colon are part of the search, so object does not match the key objects,
    // and a value such as "target" is never taken for a key.
    size_t at = fields.find("\"" + name + "\":");
    // The search for the comma starts after the colon, so the range covers the key and its value
    // but leaves the comma to separate the next field.
    size_t end = fields.find_first_of(",", fields.find(':', at) + 1);
    // The first comma after this key lies inside the list, between "target" and "holder", so the
    // range has to run to the closing bracket instead.
    if (name == "objects") end = fields.find(']', at) + 1;
    fields.replace(at, end - at, "\"" + name + "\": " + value);
    return fields;
}

// Drops one field to test a missing reference. It suits fields with a plain value and another
// field after them; objects is neither, since its first comma is inside the list.
std::string withoutField(const std::string& name) {
    std::string fields = kAllFields;
    size_t at = fields.find("\"" + name + "\":");
    size_t end = fields.find(',', at);
    // The comma goes too, hence the + 1; left behind, it would make the scene malformed JSON and
    // the test would meet a parse error instead of the missing field.
    fields.erase(at, end - at + 1);
    return fields;
}

// Included files come first, in the order they are listed, then the including file's own objects.
// Every awake runs before the first start. The names also cross files both ways: fromSecond takes
// its parent from the main file, which is read around it, and own uses the material m from
// first.json.
TEST(SceneLoader, BuildsObjectsPartsAndComponentsInSceneOrderAcrossIncludes) {
    TestWorld w;
    writeSceneFile("first.json", R"({"materials": [{"name": "m", "color": [1, 0, 0]}],
      "objects": [{"name": "fromFirst", "components": [{"type": "Probe"}]}]})");
    writeSceneFile("second.json", R"({"objects": [{"name": "fromSecond", "parent": "own",
      "position": [1, 2, 3], "components": [{"type": "Probe"}]}]})");
    // The two includes are written before this point because the load opens them by name, next to
    // the main file.
    std::string main = writeSceneFile("scene.json", R"({
      "include": ["first.json", "second.json"],
      "clips": [{"name": "c", "length": 0.6}],
      "objects": [
        {"name": "own", "tag": "Bina3", "position": [10, 0, 0], "rotation": [0, 90, 0],
         "shape": {"kind": "box", "color": [0.5, 0.5, 0.5, 1]},
         "renderer": {"materials": ["m", "m"]}, "animator": {"speed": 2, "enabled": false},
         "components": [{"type": "Probe", "fields": {"count": 7, "amount": 1e-8,
                                                     "flag": true, "words": "hi"}}]},
        {"name": "label", "parent": "own", "active": false,
         "ui": {"kind": "label", "text": "Level 0", "color": [1, 1, 0, 1], "rect": [1, 2, 3, 4]}}
      ]})");
    w.engine.load(main);
    w.engine.launch();
    // The object label has no Probe, so it leaves no entry in the log.
    EXPECT_THAT(w.take(), ElementsAre("fromFirst.awake", "fromSecond.awake", "own.awake",
                                      "fromFirst.start", "fromSecond.start", "own.start"));
    GameObject& own = w.object("own");
    EXPECT_EQ(own.tag(), "Bina3");
    // An object given no tag gets this one rather than an empty text.
    EXPECT_EQ(w.object("label").tag(), "Untagged");
    ASSERT_NE(own.renderer(), nullptr);
    // The same material may fill several slots; the list keeps both entries instead of merging
    // them.
    EXPECT_EQ(own.renderer()->materials.size(), 2u);
    EXPECT_EQ(own.renderer()->materials[1]->name, "m");
    EXPECT_EQ(own.renderer()->materials[1]->color.g, 0.0f);
    EXPECT_EQ(own.animator()->speed, 2.0f);
    // A part that is given but switched off still exists, which differs from the missing collider
    // checked next.
    EXPECT_FALSE(own.animator()->enabled);
    EXPECT_EQ(own.collider(), nullptr);  // parts exist only when given
    Probe& p = w.probe("own");
    EXPECT_EQ(p.count, 7);
    // Compared exactly, so the value has to arrive as the same single as 1e-8f.
    EXPECT_EQ(p.amount, 1e-8f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.words, "hi");
    EXPECT_EQ(w.probe("fromFirst").count, 0);  // left out: the component's default
    GameObject& label = w.object("label");
    EXPECT_EQ(label.label()->text, "Level 0");
    EXPECT_FALSE(label.activeSelf());
    EXPECT_EQ(w.engine.scene().findClip("c")->length, 0.6f);
    // The child at local (1, 2, 3) of a parent at (10, 0, 0) turned 90 degrees about y.
    Vec3 world = w.object("fromSecond").transform().position();
    // A quarter turn about y takes z to x and x to -z, so (1, 2, 3) becomes (3, 2, -1); adding the
    // parent's (10, 0, 0) gives (13, 2, -1).
    EXPECT_NEAR(world.x, 13, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    EXPECT_NEAR(world.z, -1, 1e-5);
    const SceneObject* entry = w.engine.scene().entry(label);
    // An ASSERT, not an EXPECT, because the lines below dereference both the entry and its ui and
    // must not run without them.
    ASSERT_TRUE(entry && entry->ui);
    EXPECT_EQ(entry->ui->kind, UiElement::Kind::Label);
    EXPECT_EQ(entry->ui->rect[3], 4.0f);
}

// The object price names bolt, back and caption, which stand after it in the file, so these
// references can only be resolved once the objects have all been read. The scene is loaded but not
// launched: the settings are already complete after the load.
TEST(SceneLoader, ReadsTheMarksAndPillsOfLabelsAndImages) {
    TestWorld w;
    w.engine.load(writeSceneFile("scene.json", R"({"objects": [
      {"name": "price", "ui": {"kind": "label", "icon": "coin", "iconUnless": "bolt",
                               "pill": true, "pillCovers": "caption", "pillUnless": "back"}},
      {"name": "bolt", "ui": {"kind": "image", "icon": "bolt"}},
      {"name": "back", "ui": {"kind": "image", "pill": true}},
      {"name": "caption", "ui": {"kind": "label", "alignLeft": true}},
      {"name": "plain", "ui": {"kind": "label"}},
      {"name": "upgradePrice", "ui": {"kind": "label", "icon": "coin",
                                      "iconUnlessText": ["MAX", "FULL"]}},
      {"name": "picture", "ui": {"kind": "image", "standIn": "house"}},
      {"name": "closer", "ui": {"kind": "button", "text": "X", "close": true}},
      {"name": "ok", "ui": {"kind": "button", "text": "X"}}
    ]})"));
    // Returns a copy of the element's settings. It dereferences without checking, so it may be
    // asked only for objects that have a ui part, as all the objects in this scene do.
    auto ui = [&](const char* name) { return *w.engine.scene().entry(w.object(name))->ui; };
    UiElement price = ui("price");
    EXPECT_EQ(price.icon, UiElement::Icon::Coin);
    EXPECT_EQ(price.iconUnlessShown, &w.object("bolt"));
    EXPECT_TRUE(price.pill);
    EXPECT_EQ(price.pillCovers, &w.object("caption"));
    EXPECT_EQ(price.pillUnlessShown, &w.object("back"));
    EXPECT_FALSE(price.alignLeft);
    EXPECT_EQ(ui("bolt").icon, UiElement::Icon::Bolt);
    EXPECT_TRUE(ui("back").pill);
    EXPECT_TRUE(ui("caption").alignLeft);
    UiElement plain = ui("plain");
    EXPECT_EQ(plain.icon, UiElement::Icon::None);
    EXPECT_FALSE(plain.pill);
    EXPECT_EQ(plain.iconUnlessShown, nullptr);
    EXPECT_TRUE(plain.iconUnlessText.empty());
    EXPECT_EQ(plain.standIn, UiElement::StandIn::None);
    // How an element is drawn comes from these keys alone, never from its text or size.
    EXPECT_EQ(ui("upgradePrice").iconUnlessText, (std::vector<std::string>{"MAX", "FULL"}));
    EXPECT_EQ(ui("picture").standIn, UiElement::StandIn::House);
    EXPECT_TRUE(ui("closer").close);
    // The object ok has the same text X as closer but no close key, so a loader that guessed from
    // the text would fail here.
    EXPECT_FALSE(ui("ok").close);
    EXPECT_EQ(plain.pillCovers, nullptr);
    EXPECT_EQ(plain.pillUnlessShown, nullptr);
}

// The same name, target, is given for most fields, and the type of the field decides what is
// bound: the object itself, one of its parts, or its component. Material and clip names are looked
// up among the scene's own lists instead.
TEST(SceneLoader, BindsReferencesOfEveryKind) {
    TestWorld w;
    w.launch(holderScene(kAllFields));
    // Both steps must succeed, since the component is dereferenced at once; the scene gives holder
    // exactly one Holder.
    Holder& h = *w.object("holder").getComponent<Holder>();
    GameObject& t = w.object("target");
    EXPECT_EQ(h.object, &t);
    EXPECT_EQ(h.label, t.label());
    EXPECT_EQ(h.button, t.button());
    EXPECT_EQ(h.sound, t.sound());
    EXPECT_EQ(h.particles, t.particles());
    EXPECT_EQ(h.animator, t.animator());
    EXPECT_EQ(h.collider, t.collider());
    EXPECT_EQ(h.renderer, t.renderer());
    EXPECT_EQ(h.transform, &t.transform());
    // Pointer equality: the field must point at the scene's own material, not at an equal copy.
    // The clip below is compared by name.
    EXPECT_EQ(h.material, w.engine.scene().findMaterial("m"));
    EXPECT_EQ(h.clip.name, "c");
    EXPECT_EQ(h.probe, t.getComponent<Probe>());
    // The list keeps the order of the file, and an object may name itself: holder is an element of
    // its own list.
    EXPECT_THAT(h.objects, ElementsAre(&t, &w.object("holder")));
    EXPECT_TRUE(h.probes.empty());  // an optional reference left out
}

// Two Probes make the handler's type alone ambiguous, so the target key picks the instance. The
// same scene without target is refused, as a row of the table at the end of the file shows.
TEST(SceneLoader, AButtonOfATypeWithSeveralInstancesCallsItsTarget) {
    TestWorld w;
    w.launch(R"({"objects": [
      {"name": "p1", "components": [{"type": "Probe"}]},
      {"name": "p2", "components": [{"type": "Probe"}]},
      {"name": "b", "ui": {"kind": "button", "handler": "Probe.Ping", "target": "p2"}}]})");
    // Discards the awake and start entries, so that the next take holds only what the press
    // caused.
    w.take();
    w.engine.press(w.object("b"));
    EXPECT_THAT(w.take(), ElementsAre("p2.Ping"));
}

// A load is all or nothing. The bad file starts with a valid object and fails on the second, so a
// loader that replaced the scene as it read would have lost kept or left new behind.
TEST(SceneLoader, AFailedLoadKeepsTheSceneThatWasThere) {
    TestWorld w;
    w.launch(R"({"objects": [{"name": "kept", "components": [{"type": "Probe"}]}]})");
    EXPECT_THROW(w.engine.load(writeSceneFile("bad.json", R"({"objects": [
      {"name": "new", "components": [{"type": "Probe"}]},
      {"name": "broken", "components": [{"type": "Nope"}]}]})")),
                 SceneError);
    // Both checks are needed: the old object must still be there, and nothing of the refused file
    // may have been added to it.
    EXPECT_NE(w.engine.find("kept"), nullptr);
    EXPECT_EQ(w.engine.find("new"), nullptr);
}

// One row of the table of bad files: the scene to write and the message its load must give. A
// message ending in * is compared only up to the star; any other must match in full.
struct BadScene {
    const char* what;
    std::string json;
    std::string message;  // "@/" stands for the scene files' directory
    // Further files to write beside scene.json, as pairs of name and content. Empty by default, so
    // rows without includes leave it out.
    std::vector<std::pair<std::string, std::string>> otherFiles = {};

    // GoogleTest finds this through the argument's type and prints a row by its short name;
    // without it, a failure would show the raw bytes of the struct.
    friend void PrintTo(const BadScene& c, std::ostream* os) { *os << c.what; }
};

// Adds nothing of its own: TEST_P needs a fixture class, and this one hands each test its row
// through GetParam. Each test has its own TestWorld, so no scene carries over between rows.
class SceneLoaderRefuses : public ::testing::TestWithParam<BadScene> {};

// Writes the row's files, loads scene.json and compares the text of the SceneError. The comparison
// covers the whole message, so a change to its wording in the loader needs the same change in the
// table.
TEST_P(SceneLoaderRefuses, WithOneMessageNamingFileObjectAndField) {
    const BadScene& c = GetParam();
    TestWorld w;
    // These come before the load, which opens them; a file not yet written would give the message
    // for a missing include instead.
    for (const auto& [name, json] : c.otherFiles) writeSceneFile(name, json);
    std::string file = writeSceneFile("scene.json", c.json);
    // Cuts only the file name, so dir keeps its closing slash; that is why the replacement below
    // takes out both characters of "@/".
    std::string dir = file.substr(0, file.size() - std::string("scene.json").size());
    std::string expected = c.message;
    // Replaces each mark, since a message can name two files, as the include cycle does. The
    // search starts from the front each time and ends when no mark is left, so dir must not
    // contain "@/" itself.
    for (size_t at; (at = expected.find("@/")) != std::string::npos;) expected.replace(at, 2, dir);
    try {
        w.engine.load(file);
        // FAIL also returns from the test, so a scene that loads by mistake gives this one failure
        // and skips the check after the catch.
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        // The star stands for the rest of the parser's own wording, which the table does not pin
        // down. Both sides are cut to the length before it: a message of 30 characters with a star
        // compares the first 29. The message must not be empty, because back() needs a last
        // character.
        if (expected.back() == '*')
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size() - 1),
                      expected.substr(0, expected.size() - 1));
        else
            EXPECT_EQ(e.what(), expected);
    }
    // The world started empty, so a refused file must leave it empty; the case with an earlier
    // scene is tested above.
    EXPECT_FALSE(w.engine.hasScene());
}

// A single object p with one Probe, for the handler rows. With it alone the type Probe is
// unambiguous, so those rows reach the fault they are about; the row on several instances adds a
// second one, q.
const char* kProbe = R"({"name": "p", "components": [{"type": "Probe"}]})";

// The rows go from the file as a whole to object keys, parts, ui keys, component fields,
// references and button handlers. Each should hold one fault only, or another message may come
// first. Some inputs sit past a limit: 3000000000 exceeds the 2147483647 of a 32-bit int, and
// 999999999e1760 is beyond a double. The 100000 nested brackets must be reported as a nested
// array, not written out. In the malformed row the stray brace is the 14th character, hence column
// 14.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, SceneLoaderRefuses,
    ::testing::Values(
        BadScene{"malformed", R"({"objects": [}})",
                 "@/scene.json: malformed JSON: parse error at line 1, column 14*"},
        BadScene{"number beyond a double", R"({"objects": 999999999e1760})",
                 "@/scene.json: malformed JSON: number overflow parsing '999999999e1760'"},
        BadScene{"not an object", R"([1])", "@/scene.json: expected a JSON object, got [1]"},
        BadScene{"deeply nested value",
                 R"({"objects": [{"name": "x", "position": )" + std::string(100000, '[') +
                     std::string(100000, ']') + "}]}",
                 "@/scene.json: object x: field position: expected [x, y, z], got a nested array"},
        BadScene{"unknown top key", R"({"object": []})", "@/scene.json: field object: unknown key"},
        BadScene{"missing include", R"({"include": ["gone.json"]})",
                 "@/scene.json: field include[0]: cannot open scene file @/gone.json"},
        BadScene{"include cycle",
                 R"({"include": ["a.json"]})",
                 "@/a.json: field include[0]: includes @/scene.json, which includes it",
                 {{"a.json", R"({"include": ["scene.json"]})"}}},
        BadScene{"malformed include",
                 R"({"include": ["a.json"]})",
                 "@/a.json: malformed JSON: *",
                 {{"a.json", "{"}}},
        BadScene{"object without a name", R"({"objects": [{"tag": "x"}]})",
                 "@/scene.json: field name: an object without a name"},
        BadScene{"duplicate across files",
                 R"({"include": ["a.json"], "objects": [{"name": "x"}]})",
                 "@/scene.json: object x: a second object of that name (the first is in @/a.json)",
                 {{"a.json", R"({"objects": [{"name": "x"}]})"}}},
        BadScene{"unknown object key", R"({"objects": [{"name": "x", "colider": {}}]})",
                 "@/scene.json: object x: field colider: unknown key"},
        BadScene{"unknown parent", R"({"objects": [{"name": "x", "parent": "nobody"}]})",
                 "@/scene.json: object x: field parent: no object named nobody"},
        BadScene{"parent loop",
                 R"({"objects": [{"name": "x", "parent": "y"}, {"name": "y", "parent": "x"}]})",
                 "@/scene.json: object x: field parent: the parent chain loops back to it"},
        BadScene{"wrong position", R"({"objects": [{"name": "x", "position": [1, 2]}]})",
                 "@/scene.json: object x: field position: expected [x, y, z], got [1,2]"},
        BadScene{"wrong flag", R"({"objects": [{"name": "x", "active": "yes"}]})",
                 "@/scene.json: object x: field active: expected true or false, got \"yes\""},
        BadScene{"unknown shape", R"({"objects": [{"name": "x", "shape": {"kind": "cube"}}]})",
                 "@/scene.json: object x: field shape.kind: unknown shape cube (box, cylinder, "
                 "ring, sphere, plane or camera)"},
        BadScene{"unknown model",
                 R"({"objects": [{"name": "x", "shape": {"kind": "box", "model": "castle"}}]})",
                 "@/scene.json: object x: field shape.model: unknown model castle"},
        BadScene{"painted while a missing object",
                 R"({"objects": [{"name": "x", "shape": {"paintedWhile": "nobody"}}]})",
                 "@/scene.json: object x: field shape.paintedWhile: no object named nobody"},
        BadScene{"paced by a missing object",
                 R"({"objects": [{"name": "x", "animator": {"pace": "nobody"}}]})",
                 "@/scene.json: object x: field animator.pace: no object named nobody"},
        BadScene{"picture on a panel",
                 R"({"objects": [{"name": "x", "ui": {"kind": "panel", "picture": "tree"}}]})",
                 "@/scene.json: object x: field ui.picture: only an image has it"},
        BadScene{"picture of an unknown model",
                 R"({"objects": [{"name": "x", "ui": {"kind": "image", "picture": "castle"}}]})",
                 "@/scene.json: object x: field ui.picture: unknown model castle"},
        BadScene{"icon on a button",
                 R"({"objects": [{"name": "x", "ui": {"kind": "button", "icon": "coin"}}]})",
                 "@/scene.json: object x: field ui.icon: only a label or image has it"},
        BadScene{"pill on a panel",
                 R"({"objects": [{"name": "x", "ui": {"kind": "panel", "pill": true}}]})",
                 "@/scene.json: object x: field ui.pill: only a label or image has it"},
        BadScene{"left alignment of an image",
                 R"({"objects": [{"name": "x", "ui": {"kind": "image", "alignLeft": true}}]})",
                 "@/scene.json: object x: field ui.alignLeft: only a label has it"},
        BadScene{
            "texts without a mark on an image",
            R"({"objects": [{"name": "x", "ui": {"kind": "image", "iconUnlessText": ["MAX"]}}]})",
            "@/scene.json: object x: field ui.iconUnlessText: only a label has it"},
        BadScene{
            "texts without a mark that are no list",
            R"({"objects": [{"name": "x", "ui": {"kind": "label", "iconUnlessText": "MAX"}}]})",
            "@/scene.json: object x: field ui.iconUnlessText: expected a list of texts, got "
            "\"MAX\""},
        BadScene{"stand-in of a label",
                 R"({"objects": [{"name": "x", "ui": {"kind": "label", "standIn": "house"}}]})",
                 "@/scene.json: object x: field ui.standIn: only an image has it"},
        BadScene{"unknown stand-in",
                 R"({"objects": [{"name": "x", "ui": {"kind": "image", "standIn": "castle"}}]})",
                 "@/scene.json: object x: field ui.standIn: unknown stand-in castle (house)"},
        BadScene{"close on a label",
                 R"({"objects": [{"name": "x", "ui": {"kind": "label", "close": true}}]})",
                 "@/scene.json: object x: field ui.close: only a button has it"},
        BadScene{"unknown icon",
                 R"({"objects": [{"name": "x", "ui": {"kind": "label", "icon": "gem"}}]})",
                 "@/scene.json: object x: field ui.icon: unknown icon gem (coin, bolt or hamster)"},
        BadScene{"pill covering a missing object",
                 R"({"objects": [{"name": "x", "ui": {"kind": "label", "pillCovers": "y"}}]})",
                 "@/scene.json: object x: field ui.pillCovers: no object named y"},
        BadScene{"unknown material",
                 R"({"objects": [{"name": "x", "renderer": {"materials": ["gold"]}}]})",
                 "@/scene.json: object x: field renderer.materials[0]: no material named gold"},
        BadScene{"duplicate material", R"({"materials": [{"name": "m"}, {"name": "m"}]})",
                 "@/scene.json: field materials[1]: a second material named m"},
        BadScene{"unknown ui kind", R"({"objects": [{"name": "x", "ui": {"kind": "slider"}}]})",
                 "@/scene.json: object x: field ui.kind: unknown UI element slider (panel, label, "
                 "button or image)"},
        BadScene{
            "handler on a label",
            R"({"objects": [{"name": "x", "ui": {"kind": "label", "handler": "Probe.Ping"}}]})",
            "@/scene.json: object x: field ui.handler: only a button has it"},
        BadScene{"unknown component type",
                 R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})",
                 "@/scene.json: object x: field components[0].type: unknown component type Nope"},
        BadScene{
            "unknown field",
            R"({"objects": [{"name": "x", "components": [{"type": "Probe", "fields": {"cont": 1}}]}]})",
            "@/scene.json: object x: field Probe.cont: unknown field of Probe"},
        BadScene{
            "text for a number",
            R"({"objects": [{"name": "x", "components": [{"type": "Probe", "fields": {"count": "3"}}]}]})",
            "@/scene.json: object x: field Probe.count: expected an integer, got \"3\""},
        BadScene{
            "fraction for an integer",
            R"({"objects": [{"name": "x", "components": [{"type": "Probe", "fields": {"count": 1.5}}]}]})",
            "@/scene.json: object x: field Probe.count: expected an integer, got 1.5"},
        BadScene{
            "integer out of range",
            R"({"objects": [{"name": "x", "components": [{"type": "Probe", "fields": {"count": 3000000000}}]}]})",
            "@/scene.json: object x: field Probe.count: out of range: 3000000000"},
        BadScene{
            "number for a text",
            R"({"objects": [{"name": "x", "components": [{"type": "Probe", "fields": {"words": 5}}]}]})",
            "@/scene.json: object x: field Probe.words: expected a text, got 5"},
        BadScene{"missing reference", holderScene(withoutField("label")),
                 "@/scene.json: object holder: field Holder.label: missing (a reference must be "
                 "given)"},
        BadScene{"reference to a missing object", holderScene(withField("object", "\"ghost\"")),
                 "@/scene.json: object holder: field Holder.object: no object named ghost"},
        BadScene{
            "reference that is not a name", holderScene(withField("object", "3")),
            "@/scene.json: object holder: field Holder.object: expected an object name, got 3"},
        BadScene{
            "object without the label", holderScene(withField("label", "\"holder\"")),
            "@/scene.json: object holder: field Holder.label: object holder has no text label"},
        BadScene{"object without the collider", holderScene(withField("collider", "\"holder\"")),
                 "@/scene.json: object holder: field Holder.collider: object holder has no "
                 "collider"},
        BadScene{"object without the component", holderScene(withField("probe", "\"holder\"")),
                 "@/scene.json: object holder: field Holder.probe: object holder has no Probe "
                 "component"},
        BadScene{"object with two such components",
                 holderScene(
                     withField("probe", "\"two\""),
                     R"(, {"name": "two", "components": [{"type": "Probe"}, {"type": "Probe"}]})"),
                 "@/scene.json: object holder: field Holder.probe: object two has several Probe "
                 "components"},
        BadScene{"unknown material reference", holderScene(withField("material", "\"gold\"")),
                 "@/scene.json: object holder: field Holder.material: no material named gold"},
        BadScene{"unknown clip", holderScene(withField("clip", "\"boom\"")),
                 "@/scene.json: object holder: field Holder.clip: no clip named boom"},
        BadScene{"bad array element", holderScene(withField("objects", "[\"target\", \"ghost\"]")),
                 "@/scene.json: object holder: field Holder.objects[1]: no object named ghost"},
        BadScene{"array expected", holderScene(withField("objects", "\"target\"")),
                 "@/scene.json: object holder: field Holder.objects: expected an array, got "
                 "\"target\""},
        BadScene{"handler not Type.Method",
                 std::string(R"({"objects": [)") + kProbe +
                     R"(, {"name": "b", "ui": {"kind": "button", "handler": "Ping"}}]})",
                 "@/scene.json: object b: field ui.handler: expected Type.Method, got Ping"},
        BadScene{
            "button of an unknown type",
            R"({"objects": [{"name": "b", "ui": {"kind": "button", "handler": "Nope.Ping"}}]})",
            "@/scene.json: object b: field ui.handler: unknown component type Nope"},
        BadScene{"button bound to an unknown handler",
                 std::string(R"({"objects": [)") + kProbe +
                     R"(, {"name": "b", "ui": {"kind": "button", "handler": "Probe.Pling"}}]})",
                 "@/scene.json: object b: field ui.handler: Probe has no handler Pling"},
        BadScene{
            "button of a type with no instance",
            R"({"objects": [{"name": "b", "ui": {"kind": "button", "handler": "Probe.Ping"}}]})",
            "@/scene.json: object b: field ui.handler: no Probe component in the scene"},
        BadScene{"button of a type with several instances",
                 std::string(R"({"objects": [)") + kProbe +
                     R"(, {"name": "q", "components": [{"type": "Probe"}]},
                     {"name": "b", "ui": {"kind": "button", "handler": "Probe.Ping"}}]})",
                 "@/scene.json: object b: field ui.handler: several Probe components in the "
                 "scene; name one with target"},
        BadScene{
            "button target without the type",
            std::string(R"({"objects": [)") + kProbe +
                R"(, {"name": "b", "ui": {"kind": "button", "handler": "Probe.Ping", "target": "b"}}]})",
            "@/scene.json: object b: field ui.target: no Probe component in object b"}));

}  // namespace
}  // namespace spinville::test
