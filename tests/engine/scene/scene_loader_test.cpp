/*
 * Checks how scene files become nodes: values, references, includes, assets and templates are
 * read, references are resolved, and then the new roots wake together. The first tests load a full
 * scene and compare it field by field. The rest feed small or generated JSON that must fail, and
 * check that the error names the file, the JSON path and the reason, and in most of them that the
 * scene keeps nothing of the failed load. Nesting limits are tested from both sides.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/scene/material.h"
#include "tests/engine/scene/test_components.h"

namespace engine {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(QUORREL_TEST_DATA) / "assets";

class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestComponents();
        // The journal is reached through a static call and outlives a test, so entries from an
        // earlier one would break the order check.
        Probe::Journal().clear();
    }
    AssetDatabase assets{kAssets};
    SceneLoader loader{assets};
    Scene scene;
};

// One large scene covers each field type in turn. The ASSERT lines guard the pointers and sizes
// that later lines use without checking.
TEST_F(SceneLoaderTest, LoadsEveryValueKindIncludesAndReferences) {
    auto roots = loader.Load(scene, "scene/main.json");
    ASSERT_EQ(roots.size(), 2u);
    Node* panel = scene.Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    auto* w = panel->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);

    EXPECT_TRUE(w->Flag);
    EXPECT_EQ(w->Number, 7);  // absent: the default stays
    // This is 2^53 + 1, which a double can't hold: it would round to ...992. The check fails if
    // integers pass through floating point on the way in.
    EXPECT_EQ(w->Big, 9007199254740993LL);
    EXPECT_FLOAT_EQ(w->Ratio, 0.5f);
    EXPECT_DOUBLE_EQ(w->Precise, 0.125);
    EXPECT_EQ(w->Title, "Hello");
    EXPECT_FALSE(w->Note.has_value());  // null is absent, not the default
    EXPECT_EQ(w->Offset, Vector2(1, 2));
    EXPECT_EQ(w->Position, Vector3(1, 2, 0));
    EXPECT_EQ(w->Margins, Vector4(1, 2, 3, 4));
    EXPECT_EQ(w->Cells, (Vector2Int{3, 4}));
    EXPECT_EQ(w->Tint, Color::FromRGBA8(255, 0, 0, 128));
    EXPECT_EQ(w->Area, Rect(0, 0, 10, 20));
    EXPECT_EQ(w->Mode, Mood::Angry);
    EXPECT_EQ(w->Ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->Nested.Count, 2);
    EXPECT_EQ(w->Nested.Values, (std::vector<int>{5, 6}));

    Node* title = scene.Find("Canvas/Panel/Title");
    Node* dialog = scene.Find("Canvas/Dialog");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(dialog, nullptr);
    auto titleLabels = title->GetComponents<Label>();
    ASSERT_EQ(titleLabels.size(), 2u);
    // An optional field given a value, the counterpart of Note above, where the file has null.
    EXPECT_EQ(titleLabels[0]->Hint, std::optional<std::string>("a hint"));
    EXPECT_EQ(titleLabels[0]->Tint, Color(0, 1, 0, 1));
    EXPECT_FALSE(titleLabels[1]->Enabled());

    // Every reference form: file-relative, node-relative, absolute, typed, indexed, in arrays
    // and records, into an included file, and null.
    ASSERT_EQ(w->Steps.size(), 2u);
    EXPECT_EQ(w->Steps[0].Target.Get(), title);
    EXPECT_EQ(w->Steps[0].Text.Get(), titleLabels[0]);
    EXPECT_FLOAT_EQ(w->Steps[0].Delay, 0.25f);
    // A null reference in the file is accepted and leaves the field empty.
    EXPECT_FALSE(w->Steps[1].Target);
    EXPECT_EQ(w->TargetNode.Get(), title);
    EXPECT_EQ(w->TargetLabel.Get(), titleLabels[0]);
    EXPECT_EQ(w->Peer.Get(), dialog->GetComponent<Widget>());
    EXPECT_EQ(w->Anything.Get(), titleLabels[1]);
    ASSERT_EQ(w->Labels.size(), 3u);
    EXPECT_EQ(w->Labels[0].Get(), titleLabels[0]);
    // The field holds a Label and the target is a FancyLabel: a subclass fits a reference to its
    // base.
    EXPECT_EQ(w->Labels[1].Get(), dialog->Find("Caption")->GetComponent<FancyLabel>());
    EXPECT_FALSE(w->Labels[2]);

    // The included file resolves its own paths by its own root's name, before the rename.
    auto* dw = dialog->GetComponent<Widget>();
    EXPECT_EQ(dw->TargetNode.Get(), dialog->Find("Caption"));
    EXPECT_TRUE(dialog->ActiveSelf());
    EXPECT_EQ(dialog->GetRectTransform()->AnchoredPosition(), Vector2(0, -50));

    // Assets: sidecar metadata, inline overrides, shared materials, clips.
    ASSERT_TRUE(w->Icon);
    EXPECT_EQ(w->Icon->Size(), Vector2(4, 2));
    EXPECT_EQ(w->Icon->Pivot(), Vector2(0.5f, 0));
    EXPECT_EQ(w->Icon->Border(), Vector4(1, 0, 1, 0));
    EXPECT_EQ(w->Icon->PixelsPerUnit(), 50);
    ASSERT_TRUE(dw->Icon);
    // The dialog overrides just the pivot inline. The 50 pixels per unit still come from the
    // picture's sidecar, and the picture itself is shared with the panel's icon.
    EXPECT_EQ(dw->Icon->Pivot(), Vector2(0, 0));
    EXPECT_EQ(dw->Icon->PixelsPerUnit(), 50);
    EXPECT_EQ(dw->Icon->GetImageTexture(), w->Icon->GetImageTexture());
    ASSERT_TRUE(w->Paint);
    // Pointer equality: two components that name one material file get one object, so a later
    // colour change reaches both.
    EXPECT_EQ(w->Paint, dw->Paint);
    EXPECT_EQ(w->Paint->Name(), "Accent");
    EXPECT_EQ(w->Paint->Color(), Color::FromRGBA8(0x33, 0x66, 0xCC));
    EXPECT_EQ(w->Paint->GetColor("_Outline"), Color(0, 0, 0, 0.5f));
    ASSERT_TRUE(w->Sound);
    EXPECT_EQ(w->Sound->Frequency(), 8000);

    // Transforms of both kinds.
    auto* rt = panel->GetRectTransform();
    EXPECT_EQ(rt->Pivot(), Vector2(0, 1));
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(rt->SizeDelta(), Vector2(300, 200));
    // Compared with a tolerance, because an angle kept as a rotation doesn't come back exactly.
    EXPECT_NEAR(rt->LocalEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(rt->LocalScale(), Vector3(2, 2, 1));
    Node* world = scene.Find("World");
    // A plain node has no RectTransform, so the accessor gives null and the position is read from
    // its Transform.
    EXPECT_EQ(world->GetRectTransform(), nullptr);
    EXPECT_EQ(world->GetTransform().LocalPosition(), Vector3(1, 2, 3));

    // Templates stay with the scene, asleep and out of its queries.
    Node* row = scene.FindTemplate("Row");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->GetComponent<Widget>()->IsAwake());
    // A template's references resolve like those of other nodes: this one stays inside the
    // template, the next leads out to the live panel.
    EXPECT_EQ(row->GetComponent<Widget>()->TargetLabel.Get(),
              row->Find("Caption")->GetComponent<Label>());
    EXPECT_EQ(row->GetComponent<Widget>()->Anything.Get(), w);
    // The two are the panel's and the dialog's widgets; the template's would be a third if it took
    // part in scene queries.
    EXPECT_EQ(scene.GetComponentsInScene<Widget>().size(), 2u);
}

// Waking root by root would put the canvas ahead of the world. The expected journal therefore
// shows that the roots are gathered first and then sorted by execution order, lowest number first.
TEST_F(SceneLoaderTest, WakesAllRootsInOneBatchByExecutionOrderAfterReferencesResolve) {
    loader.Load(scene, "scene/main.json");
    // World's Early (-100) is in the second root yet wakes first; the dialog's probe (-1) before
    // the canvas's (5); each OnEnable follows its own Awake within the batch.
    EXPECT_EQ(Probe::Journal(),
              (std::vector<std::string>{"Awake world", "OnEnable world", "Awake dialog",
                                        "OnEnable dialog", "Awake canvas", "OnEnable canvas"}));
    EXPECT_TRUE(scene.Find("Canvas")->GetComponent<Probe>()->otherSetAtAwake);
}

// One failing document and the error it must give. The strings are literals, so plain pointers
// stay valid for the whole run.
struct ErrorCase {
    // Also becomes the name of the generated test, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* json;
    // Compared in full, so array indices count too: "/nodes/0/children/1" is the second child of
    // the first root.
    const char* path;
    const char* reason;  // a part of the reason
};

// Adds the parameter to the loader fixture, so each case gets a fresh scene, loader and cleared
// journal.
class SceneLoadErrorTest : public SceneLoaderTest,
                           public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneLoadErrorTest, FailsWithFilePathAndReasonAndAttachesNothing) {
    const ErrorCase& c = GetParam();
    // A root that was there before the load shows that a failure leaves the scene as it was: the
    // count must still be 1 afterwards, neither 0 nor 2.
    scene.CreateRoot("Existing");
    try {
        // The last argument is the folder that relative includes in the string are looked up from,
        // since a string has no place of its own.
        loader.LoadFromString(scene, c.json, "case.json", kAssets / "scene");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.File(), "case.json");
        EXPECT_EQ(e.JsonPath(), c.path) << e.what();
        EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
        // The full message must carry the path as well, because that is what someone sees when the
        // error is merely printed.
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
    }
    EXPECT_EQ(scene.RootCount(), 1u);
    EXPECT_TRUE(scene.Templates().empty());
}

// The cases cover different stages. Syntax errors and numbers beyond a double (1e309, where the
// limit is about 1.8e308) fail in parsing and still carry a path: the cut-off document reports
// "/nodes/0", the element it was about to read. Unknown keys and bad values fail as fields are
// read. Bad references are found once nodes exist, yet are reported at the field that holds them.
// The star with 2147483647 points has the largest 32-bit int, so the limit of 64 must be applied
// before arithmetic on the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoadErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownType", R"({"nodes": [{"components": [{"type": "Nope"}]}]})",
                  "/nodes/0/components/0/type", "unknown component type 'Nope'"},
        ErrorCase{
            "UnknownField",
            R"({"nodes": [{"children": [{}, {"components": [{"type": "Label", "Txt": 1}]}]}]})",
            "/nodes/0/children/1/components/0/Txt", "unknown field 'Txt' of Label"},
        ErrorCase{"UnknownFieldInRecord",
                  R"({"nodes": [{"components": [{"type": "Widget", "Nested": {"Cnt": 1}}]}]})",
                  "/nodes/0/components/0/Nested/Cnt", "unknown field 'Cnt'"},
        ErrorCase{"BadColour", R"({"nodes": [{"components": [{"type": "Label", "Tint": "red"}]}]})",
                  "/nodes/0/components/0/Tint", "expected a colour"},
        ErrorCase{
            "BadValueInArrayOfRecords",
            R"({"nodes": [{"components": [{"type": "Widget", "Steps": [{}, {"Delay": "x"}]}]}]})",
            "/nodes/0/components/0/Steps/1/Delay", "expected a number"},
        ErrorCase{"FractionForInteger",
                  R"({"nodes": [{"components": [{"type": "Widget", "Number": 1.5}]}]})",
                  "/nodes/0/components/0/Number", "whole number"},
        ErrorCase{"UnknownEnumName",
                  R"({"nodes": [{"components": [{"type": "Widget", "Mode": "Sleepy"}]}]})",
                  "/nodes/0/components/0/Mode", "not one of Calm, Busy, Angry"},
        ErrorCase{
            "MissingNode",
            R"({"nodes": [{"name": "Root", "components": [{"type": "Widget", "TargetNode": "Root/Missing"}]}]})",
            "/nodes/0/components/0/TargetNode", "no node 'Missing' under 'Root'"},
        ErrorCase{
            "NodeWithoutTheComponent",
            R"({"nodes": [{"name": "Root", "components": [{"type": "Widget", "TargetLabel": "Root"}]}]})",
            "/nodes/0/components/0/TargetLabel", "'Root' has no Label"},
        ErrorCase{
            "ComponentOfTheWrongType",
            R"({"nodes": [{"name": "R", "components": [{"type": "Label"}, {"type": "Widget", "Peer": "R:Label"}]}]})",
            "/nodes/0/components/1/Peer", "names a Label, but the field holds a Widget"},
        ErrorCase{"MissingTemplate",
                  R"({"nodes": [{"components": [{"type": "Widget", "TargetNode": "@Nope"}]}]})",
                  "/nodes/0/components/0/TargetNode", "no template 'Nope'"},
        ErrorCase{
            "MissingAsset",
            R"({"nodes": [{"components": [{"type": "Widget", "Icon": "sprites/none.png"}]}]})",
            "/nodes/0/components/0/Icon", "none.png: no such file"},
        ErrorCase{"BadShape",
                  R"({"nodes": [{"components": [{"type": "Widget", "Icon": {"shape": "blob"}}]}]})",
                  "/nodes/0/components/0/Icon", "unknown shape \"blob\""},
        ErrorCase{"MissingInclude", R"({"nodes": [{"children": [{"include": "nope.json"}]}]})",
                  "/nodes/0/children/0/include", "no such scene file"},
        ErrorCase{"UnknownNodeKey", R"({"nodes": [{"nmae": "x"}]})", "/nodes/0/nmae",
                  "unknown key 'nmae' in a node"},
        ErrorCase{"TransformAsComponent",
                  R"({"nodes": [{"components": [{"type": "RectTransform"}]}]})",
                  "/nodes/0/components/0/type", "comes with its node"},
        ErrorCase{"WrongTransformKind", R"({"nodes": [{"kind": "plain", "rect": {}}]})",
                  "/nodes/0/rect", "a plain node takes \"transform\" fields"},
        ErrorCase{
            "HugeStar",
            R"({"nodes": [{"components": [{"type": "Widget", "Icon": {"shape": "star", "points": 1000000}}]}]})",
            "/nodes/0/components/0/Icon", "shape \"points\": at most 64"},
        ErrorCase{
            "StarPointsOverflow",
            R"({"nodes": [{"components": [{"type": "Widget", "Icon": {"shape": "star", "points": 2147483647}}]}]})",
            "/nodes/0/components/0/Icon", "at most 64"},
        ErrorCase{
            "HugeCircle",
            R"({"nodes": [{"components": [{"type": "Widget", "Icon": {"shape": "circle", "size": 20000}}]}]})",
            "/nodes/0/components/0/Icon", "shape \"size\": at most 2048 pixels a side"},
        ErrorCase{"InvalidJson", R"({"nodes": [)", "/nodes/0", "invalid JSON"},
        ErrorCase{"NumberOverflow",
                  R"({"nodes": [{"components": [{"type": "Widget", "Number": 1e309}]}]})",
                  "/nodes/0/components/0/Number", "number overflow"},
        ErrorCase{"NumberOverflowInArray", R"({"nodes": [{"layer": [1, 2, -1e400]}]})",
                  "/nodes/0/layer/2", "number overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

// Input this deep would exhaust the stack of a recursive reader, so the limit has to stop it while
// the text is still being parsed.
TEST_F(SceneLoaderTest, DeepNestingFailsWithTheFileAndPathInsteadOfTheStack) {
    struct Case {
        const char* name;
        std::string json;
        const char* reason;
    };
    std::string children = R"({"nodes": [)";
    // Each round opens an object and an array, two levels, and nothing is closed. The depth error
    // must therefore come before the parser reaches the end of the text and complains about that.
    for (int i = 0; i < 12000; ++i) children += R"({"children": [)";
    std::string arrays = R"({"nodes": [{"components": [{"type": "Widget", "Number": )";
    // Here the brackets are balanced and the JSON is valid, so depth is the one thing wrong with
    // its syntax.
    arrays += std::string(50000, '[') + std::string(50000, ']') + "}]}]}";
    const Case cases[] = {{"children", children, "nested deeper than 256 levels"},
                          {"arrays", arrays, "nested deeper than 256 levels"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            loader.LoadFromString(scene, c.json, "deep.json", kAssets / "scene");
            FAIL() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(e.File(), "deep.json");
            // Just the start of the path is checked, as the rest is hundreds of levels long; the
            // failure message cuts it to 80 characters for the same reason.
            EXPECT_TRUE(e.JsonPath().starts_with("/nodes/0/")) << e.JsonPath().substr(0, 80);
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        }
    }
}

TEST_F(SceneLoaderTest, NestingUpToTheLimitLoads) {
    // 127 nodes deep is 255 JSON levels: the deepest a file may go.
    std::string json = R"({"nodes": [)", close = "]}";
    // The outer object and "nodes" array make 2 levels, each of the 126 wrappers adds 2, and the
    // leaf object 1: 2 + 252 + 1 = 255. One more wrapper would give 257, past the limit of 256.
    for (int i = 0; i < 126; ++i) {
        json += R"({"name": "N", "children": [)";
        // Closing text goes in front, so the innermost node is closed first and the outer document
        // last.
        close = "]}" + close;
    }
    json += R"({"name": "Leaf"})" + close;
    const std::vector<Node*> roots = loader.LoadFromString(scene, json, "deep.json");
    ASSERT_EQ(roots.size(), 1u);
    // Starts at 1 for the root and follows the first child down, so 126 steps give 127.
    int depth = 1;
    for (Node* n = roots[0]; n->ChildCount() > 0; n = n->GetChild(0)) ++depth;
    EXPECT_EQ(depth, 127);
}

// The JSON limit works per file and can't catch this: each file has about 203 levels, under 256. A
// separate limit of 128 counts nodes through includes, and here 100 wrappers in the outer file
// plus 101 nodes in the inner one make 201.
TEST_F(SceneLoaderTest, NodeNestingIsBoundedAcrossIncludes) {
    // 100 levels in a file that includes itself once more through a second file: each file is
    // shallow enough, together they are too deep.
    std::string inner = R"({"nodes": [)", close;
    for (int i = 0; i < 100; ++i) {
        inner += R"({"children": [)";
        close += "]}";
    }
    const auto dir = std::filesystem::path(::testing::TempDir()) / "nesting";
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the loader opens it.
    std::ofstream(dir / "leaf.json") << inner + "{}" + close + "]}";
    const std::string top = inner + R"({"include": "leaf.json"})" + close + "]}";
    try {
        loader.LoadFromString(scene, top, "top.json", dir);
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        // Just the end is compared, because the file lies in a temporary folder whose path differs
        // between machines. The limit is reached inside the included file, so that is the one
        // named.
        EXPECT_TRUE(e.File().ends_with("leaf.json")) << e.File();
        EXPECT_NE(e.Reason().find("nodes nested deeper than 128 levels"), std::string::npos)
            << e.Reason();
        // The reason also tells where the include came from, since the inner file is shallow
        // enough when loaded alone.
        EXPECT_NE(e.Reason().find("included from top.json"), std::string::npos) << e.Reason();
    }
}

// The error belongs to the file whose include closes the loop, here the second one, at the path of
// that include. The reason lists the whole chain, starting and ending with the same file.
TEST_F(SceneLoaderTest, IncludeCycleIsAnError) {
    try {
        loader.Load(scene, "scene/cycle_a.json");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.File(), "scene/screens/cycle_b.json");
        EXPECT_EQ(e.JsonPath(), "/nodes/0/children/0/include");
        EXPECT_NE(e.Reason().find("include cycle: scene/cycle_a.json -> "
                                  "scene/screens/cycle_b.json -> scene/cycle_a.json"),
                  std::string::npos)
            << e.what();
    }
    // The outer file's nodes were being read when the cycle was found, and none of them may stay
    // in the scene.
    EXPECT_EQ(scene.RootCount(), 0u);
}

// The broken file is the second root. The first root is valid but must not be attached either: a
// load adds the whole document or nothing.
TEST_F(SceneLoaderTest, ErrorInsideAnIncludeNamesBothFiles) {
    try {
        loader.LoadFromString(scene,
                              R"({"nodes": [{"name": "A"}, {"include": "screens/broken.json"}]})",
                              "outer.json", kAssets / "scene");
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        // The included file is named relative to the asset root, not by the path written in the
        // include.
        EXPECT_EQ(e.File(), "scene/screens/broken.json");
        EXPECT_EQ(e.JsonPath(), "/nodes/0/components/0/Tint");
        // Gives the place in the outer file too. The index is 1 because the include stands after
        // node "A".
        EXPECT_NE(e.Reason().find("included from outer.json at /nodes/1/include"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(scene.RootCount(), 0u);
}

// The loader is used twice on one scene: a path starting with "/" finds nodes of the first load,
// and "@" finds its templates.
TEST_F(SceneLoaderTest, LaterLoadsReferToEarlierNodesAndTemplates) {
    loader.Load(scene, "scene/main.json");
    loader.LoadFromString(scene, R"({"nodes": [{"name": "Extra", "components": [
        {"type": "Widget", "TargetNode": "/Canvas/Panel", "Peer": "@Row:Widget"}]}]})",
                          "extra.json");
    auto* w = scene.Find("Extra")->GetComponent<Widget>();
    EXPECT_EQ(w->TargetNode.Get(), scene.Find("Canvas/Panel"));
    // A reference may point at a component inside the template itself, which stays asleep; no
    // clone is made for it.
    EXPECT_EQ(w->Peer.Get(), scene.FindTemplate("Row")->GetComponent<Widget>());
    // A second file may not redefine a template of the scene.
    EXPECT_THROW(loader.LoadFromString(scene, R"({"templates": {"Row": {}}})", "again.json"),
                 SceneLoadError);
}

}  // namespace
}  // namespace engine
