// The scene's lifecycle: creation of every component before the scene start of any, objects made
// from templates while the scene starts or a frame runs, parents that keep world positions, shown
// versus visible, and the order of one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/Engine.h"
#include "platform/ui/UiControls.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

using Log = std::vector<std::string>;

// Writes "<name>.awake", "<name>.start" and "<name>.update" into a shared log and runs optional hooks.
class Probe : public platform::Component {
public:
    // The log is held by reference, so it must outlive every call of the three phases. With
    // `updates` left false the probe reports that it needs no frame step.
    Probe(std::string name, Log& log, bool updates = false) : name_(std::move(name)), log_(log), updates_(updates) {}
    std::string_view TypeName() const override { return "Probe"; }
    bool UpdatesEveryFrame() const override { return updates_; }
    void Awake() override { Record("awake", onAwake); }
    void Start() override { Record("start", onStart); }
    void Update() override { Record("update", onUpdate); }

    // The hooks may stay empty. Tests assign them after adding the probe, which works because no
    // phase has run by then.
    std::function<void()> onAwake;
    std::function<void()> onStart;
    std::function<void()> onUpdate;

private:
    // The entry is written before the hook runs, so whatever a hook sets off is logged after its
    // cause: "Spawner.start" stands before the "Made.awake" that its hook brings about.
    void Record(const char* phase, const std::function<void()>& hook) {
        log_.push_back(name_ + "." + phase);
        if (hook) hook();
    }
    std::string name_;
    Log& log_;
    bool updates_;
};

// A second component type, so that a template can hold two kinds.
class Marker : public platform::Component {
public:
    // `ComponentsOfType` looks components up by this text, so it must match the string that the
    // tests pass.
    std::string_view TypeName() const override { return "Marker"; }
};

void ExpectAt(Vec3 actual, Vec3 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

// Each test gets its own engine and empty log. Inside the tests the plain name `Scene` means the
// accessor below, so the class itself has to be written `platform::Scene`.
class SceneLifecycle : public ::testing::Test {
protected:
    platform::Scene& Scene() { return engine.GetScene(); }
    Probe& AddProbe(SceneObject& object, const std::string& name, bool updates = false) {
        return object.AddComponent<Probe>(name, log, updates);
    }
    // The name and flag are captured by value because the template runs after this call has
    // returned. It also captures the fixture, so it must not be run once the test is over.
    platform::Prefab ProbePrefab(const std::string& name, bool updates = false) {
        return [this, name, updates](SceneObject& object) { AddProbe(object, name, updates); };
    }

    // Members are destroyed in reverse order, so the log goes before the engine and its
    // components. A probe's destructor must therefore not write to the log.
    platform::Engine engine{platform::EngineServices{}, 1};
    Log log;
};

TEST_F(SceneLifecycle, EveryComponentIsCreatedBeforeAnySceneStart) {
    SceneObject& world = Scene().CreateObject("World");
    SceneObject& child = Scene().CreateObject("Child", &world);
    SceneObject& canvas = Scene().CreateCanvasObject("Canvas");
    AddProbe(world, "A");
    AddProbe(child, "B");
    AddProbe(canvas, "C");
    // D is added last but to the first object. Its place right after A in the expected log shows
    // that the order goes by object first, then by component within the object, and not by the
    // time of adding.
    AddProbe(world, "D");
    EXPECT_TRUE(log.empty()) << "nothing runs while the scene is built";

    engine.Start();
    EXPECT_EQ(log, (Log{"A.awake", "D.awake", "B.awake", "C.awake", "A.start", "D.start", "B.start", "C.start"}));

    engine.Start();  // a second start does nothing
    // Four probes with two phases each make 8 entries; a repeated start would add more.
    EXPECT_EQ(log.size(), 8u);
}

TEST_F(SceneLifecycle, CreationStepFindsObjectsAndComponentsMadeLater) {
    SceneObject& first = Scene().CreateObject("First");
    Probe& probe = AddProbe(first, "A");
    Marker* found = nullptr;
    // The hook runs during `engine.Start()`, when "Later" and its marker already exist, although
    // they are made after this probe.
    probe.onAwake = [&] {
        SceneObject* later = Scene().Find("Later");
        found = later != nullptr ? later->GetComponent<Marker>() : nullptr;
    };
    SceneObject& later = Scene().CreateObject("Later");
    Marker& marker = later.AddComponent<Marker>();
    engine.Start();
    EXPECT_EQ(found, &marker);
    EXPECT_EQ(Scene().Find("Nothing"), nullptr);
}

TEST_F(SceneLifecycle, TemplateMadeDuringSceneStartIsCreatedAtOnceAndStartedBeforeTheFirstDraw) {
    SceneObject& world = Scene().CreateObject("World");
    Probe& spawner = AddProbe(world, "Spawner");
    AddProbe(world, "Other");
    SceneObject* made = nullptr;
    std::size_t logSizeAfterInstantiate = 0;
    // The hook runs in the middle of the start pass, with "Other" still waiting for its own start.
    // That is what separates the two phases of the made object: awake at once, start only after
    // those already waiting.
    spawner.onStart = [&] {
        made = &Scene().Instantiate(ProbePrefab("Made"), {2.0f, -3.0f, 0.0f}, "Made");
        // Taken right after the call returns: two awakes, "Spawner.start" and "Made.awake" give 4.
        // A creation step put off until later would leave 3 here.
        logSizeAfterInstantiate = log.size();
    };
    engine.Start();

    ASSERT_NE(made, nullptr);
    // Its creation step ran inside Instantiate, right after the spawner's start began.
    EXPECT_EQ(logSizeAfterInstantiate, 4u);
    // "Made.start" comes after "Other.start", so the new object joins the end of the pass under
    // way instead of starting inside `Instantiate`.
    EXPECT_EQ(log, (Log{"Spawner.awake", "Other.awake", "Spawner.start", "Made.awake", "Other.start", "Made.start"}));
    ExpectAt(made->Position(), {2.0f, -3.0f, 0.0f});
    EXPECT_EQ(made->Name(), "Made");
    EXPECT_EQ(made->Parent(), nullptr);
}

TEST_F(SceneLifecycle, TemplateComponentsAllExistBeforeAnyOfTheirCreationSteps) {
    bool markerSeenAtCreation = false;
    const platform::Prefab prefab = [&](SceneObject& object) {
        Probe& probe = AddProbe(object, "First");
        // The hook is set while the template is still running. If the creation step ran as soon as
        // the probe was added, the hook would be missed and the flag would stay false.
        probe.onAwake = [&] { markerSeenAtCreation = object.GetComponent<Marker>() != nullptr; };
        object.AddComponent<Marker>();  // added after the probe
    };
    // The scene is started while empty, so that the `Instantiate` below runs the creation step
    // itself and does not leave it to a later start.
    engine.Start();
    Scene().Instantiate(prefab, {}, "Made");
    EXPECT_TRUE(markerSeenAtCreation);
}

TEST_F(SceneLifecycle, TemplateMadeBeforeTheSceneStartsWaitsForTheCommonCreation) {
    SceneObject& world = Scene().CreateObject("World");
    AddProbe(world, "A");
    Scene().Instantiate(ProbePrefab("Made"), {}, "Made");
    // The template has run by now, but its probe has logged nothing: before the scene starts,
    // `Instantiate` only builds.
    EXPECT_TRUE(log.empty());
    engine.Start();
    EXPECT_EQ(log, (Log{"A.awake", "Made.awake", "A.start", "Made.start"}));
}

TEST_F(SceneLifecycle, TemplateMadeDuringAFrameStartsBeforeTheFrameEndsAndUpdatesFromTheNext) {
    SceneObject& world = Scene().CreateObject("World");
    Probe& spawner = AddProbe(world, "Spawner", true);
    bool spawned = false;
    // The flag limits the spawner to one object. Without it the second frame would make another,
    // and its awake and start would appear in that frame's log.
    spawner.onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        Scene().Instantiate(ProbePrefab("Made", true), {}, "Made");
    };
    engine.Start();
    // Drops the spawner's own awake and start, so that the next comparison holds one frame's
    // entries alone.
    log.clear();

    engine.RunFrame(1.0f / 30.0f);
    // The new probe asks for frame steps, yet no "Made.update" appears here: it starts within this
    // frame and is first updated in the next.
    EXPECT_EQ(log, (Log{"Spawner.update", "Made.awake", "Made.start"}));
    log.clear();
    engine.RunFrame(1.0f / 30.0f);
    EXPECT_EQ(log, (Log{"Spawner.update", "Made.update"}));
}

TEST_F(SceneLifecycle, SetParentKeepsTheWorldPosition) {
    SceneObject& parent = Scene().CreateObject("Parent");
    parent.SetPosition({10.0f, 5.0f, 0.0f});
    SceneObject& other = Scene().CreateObject("Other");
    other.SetPosition({-2.0f, 1.0f, 0.0f});
    SceneObject& child = Scene().CreateObject("Child");
    child.SetPosition({1.0f, 2.0f, 0.0f});

    // The local position is recomputed to hold the world position: (1, 2) less the parent's (10,
    // 5) gives (-9, -3).
    child.SetParent(&parent);
    ExpectAt(child.Position(), {1.0f, 2.0f, 0.0f});
    ExpectAt(child.LocalPosition(), {-9.0f, -3.0f, 0.0f});
    ASSERT_EQ(parent.Children().size(), 1u);
    EXPECT_EQ(parent.Children()[0], &child);

    // Now the local position is the one that stays: 12 - 9 puts the child at x = 3, and the later
    // changes of parent must keep that new place.
    parent.SetPosition({12.0f, 5.0f, 0.0f});  // the child moves with its parent
    ExpectAt(child.Position(), {3.0f, 2.0f, 0.0f});

    child.SetParent(&other);
    ExpectAt(child.Position(), {3.0f, 2.0f, 0.0f});
    // Changing parents also takes the child out of the old parent's list, so it is never listed
    // under two.
    EXPECT_TRUE(parent.Children().empty());

    child.SetParent(nullptr);
    ExpectAt(child.Position(), {3.0f, 2.0f, 0.0f});
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST_F(SceneLifecycle, ObjectIsVisibleOnlyWhenItAndAllItsParentsAreShownAndOnlyVisibleObjectsDraw) {
    SceneObject& root = Scene().CreateObject("Root");
    SceneObject& middle = Scene().CreateObject("Middle", &root);
    SceneObject& leaf = Scene().CreateObject("Leaf", &middle);
    leaf.AddComponent<platform::SpriteView>().SetSprite(5);
    engine.Start();
    // Builds a new list on each call, so the count reflects the current state alone. Only the leaf
    // has a sprite, hence 1 or 0.
    const auto drawnSprites = [&] {
        platform::DrawList list;
        platform::BuildDrawList(engine, list);
        return list.size();
    };

    // Hiding the middle object leaves the leaf's own flag set; `IsShown` reads that flag, while
    // `IsVisible` also asks the parents. That is why showing the middle again brings the leaf back
    // without touching it.
    middle.SetShown(false);
    EXPECT_TRUE(leaf.IsShown());
    EXPECT_FALSE(leaf.IsVisible());
    EXPECT_FALSE(middle.IsShown());
    EXPECT_TRUE(root.IsVisible());
    EXPECT_EQ(drawnSprites(), 0u);

    middle.SetShown(true);
    EXPECT_TRUE(leaf.IsVisible());
    EXPECT_EQ(drawnSprites(), 1u);

    leaf.SetShown(false);
    EXPECT_FALSE(leaf.IsVisible());
    EXPECT_EQ(drawnSprites(), 0u);
}

TEST_F(SceneLifecycle, ShownObjectsAreVisitedInDrawOrderParentsFirstAndHiddenTreesSkipped) {
    SceneObject& root = Scene().CreateObject("Root");
    SceneObject& late = Scene().CreateObject("Late", &root);
    SceneObject& early = Scene().CreateObject("Early", &root);
    Scene().CreateObject("EarlyChild", &early);
    SceneObject& hidden = Scene().CreateObject("Hidden", &root);
    Scene().CreateObject("UnderHidden", &hidden);
    // This one gets order 1 before "Late" does, but was made after it. "Late" is still visited
    // first, so ties go by creation and not by when the order was set.
    Scene().CreateObject("SameOrderAsLate", &root).SetDrawOrder(1);
    late.SetDrawOrder(1);
    early.SetDrawOrder(-1);
    hidden.SetShown(false);

    std::vector<std::string> visited;
    platform::Scene::ForEachShownInDrawOrder(root,
                                             [&visited](const SceneObject& object) { visited.push_back(object.Name()); });
    // "EarlyChild" comes right after "Early" and before "Late": each subtree is finished before
    // the next sibling. "UnderHidden" is shown itself but is left out with its parent.
    EXPECT_EQ(visited, (std::vector<std::string>{"Root", "Early", "EarlyChild", "Late", "SameOrderAsLate"}));
}

// The roots are kept in order as objects come and go, as a sort of all objects by draw order (equal
// orders in the order made) would put them; each object's children likewise, after every change.
TEST_F(SceneLifecycle, RootsAndChildrenStayInDrawOrderThroughEveryChange) {
    const auto names = [](const std::vector<SceneObject*>& objects) {
        std::vector<std::string> out;
        for (const SceneObject* object : objects) out.push_back(object->Name());
        return out;
    };
    // Works out the expected roots from scratch. The sort must be stable, because equal orders
    // have to keep the sequence of `Objects()`, which is the order of creation.
    const auto sorted = [this, &names] {
        std::vector<SceneObject*> roots;
        for (const auto& object : Scene().Objects()) {
            if (object->Parent() == nullptr) roots.push_back(object.get());
        }
        std::stable_sort(roots.begin(), roots.end(),
                         [](const SceneObject* a, const SceneObject* b) { return a->DrawOrder() < b->DrawOrder(); });
        return names(roots);
    };
    SceneObject& a = Scene().CreateObject("A");
    Scene().CreateObject("B").SetDrawOrder(1);
    SceneObject& c = Scene().CreateObject("C");
    Scene().Instantiate([](SceneObject&) {}, {}, "D");
    // Each change builds on the one before, so their order matters. The roots begin as A, C, D, B;
    // the first change gives A, D, B, the second puts C back between A and D, the third adds E
    // after D, and the fourth moves B to the front. Making F under A leaves the roots alone, and
    // D's move under A ends with B, A, C, E.
    const std::vector<std::function<void()>> changes = {
        [&] { c.SetParent(&a); },                            // a root gains a parent
        [&] { c.SetParent(nullptr); },                       // an older object is a root again
        [&] { Scene().CreateObject("E"); },                  // a new root among equals
        [&] { Scene().Find("B")->SetDrawOrder(-1); },        // a root changes its order
        [&] { Scene().CreateObject("F", &a).SetDrawOrder(-2); },
        [&] { Scene().Find("D")->SetParent(&a); },
        [&] { Scene().Find("F")->SetDrawOrder(5); },         // a child changes its order
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        SCOPED_TRACE("after change " + std::to_string(i));
        EXPECT_EQ(names(Scene().Roots()), sorted());
    }
    EXPECT_EQ(names(Scene().Roots()), (std::vector<std::string>{"B", "A", "C", "E"}));
    // F was made with order -2, ahead of D with 0; raising it to 5 moves it behind.
    EXPECT_EQ(names(a.ChildrenInDrawOrder()), (std::vector<std::string>{"D", "F"}));
}

// Components by type, in the order of the scene's objects (as made) and of each object's components,
// whenever they were added.
TEST_F(SceneLifecycle, ComponentsOfATypeComeInTheSceneOrder) {
    SceneObject& older = Scene().CreateObject("Older");
    SceneObject& newer = Scene().CreateObject("Newer");
    // The components are added in the opposite order to the objects: "Newer" gets its probe and
    // marker before "Older" has either. A list kept in order of adding would therefore fail the
    // checks below.
    AddProbe(newer, "newer");
    newer.AddComponent<Marker>();
    older.AddComponent<Marker>();
    AddProbe(older, "older");
    std::vector<std::string> markers;
    for (const platform::Component* marker : Scene().ComponentsOfType("Marker")) {
        markers.push_back(marker->GetObject().Name());
    }
    EXPECT_EQ(markers, (std::vector<std::string>{"Older", "Newer"}));
    std::vector<std::string> firsts;
    for (const platform::Component* first : Scene().FirstOfEachType()) {
        firsts.push_back(std::string(first->TypeName()) + "@" + first->GetObject().Name());
    }
    // One entry per type, taken from the earliest object that has it, so both name "Older" even
    // though "Newer" was given its components first.
    EXPECT_EQ(firsts, (std::vector<std::string>{"Marker@Older", "Probe@Older"}));
    EXPECT_TRUE(Scene().ComponentsOfType("Nobody").empty());
}

TEST_F(SceneLifecycle, WorldSpriteDrawsWhereTheCameraMapsItWithYUp) {
    SceneObject& object = Scene().CreateObject("Block");
    object.SetPosition({1.0f, 2.0f, 0.0f});
    auto& view = object.AddComponent<platform::SpriteView>();
    view.SetSprite(3);
    view.SetColor(platform::Color::Rgb(0x102030));
    SceneObject& empty = Scene().CreateObject("Empty");
    empty.AddComponent<platform::SpriteView>();  // no sprite: draws nothing
    // World (0, 0) lands on screen point (500, 900) at 10 pixels a unit. The block at (1, 2) maps
    // to 500 + 10 = 510 and 900 - 20 = 880; y is subtracted because it grows upward in the world
    // and downward on the screen.
    engine.GetCamera() = platform::Camera{{0.0f, 0.0f}, 10.0f, {500.0f, 900.0f}};
    engine.Start();

    platform::DrawList list;
    platform::BuildDrawList(engine, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].sprite, 3);
    EXPECT_EQ(list[0].tint, platform::Color::Rgb(0x102030));
    // `dst` holds the top left corner, so half the size of 10 comes off the centre on each axis.
    EXPECT_FLOAT_EQ(list[0].dst.x, 505.0f);  // centre (510, 880), 10 pixels wide
    EXPECT_FLOAT_EQ(list[0].dst.y, 875.0f);
    EXPECT_FLOAT_EQ(list[0].dst.w, 10.0f);
    EXPECT_FLOAT_EQ(list[0].dst.h, 10.0f);
}

// One frame: input (keys, then pointer handlers), the components' frame steps, then the sequences.
class KeyWatcher : public platform::Component {
public:
    explicit KeyWatcher(Log& log) : log_(log) {}
    std::string_view TypeName() const override { return "KeyWatcher"; }
    bool UpdatesEveryFrame() const override { return true; }
    void Update() override {
        // The key edge is read in the frame step, so a press queued before `RunFrame` must have
        // been taken in before the components update.
        const bool pressed = GetEngine().Keys().WasPressedThisFrame(platform::Key::Escape);
        log_.push_back(pressed ? "update: Escape pressed" : "update");
        if (pressed) {
            // Started from within the update, the sequence still runs its first step in the same
            // frame. The wait of zero seconds does not fall through: the step after it comes in
            // the next frame.
            StartSequence(platform::Sequence()
                              .Do([this] { log_.push_back("sequence first step"); })
                              .Wait(0.0f)
                              .Do([this] { log_.push_back("sequence after wait"); }));
        }
    }

private:
    Log& log_;
};

TEST_F(SceneLifecycle, FrameDeliversInputThenRunsFrameStepsThenSequences) {
    SceneObject& button = Scene().CreateCanvasObject("Button");
    button.SetPosition({100.0f, 100.0f, 0.0f});
    button.SetSize({50.0f, 50.0f});
    // The handler writes to the same log as the watcher, which makes the order of pointer input
    // and frame step visible.
    button.AddComponent<platform::Button>().OnClick([this] { log.push_back("click"); });
    Scene().CreateObject("World").AddComponent<KeyWatcher>(log);
    engine.Start();

    engine.Keys().QueueDown(platform::Key::Escape);
    // Down and up both reach the button's position before a single frame, and that frame must
    // still make a click of them.
    engine.QueuePointer({0, platform::PointerPhase::Down, 100.0f, 100.0f});
    engine.QueuePointer({0, platform::PointerPhase::Up, 100.0f, 100.0f});
    engine.RunFrame(1.0f / 30.0f);
    // The click precedes the update, and the sequence's first step follows it, all within one
    // `RunFrame`.
    EXPECT_EQ(log, (Log{"click", "update: Escape pressed", "sequence first step"}));

    log.clear();
    engine.RunFrame(1.0f / 30.0f);
    // Escape is still held but its press edge has passed, so the watcher logs a plain "update" and
    // starts no second sequence.
    EXPECT_EQ(log, (Log{"update", "sequence after wait"}));
}

}  // namespace
