// The developer aids: the event monitor's log lines, the gizmo shapes and the camera framing.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/TestWorld.h"
#include "engine/gui/ImmediateGui.h"
#include "foundation/CameraTool.h"
#include "foundation/EasyGUI.h"
#include "foundation/EventMonitor.h"
#include "foundation/GizmoView.h"
#include "foundation/GizmosTool.h"
#include "foundation/ReferenceHolders.h"

#include <gtest/gtest.h>

namespace {

TEST(EventMonitor, LogsItsCreationButNothingEachFrameUntilSwitchedOn) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    auto* go = engine::GameObject::Create("Watched");
    auto* monitor = go->AddComponent<EventMonitor>();
    world.Step(3);
    EXPECT_TRUE(log.Contains("Awake() Watched"));
    EXPECT_TRUE(log.Contains("OnEnable() Watched"));
    EXPECT_TRUE(log.Contains("Start() Watched"));
    // The per-frame switch starts off, so three frames leave no line; once it is on, two frames
    // give exactly two.
    EXPECT_EQ(log.Count("Update() Watched"), 0);
    monitor->update = true;
    world.Step(2);
    EXPECT_EQ(log.Count("Update() Watched"), 2);
    monitor->OnApplicationPause(true);
    EXPECT_TRUE(log.Contains("OnApplicationPause(True) Watched"));
    engine::Object::Destroy(go);
    // The destruction is carried out during the step, so the log line is looked for only after it.
    world.Step();
    EXPECT_TRUE(log.Contains("OnDestroy() Watched"));
}

TEST(EventMonitor, FortySixSwitchesStartOn) {
    EventMonitor m;
    const bool switches[] = {
        m.awake, m.start, m.onEnable, m.onDisable, m.onDestroy, m.reset, m.onValidate, m.update, m.lateUpdate,
        m.fixedUpdate, m.onApplicationFocus, m.onApplicationPause, m.onApplicationQuit, m.onLevelWasLoaded,
        m.onAnimatorIK, m.onAnimatorMove, m.onAudioFilterRead, m.onBecameVisible, m.onBecameInvisible,
        m.onCollisionEnter, m.onCollisionStay, m.onCollisionExit, m.onTriggerEnter, m.onTriggerStay, m.onTriggerExit,
        m.onControllerColliderHit, m.onJointBreak, m.onParticleCollision, m.onMouseEnter, m.onMouseOver,
        m.onMouseExit, m.onMouseDown, m.onMouseDrag, m.onMouseUp, m.onMouseUpAsButton, m.onPreCull, m.onPreRender,
        m.onPostRender, m.onRenderImage, m.onRenderObject, m.onWillRenderObject, m.onGUI, m.onDrawGizmos,
        m.onDrawGizmosSelected, m.onConnectedToServer, m.onServerInitialized, m.onDisconnectedFromServer,
        m.onFailedToConnect, m.onFailedToConnectToMasterServer, m.onMasterServerEvent, m.onNetworkInstantiate,
        m.onPlayerConnected, m.onPlayerDisconnected, m.onSerializeNetworkView};
    int on = 0;
    for (bool s : switches) on += s ? 1 : 0;
    // Guards the list itself: a switch left out of it would make the count below misleading. Of
    // the 54, 8 start off.
    EXPECT_EQ(std::size(switches), 54u);
    EXPECT_EQ(on, 46);
}

TEST(GizmosTool, ShapesOnlyWhileTheDeveloperViewIsOn) {
    // The line list and the view flag are static and outlive a test, so they are set here and put
    // back at the end.
    GizmosTool::lines().clear();
    GizmosTool::viewEnabled = false;
    GizmosTool::DrawPoint({1, 2, 3});
    EXPECT_TRUE(GizmosTool::lines().empty());
    GizmosTool::viewEnabled = true;
    GizmosTool::DrawPointX({0, 0, 0}, 2);
    ASSERT_EQ(GizmosTool::lines().size(), 2u);
    // Size 2 reaches 1 to each side of the centre, and the cross lies on the ground plane as two
    // lines.
    EXPECT_FLOAT_EQ(GizmosTool::lines()[0].from.x, -1);
    EXPECT_FLOAT_EQ(GizmosTool::lines()[0].from.z, 1);
    GizmosTool::color = engine::Color(0, 1, 0, 1);
    GizmosTool::DrawRectangle(engine::Rect(1, 2, 3, 4));
    // The two lines of the cross plus the four sides of the rectangle. The colour set just before
    // does not apply to a rectangle drawn without one.
    ASSERT_EQ(GizmosTool::lines().size(), 6u);
    EXPECT_FLOAT_EQ(GizmosTool::lines()[2].color.r, 1);  // no colour given: the default red
    EXPECT_FLOAT_EQ(GizmosTool::lines()[3].to.z, 6);      // y runs along z on the ground plane
    GizmosTool::viewEnabled = false;
    GizmosTool::lines().clear();
}

TEST(CameraTool, PoseFramesTheTargetsBox) {
    engine::testing::TestWorld world;
    auto* target = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, "Target");
    // Three different side lengths and an off-centre place make a mixed-up axis show in the
    // numbers below.
    target->transform()->SetLocalScale({4, 2, 6});
    target->transform()->SetPosition({1, 2, 3});
    auto* camera = engine::GameObject::Create("Capture")->AddComponent<engine::Camera>();
    CameraTool::Pose(camera, target->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(camera->orthographic);
    EXPECT_NEAR(camera->orthographicSize, 2.02f, 1e-4);
    EXPECT_NEAR(camera->farClipPlane, 13, 1e-4);
    EXPECT_NEAR(camera->transform()->position().z, 3, 1e-4);
    EXPECT_EQ(CameraTool::Capture(camera, 0, 0, 0, 0), nullptr);  // the null renderer draws no pixels
}

TEST(Callback, LogsItsCompletion) {
    engine::testing::TestWorld world;
    engine::testing::LogCapture log;
    // The logged text repeats the method's name letter for letter, so its spelling is part of what
    // is checked.
    engine::GameObject::Create("Target")->AddComponent<Callback>()->OniTweenComlete();
    EXPECT_TRUE(log.Contains("Callback.OniTweenComlete"));
}

}  // namespace

namespace {

TEST(GizmoView, DrawsTheFramesShapesAndClearsThem) {
    engine::testing::TestWorld world;
    auto* cam = engine::GameObject::Create("Developer Camera");
    cam->transform()->SetPosition({0, 5, -10});
    cam->AddComponent<GizmoView>();
    // The view goes on as soon as the component is added, before a frame has run, so shapes drawn
    // right after it are kept.
    EXPECT_TRUE(GizmosTool::viewEnabled);
    GizmosTool::DrawLine(0, 0, 5, 0);
    GizmosTool::DrawPoint({0, 1, 0});
    world.Step();
    auto* gizmos = engine::GameObject::Find("Gizmos");
    ASSERT_NE(gizmos, nullptr);
    const auto& mesh = gizmos->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(mesh->vertexCount(), 4 * 4);
    // The frame moves the collected lines into the mesh and empties the list. A shape therefore
    // lasts one frame and has to be drawn again for the next.
    EXPECT_TRUE(GizmosTool::lines().empty());
    world.Step();
    // Nothing was drawn since the last frame, so the same mesh is refilled with no vertices
    // instead of keeping the old shapes.
    EXPECT_EQ(mesh->vertexCount(), 0);
    engine::Object::Destroy(cam);
    world.Step();
    EXPECT_FALSE(GizmosTool::viewEnabled);
}

}  // namespace

namespace {

// A developer scene's script: a column of three buttons, then a second column of one.
class ButtonColumn : public engine::Behaviour {
public:
    // Names of the pressed buttons, in the order their actions ran.
    std::vector<std::string> clicked;
    // Signing on and off with the enabled state keeps the overlay from holding a pointer to a
    // script that is inactive or destroyed.
    void OnEnable() override { engine::gui::AddReceiver(this); }
    void OnDisable() override { engine::gui::RemoveReceiver(this); }
    void OnGUI() override {
        EasyGUI* gui = EasyGUI::instance();
        // The column keeps its place between passes, so each pass starts by going back to the top;
        // otherwise the buttons would continue below the last ones.
        gui->Reset();
        for (const char* name : {"A", "B", "C"}) gui->Button(name, [this, name] { clicked.emplace_back(name); });
        gui->ShiftPosition();
        // The 0 leaves the column's width at 200, while 40 replaces the height.
        gui->Button("D", [this] { clicked.emplace_back("D"); }, 0, 40);
    }
};

struct Drawn {
    std::string text;
    engine::Rect rect;
};

TEST(EasyGUI, ButtonsStackDownAColumnAndAPressRunsItsAction) {
    engine::testing::TestWorld world;
    auto* column = engine::GameObject::Create("Script")->AddComponent<ButtonColumn>();
    ASSERT_EQ(engine::gui::receiverCount(), 1);
    std::vector<Drawn> drawn;
    // The callback stands in for the real drawing: it gets each button's text and place, and
    // returning true counts as a press. Only "B" is pressed here, so only its action may run.
    engine::gui::RunPass([&drawn](const std::string& text, const engine::Rect& rect) {
        drawn.push_back({text, rect});
        return text == "B";
    });
    ASSERT_EQ(drawn.size(), 4u);
    struct Case {
        float x, y, height;
    };
    // Buttons lie 3 units apart: 100 + 3 = 103, then 206. The second column starts at x = 200 + 3
    // = 203 and back at y = 0.
    const Case expected[] = {{0, 0, 100}, {0, 103, 100}, {0, 206, 100}, {203, 0, 40}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(drawn[i].rect.x, expected[i].x) << drawn[i].text;
        EXPECT_FLOAT_EQ(drawn[i].rect.y, expected[i].y) << drawn[i].text;
        EXPECT_FLOAT_EQ(drawn[i].rect.width, 200) << drawn[i].text;
        EXPECT_FLOAT_EQ(drawn[i].rect.height, expected[i].height) << drawn[i].text;
    }
    EXPECT_EQ(column->clicked, std::vector<std::string>{"B"});
    // A given height stays for the buttons after it, until the column is set again.
    EasyGUI* gui = EasyGUI::instance();
    EXPECT_FLOAT_EQ(gui->_rect.height, 40);
    gui->Set(10, 20, 50, 30);
    // Moves only the running position. Reset then returns to the values given to Set, so y goes
    // from 300 back to 20.
    gui->_rect.y = 300;
    gui->Reset();
    EXPECT_FLOAT_EQ(gui->_rect.y, 20);
    EXPECT_FLOAT_EQ(gui->_rect.height, 30);
    // Puts the column back to the measures it had at the start of the test.
    gui->Set(0, 0, 200, 100);

    // An inactive script draws nothing; a destroyed one leaves the overlay.
    column->gameObject()->SetActive(false);
    EXPECT_EQ(engine::gui::receiverCount(), 0);
    // Switched on again first, so that the destruction below has a receiver to remove; otherwise
    // the count would be 0 already.
    column->gameObject()->SetActive(true);
    engine::Object::Destroy(column->gameObject());
    world.Step();
    EXPECT_EQ(engine::gui::receiverCount(), 0);
}

TEST(DebugAids, OffInTheGameAndCostingNothingThere) {
    engine::testing::TestWorld world;
    // Nothing registers with the overlay and no column exists unless a developer script asks.
    world.Step(3);
    EXPECT_EQ(engine::gui::receiverCount(), 0);
    // Asking whether the column exists does not create it, while instance() further down does.
    EXPECT_FALSE(EasyGUI::exists());
    // A button outside the overlay's pass draws nothing and never fires.
    bool ran = false;
    EasyGUI::instance()->Button("Outside", [&ran] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(engine::gui::Button("Outside", engine::Rect(0, 0, 10, 10)));
    // A pass with no receivers calls nothing.
    int calls = 0;
    // The callback would report a press and raise the count if it were called even once.
    engine::gui::RunPass([&calls](const std::string&, const engine::Rect&) { return ++calls > 0; });
    EXPECT_EQ(calls, 0);
    // The developer shapes are kept only while the developer view is on.
    GizmosTool::viewEnabled = false;
    GizmosTool::lines().clear();
    GizmosTool::DrawRectangle(0, 0, 4, 4);
    GizmosTool::DrawLine(0, 0, 1, 1, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(GizmosTool::lines().empty());
}

TEST(DebugAids, EveryRunStartsWithoutAColumnOrReceivers) {
    {
        // The inner block ends this world before the next one is made, so the checks after it see
        // what a finished run leaves behind.
        engine::testing::TestWorld world;
        engine::GameObject::Create("Script")->AddComponent<ButtonColumn>();
        // Moves the column off its default place, so that a column carried over would show x = 50
        // instead of 0 in the last check.
        EasyGUI::instance()->Set(50, 50, 10, 10);
        EXPECT_EQ(engine::gui::receiverCount(), 1);
    }
    engine::testing::TestWorld next;
    EXPECT_EQ(engine::gui::receiverCount(), 0);
    EXPECT_FALSE(EasyGUI::exists());
    EXPECT_FLOAT_EQ(EasyGUI::instance()->_rect.x, 0);
}

}  // namespace
