/*
 * Builds trees of scene objects from JSON templates and checks the result: fields, references,
 * hook order, world poses, clones and the text of errors. The templates come from the test data
 * folder, from a folder the test writes, or from text, and a world finds them through the Content
 * it is given. Failure tests compare the count of live engine objects before and after, so a tree
 * left half built shows as a difference. The hook journal and the component registry are shared by
 * the whole process, which is why the fixtures that use the journal clear it before each test and
 * types are registered before templates name them.
 */
#include "engine/scene/Instantiate.h"

#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"
#include "support/HookRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using support::HookRecorder;

// A configuration asset read through the same field lists.
struct Tuning {
    static constexpr std::string_view k_TypeName = "Tuning";
    static void DeclareFields(engine::FieldList<Tuning>& f)
    {
        f.Add("Speed", &Tuning::Speed).Add("Spawns", &Tuning::Spawns).Add("Tint", &Tuning::Tint);
    }
    float Speed = 0.0f;
    // Each entry is resolved while the asset is read, so a test can go straight through it to the
    // template's name.
    std::vector<engine::TemplateRef> Spawns;
    glm::vec4 Tint{1.0f};
};

// Notes its world pose in Awake and in OnEnable, as a spawnable noting its start position does.
class PoseRecorder : public engine::Component {
public:
    // Runs before each test of the pose fixture, so within one process the same name may be
    // registered repeatedly.
    static void Register() { engine::ComponentRegistry::Instance().Register<PoseRecorder>("PoseRecorder"); }
    void Awake() override { awake = Pose(); }
    void OnEnable() override { enabled = Pose(); }

    struct Seen {
        // Not a number until a hook runs. A distance to it is not a number either and fails the
        // less-than check, so a hook that never ran cannot pass for one that saw the origin.
        glm::vec3 position{std::nanf("")};
        // All zeros is no rotation at all: its dot product with any rotation is 0, so a hook that
        // never ran fails this check too.
        glm::quat rotation{0, 0, 0, 0};
    };
    Seen awake;
    Seen enabled;

private:
    // Reads the pose in the world, not the local one, so a parent's move, turn and scale are
    // included.
    [[nodiscard]] Seen Pose() const { return {GetTransform().Position(), GetTransform().Rotation()}; }
};

// A component type no template can name.
class Unregistered : public engine::Component {};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what)
{
    // The limit is an absolute distance in world units, which leaves room for the rounding of a
    // trip through a parent's transform.
    EXPECT_LT(glm::distance(actual, expected), 1e-4f) << what << ": (" << actual.x << ", " << actual.y << ", "
                                                      << actual.z << "), expected (" << expected.x << ", "
                                                      << expected.y << ", " << expected.z << ")";
}

void ExpectNear(const glm::quat& actual, const glm::quat& expected, const std::string& what)
{
    // A quaternion and its negative are the same rotation, so the sign is dropped. The dot product
    // of two unit quaternions is the cosine of half the angle between them, so this limit allows
    // about half a degree.
    EXPECT_GT(std::abs(glm::dot(actual, expected)), 1.0f - 1e-5f) << what;
}

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::RegisterTestComponents();
        // The journal outlives a test, so hooks noted by an earlier one would otherwise show up in
        // the exact comparisons below.
        HookRecorder::Journal().clear();
        // The path is joined by the compiler from two adjacent literals, so TG_TEST_DATA has to be
        // defined as a string literal.
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/content"));
    }

    // The test framework makes a new fixture for each test, so each starts with an empty world.
    engine::World world;
};

TEST_F(InstantiateTest, BuildsTheHierarchyWithFieldsAndReferences)
{
    engine::SceneObject& gun = engine::Instantiate(world, "Gun");
    EXPECT_EQ(gun.Name(), "Gun");
    EXPECT_EQ(gun.Tag(), "Player");
    auto* rec = gun.GetComponent<HookRecorder>();
    ASSERT_NE(rec, nullptr);
    EXPECT_FLOAT_EQ(rec->m_Speed, 2.5f);
    // The component sits on the root and refers to an object two levels down, so the path can be
    // resolved only once the children have been made.
    EXPECT_EQ(rec->m_Other.Get(), gun.Find("Body/Muzzle"));

    engine::SceneObject* sight = gun.Find("FrontSight");
    ASSERT_NE(sight, nullptr) << "a placed template takes the name given where it is placed";
    EXPECT_EQ(sight->GetComponent<HookRecorder>()->m_Other.Get(), sight) << "its paths are relative to its own root";
    EXPECT_NEAR(sight->GetTransform().LocalPosition().y, 0.2f, 1e-6f);

    // Creation and enable have run for the whole tree, Awake before any OnEnable.
    EXPECT_EQ(HookRecorder::Journal(), (std::vector<std::string>{"gun.Awake", "sight.Awake", "gun.OnEnable", "sight.OnEnable"}));
}

TEST_F(InstantiateTest, BadContentNamesTheFileAndThePlaceAndLeavesNothing)
{
    struct Case {
        const char* name;
        const char* message;
    };
    // Each message gives the file and then the place in it as a JSON pointer. The file is the one
    // that holds the fault: BadPlacedRoot is reported in BadField.json, where the unknown field
    // stands, while BadNested is reported in its own file, because the name it places does not
    // exist.
    const Case cases[] = {
        {"BadType", "templates/test/BadType.json: /children/0/components/0: unknown component type \"NoSuchComponent\""},
        {"BadField", "templates/test/BadField.json: /components/0: unknown field \"m_Nope\""},
        {"BadPath", "templates/test/BadPath.json: /components/0/m_Other: no object at path \"Missing/Part\""},
        {"BadNested", "templates/test/BadNested.json: /children/0: unknown template \"NoSuchTemplate\""},
        {"BadValue", "templates/test/BadValue.json: /components/0/m_Speed: expected a number, found \"fast\""},
        {"Loop", "templates/test/Loop.json: /children/0: template \"Loop\" places itself: Loop -> Loop"},
        {"BadPlacedRoot", "templates/test/BadField.json: /components/0: unknown field \"m_Nope\""},
    };
    // Taken once before all the cases, so objects left by one failure would also spoil the count
    // for the cases after it.
    const std::size_t before = engine::Object::LiveCount();
    for (const Case& c : cases) {
        try {
            (void)engine::Instantiate(world, c.name);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(engine::Object::LiveCount(), before) << c.name << " left objects behind";
    }
    EXPECT_THROW((void)engine::Instantiate(world, "NotThere"), engine::ContentError);
    for (const Case& c : cases) {
        // Validation has to refuse the same templates that instantiating refuses, down to a
        // reference whose path leads nowhere.
        EXPECT_THROW(engine::ValidateTemplate(world, world.GetContent().GetTemplate(c.name)), engine::ContentError);
    }
    EXPECT_EQ(engine::Object::LiveCount(), before);
    // Empties the journal first, so that anything found in it afterwards must come from the
    // validation.
    support::HookRecorder::Journal().clear();
    engine::ValidateTemplate(world, world.GetContent().GetTemplate("Gun"));
    EXPECT_TRUE(support::HookRecorder::Journal().empty()) << "validation runs no hook";
    EXPECT_EQ(engine::Object::LiveCount(), before);
}

TEST_F(InstantiateTest, CloneCopiesFieldsAndRemapsInnerReferences)
{
    engine::SceneObject& outside = world.CreateObject("outside");
    engine::SceneObject& gun = engine::Instantiate(world, "Gun");
    auto* body = gun.Find("Body");
    // Added to the live object and not part of the template, so it can reach the copy only if
    // cloning reads the objects and not the file they came from.
    auto& extra = body->AddComponent<HookRecorder>();
    extra.m_Label = "extra";
    // Lies outside the tree being cloned, so it has no counterpart in the copy to be redirected
    // to.
    extra.m_Other = outside;
    extra.m_Speed = 9.0f;
    // Set on the source only to show that it does not come along.
    extra.onUpdate = [] {};
    // Both switches are turned off after building, so the copy has to take the present state and
    // not the one the template gives.
    gun.Find("FrontSight")->SetActive(false);
    gun.GetComponent<HookRecorder>()->SetEnabled(false);

    engine::SceneObject& copy = engine::Clone(world, gun);
    auto* copyRec = copy.GetComponent<HookRecorder>();
    EXPECT_EQ(copyRec->m_Other.Get(), copy.Find("Body/Muzzle")) << "inner reference points into the copy";
    EXPECT_FALSE(copyRec->Enabled());
    auto* copyExtra = copy.Find("Body")->GetComponent<HookRecorder>();
    EXPECT_EQ(copyExtra->m_Other.Get(), &outside) << "outer reference stays";
    EXPECT_FLOAT_EQ(copyExtra->m_Speed, 9.0f);
    EXPECT_FALSE(copyExtra->onUpdate) << "only declared fields are copied";
    EXPECT_FALSE(copy.Find("FrontSight")->ActiveSelf());
    // Exact equality is meant: the local position is carried over, not worked out again.
    EXPECT_EQ(copy.GetTransform().LocalPosition(), gun.GetTransform().LocalPosition());
}

TEST_F(InstantiateTest, ConfigurationAssetsLoadOnceWithTemplateReferences)
{
    const Tuning& tuning = world.GetContent().GetAsset<Tuning>("Tuning");
    EXPECT_FLOAT_EQ(tuning.Speed, 7.5f);
    ASSERT_EQ(tuning.Spawns.size(), 2u);
    EXPECT_EQ(tuning.Spawns[1]->name, "Gun");
    // The expected green is a byte scaled to the range 0 to 1: 128 / 255 is about 0.50196.
    // Dividing by 256 would give 0.5 and miss the tolerance.
    EXPECT_NEAR(tuning.Tint.g, 128.0f / 255.0f, 1e-6f);
    // The same address means that the second call returned the asset already loaded.
    EXPECT_EQ(&world.GetContent().GetAsset<Tuning>("Tuning"), &tuning);
    EXPECT_THROW((void)world.GetContent().GetAsset<Tuning>("Missing"), engine::ContentError);
}

// The ContentError instantiating `tpl` gives, or "" when it loads; nothing may be left behind.
std::string InstantiateError(engine::World& world, const engine::Template& tpl)
{
    const std::size_t before = engine::Object::LiveCount();
    std::string message;
    try {
        engine::SceneObject& made = engine::Instantiate(world, tpl);
        // Has to be the immediate kind: the count is compared right below with no Tick in between,
        // and an object merely marked would still be counted.
        world.DestroyImmediate(made);
    } catch (const engine::ContentError& e) {
        message = e.what();
    }
    EXPECT_EQ(engine::Object::LiveCount(), before) << tpl.name << " left objects behind";
    return message;
}

std::string InstantiateError(engine::World& world, std::string_view name)
{
    // The template is looked up before the other overload's try block is entered, so an unknown
    // name or a file that does not parse throws out of this helper instead of coming back as text.
    return InstantiateError(world, world.GetContent().GetTemplate(name));
}

std::size_t CountTree(const engine::SceneObject& object)
{
    // Starts at 1 for the object itself, so a leaf gives 1 and a root with ten leaves gives 11.
    std::size_t count = 1;
    for (const auto& child : object.Children()) {
        count += CountTree(*child);
    }
    return count;
}

TEST_F(InstantiateTest, FieldValuesOutOfTypeOrRangeNameThePlaceInShort)
{
    const std::string longKey(10000, 'k');
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // 1e300 fits a double but not a float, which ends near 3.4e38, so it parses and is refused
    // only when the field is read. 18446744073709551615 is 2^64 - 1, whole but far past an int.
    // The last two show that quoted content is cut: k_ExcerptLength - 3 characters and three dots
    // make k_ExcerptLength in all, however long the key or value is.
    const Case cases[] = {
        {"a float field past a float's range", R"({"components": [{"type": "HookRecorder", "m_Speed": 1e300}]})",
         "Inline: /components/0/m_Speed: expected a number in the range of a float, found 1e+300"},
        {"a layer past an int", R"({"layer": 18446744073709551615})",
         "Inline: /layer: expected a whole number in range, found 18446744073709551615"},
        {"a 10,000-character unknown field", R"({"components": [{"type": "HookRecorder", ")" + longKey + R"(": 1}]})",
         "Inline: /components/0: unknown field \"" + std::string(engine::k_ExcerptLength - 3, 'k') + "...\""},
        {"a deep value where a name goes", R"({"name": )" + std::string(200, '[') + std::string(200, ']') + "}",
         "Inline: /name: expected a string, found " + std::string(engine::k_ExcerptLength - 3, '[') + "..."},
    };
    for (const Case& c : cases) {
        // The messages are compared whole, so text added at either end would fail as well.
        EXPECT_EQ(InstantiateError(world, engine::ParseTemplate(c.text, "Inline")), c.message) << c.what;
    }
}

TEST(InstantiateLimits, PlacingTemplatesManyTimesOverStopsAtTheObjectCap)
{
    support::ContentFolder folder;
    // Each template places the one below it ten times, so T8 stands for the sum of the powers of
    // ten from 1 to 100,000,000.
    support::WriteTenfoldTemplates(folder, 8);  // T8 would make 111,111,111 objects
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(folder.Root()));

    engine::SceneObject& four = engine::Instantiate(world, "T4");
    // 1 + 10 + 100 + 1,000 + 10,000 objects. By the same count T5 would make 111,111, so the cap
    // has to lie between the two for this test to hold.
    EXPECT_EQ(CountTree(four), 11111u) << "below the cap everything is made";
    world.DestroyImmediate(four);

    const std::string cap = " makes more than " + std::to_string(engine::k_MaxObjectsPerInstantiation) + " objects";
    for (const char* name : {"T5", "T8"}) {
        const std::string message = InstantiateError(world, name);
        // The template named is the one that was asked for, not the inner one being placed when
        // the cap was reached.
        EXPECT_NE(message.find("template \"" + std::string(name) + "\"" + cap), std::string::npos) << message;
        // Only the start of the path is checked, since which of the files is reached at the cap
        // depends on the order of building.
        EXPECT_EQ(message.rfind("templates/T", 0), 0u) << "names the file where the cap was reached: " << message;
        try {
            // Validation keeps to the same cap, so a template it accepts is not refused for its
            // size later.
            engine::ValidateTemplate(world, world.GetContent().GetTemplate(name));
            ADD_FAILURE() << name << " validated";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(cap), std::string::npos) << e.what();
        }
    }
}

// Makes objects of its own in Awake, as a pool warming up does.
class Maker : public engine::Component {
public:
    // The two leaves go under the maker's own object, so they join the tree while it is still
    // waking up, although the template does not mention them.
    void Awake() override
    {
        (void)engine::Instantiate(GetWorld(), "Leaf", &GetObject());
        (void)engine::Instantiate(GetWorld(), "Leaf", &GetObject());
    }
    void OnDestroy() override { ++destroyed; }
    // Static, so that it can still be read after the components that counted in it are gone.
    static inline int destroyed = 0;
};

// Finds its content wrong only once it wakes up.
class Refuser : public engine::Component {
public:
    void Awake() override { throw engine::ContentError("Refuser: the settings it needs are missing"); }
};

TEST(InstantiateFailures, AHookThatThrowsTakesDownTheNewTreeWithWhatOtherHooksMade)
{
    engine::ComponentRegistry::Instance().Register<Maker>("Maker");
    engine::ComponentRegistry::Instance().Register<Refuser>("Refuser");
    support::ContentFolder folder;
    // Pool stands before Bad, so the Maker has woken up and made its leaves by the time the
    // Refuser throws. The other way round there would be nothing extra to clean up.
    folder.Write("templates/Leaf.json", R"({})")
        .Write("templates/Broken.json",
               R"({"children": [{"name": "Pool", "components": [{"type": "Maker"}]},
                                {"name": "Bad", "components": [{"type": "Refuser"}]}]})");
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(folder.Root()));
    engine::SceneObject& parent = world.CreateObject("Level");
    // Counted after the parent is made, since the parent is meant to outlive both failures.
    const std::size_t before = engine::Object::LiveCount();
    Maker::destroyed = 0;

    // Fails once at the root and once under a parent, where the broken tree also has to be taken
    // out of the parent's children.
    for (bool withParent : {false, true}) {
        EXPECT_THROW((void)engine::Instantiate(world, "Broken", withParent ? &parent : nullptr), engine::ContentError);
        EXPECT_EQ(engine::Object::LiveCount(), before) << (withParent ? "under a parent" : "at the root")
                                                       << ": the failed instantiation left objects behind";
    }
    // One Maker woke up in each of the two passes, and each is told once.
    EXPECT_EQ(Maker::destroyed, 2) << "a component that woke up is told it goes";
    EXPECT_TRUE(parent.Children().empty());
}

TEST(InstantiateLimits, TemplatesThatPlaceThemselvesNameTheLoop)
{
    support::ContentFolder folder;
    // A places B, and B places A as its second child. C only leads into the loop and is not part
    // of it, and Twice repeats a template without nesting it in itself.
    folder.Write("templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})")
        .Write("templates/B.json", R"({"name": "B", "children": [{}, {"template": "A"}]})")
        .Write("templates/C.json", R"({"children": [{"template": "A"}]})")
        .Write("templates/Twice.json", R"({"children": [{"template": "Leaf"}, {"template": "Leaf"}]})")
        .Write("templates/Leaf.json", R"({})");
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(folder.Root()));

    // The place given is the one that closes the loop. B's first child is an empty object, so
    // placing A is at /children/1.
    EXPECT_EQ(InstantiateError(world, "A"), "templates/B.json: /children/1: template \"A\" places itself: A -> B -> A");
    EXPECT_EQ(InstantiateError(world, "C"), "templates/B.json: /children/1: template \"A\" places itself: A -> B -> A")
        << "the loop is named from where it starts";
    // Only templates still being placed around the current one count towards a loop, so one that
    // is already finished may be placed again.
    EXPECT_EQ(InstantiateError(world, "Twice"), "") << "placing one template twice side by side is no loop";
}

TEST(InstantiateLimits, ObjectTreesDeeperThanTheBoundAreRefused)
{
    // Each file stays within the parser's nesting bound; placed one inside the other, the
    // tree is 200 objects deep.
    const auto chain = [](std::size_t depth, const std::string& leaf) {
        // Wraps the leaf in as many objects as asked, each holding one child: a depth of 2 around
        // {} gives {"children": [{"children": [{}]}]}.
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) {
            text += R"({"children": [)";
        }
        text += leaf;
        for (std::size_t i = 0; i < depth; ++i) {
            text += "]}";
        }
        return text;
    };
    support::ContentFolder folder;
    folder.Write("templates/Deep.json", chain(100, R"({"template": "Deeper"})")).Write("templates/Deeper.json", chain(100, "{}"));
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(folder.Root()));

    // Passes by itself, so the refusal below comes from the depth of the two files added together.
    EXPECT_EQ(InstantiateError(world, "Deeper"), "");
    const std::string message = InstantiateError(world, "Deep");
    // The file named is the inner one, where the bound is passed, and the long pointer is cut at
    // its front so that the end, which tells the place, remains.
    EXPECT_EQ(message.rfind("templates/Deeper.json: .../children/0", 0), 0u) << message;
    EXPECT_NE(message.find("scene objects nested deeper than " + std::to_string(engine::k_MaxObjectDepth) + " levels"),
              std::string::npos)
        << message;
}

// --- instantiating at a pose ------------------------------------------------------------

// A spawn with a part in front of it, both noting their pose; the template puts the spawn
// somewhere else, turned and scaled, so that a pose applied too late shows.
class InstantiateAtPoseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PoseRecorder::Register();
        // The pose here differs from each pose the tests ask for, so a hook that still saw the
        // template's position or turn would fail. The scale of 2 is not replaced by the pose and
        // puts Front two units ahead in the world.
        folder.Write("templates/Spawn.json", R"({
            "name": "Spawn", "transform": {"position": [1, 2, 3], "euler": [0, 30, 0], "scale": [2, 2, 2]},
            "components": [{"type": "PoseRecorder"}],
            "children": [{"name": "Front", "transform": {"position": [0, 0, 1]}, "components": [{"type": "PoseRecorder"}]}]
        })");
        world.SetContent(std::make_shared<engine::Content>(folder.Root()));
    }

    // Both recorders of `spawn` saw it at `position` and `rotation`, in Awake and in OnEnable;
    // the part one unit in front, times the spawn's `scale` in the world.
    static void ExpectHooksSaw(engine::SceneObject& spawn, const glm::vec3& position, const glm::quat& rotation,
                               float scale, const std::string& what)
    {
        // Front is at (0, 0, 1) in the spawn's space, so its world offset is that step scaled and
        // then turned with the spawn.
        const glm::vec3 front = position + rotation * glm::vec3(0, 0, scale);
        const auto* root = spawn.GetComponent<PoseRecorder>();
        const auto* part = spawn.Find("Front")->GetComponent<PoseRecorder>();
        ExpectNear(root->awake.position, position, what + ", root in Awake");
        ExpectNear(root->enabled.position, position, what + ", root in OnEnable");
        ExpectNear(root->awake.rotation, rotation, what + ", root's rotation in Awake");
        ExpectNear(part->awake.position, front, what + ", part in Awake");
        ExpectNear(part->enabled.position, front, what + ", part in OnEnable");
        // Front has no turn of its own in the template, so its world rotation is that of the
        // spawn.
        ExpectNear(part->enabled.rotation, rotation, what + ", part's rotation in OnEnable");
        // Checks the transform itself once more, so a pose shown to the hooks and then lost would
        // be noticed.
        ExpectNear(spawn.GetTransform().Position(), position, what + ", afterwards");
    }

    // Declared before the world and so destroyed after it; the world's content goes before the
    // folder it was read from.
    support::ContentFolder folder;
    engine::World world;
};

TEST_F(InstantiateAtPoseTest, HooksSeeTheGivenWorldPoseWithAndWithoutAParent)
{
    engine::SceneObject& track = world.CreateObject("Track");
    // Moves, turns and halves the parent, so a world pose taken for a local one would miss the
    // target in each respect.
    track.GetTransform().SetLocalPose({10, 0, -5}, engine::EulerToQuat({0, 90, 0}), glm::vec3(0.5f));
    const glm::vec3 position{4, 0, 40};
    const glm::quat rotation = engine::EulerToQuat({0, -45, 0});

    engine::SceneObject& loose = engine::Instantiate(world, "Spawn", position, rotation);
    EXPECT_EQ(loose.Parent(), nullptr);
    // Without a parent, the template's own scale of 2 is the scale in the world.
    ExpectHooksSaw(loose, position, rotation, 2.0f, "without a parent");

    engine::SceneObject& placed = engine::Instantiate(world, "Spawn", position, rotation, &track);
    EXPECT_EQ(placed.Parent(), &track);
    // Position and rotation are given for the world, but the scale stays local: the template's 2
    // times the parent's 0.5 makes 1.
    ExpectHooksSaw(placed, position, rotation, 1.0f, "under a moved, turned and halving parent");
}

TEST_F(InstantiateAtPoseTest, ClonesAtAPoseSeeItInTheirHooksToo)
{
    // Instantiated without a pose, so it stands at the template's (1, 2, 3), which is compared
    // again at the end.
    engine::SceneObject& source = engine::Instantiate(world, "Spawn");
    engine::SceneObject& holder = world.CreateObject("Holder");
    // The holder is moved and turned but not scaled, so the copy keeps a world scale of 2.
    holder.GetTransform().SetLocalPose({0, 3, 0}, engine::EulerToQuat({0, 0, 90}), glm::vec3(1));
    const glm::vec3 position{-2, 1, 7};
    const glm::quat rotation = engine::EulerToQuat({10, 20, 0});

    engine::SceneObject& copy = engine::Clone(world, source, position, rotation, &holder);
    EXPECT_EQ(copy.Parent(), &holder);
    // The recorder declares no fields, and cloning copies only declared ones, so the poses found
    // in the copy come from its own hooks and not from the source.
    ExpectHooksSaw(copy, position, rotation, 2.0f, "a clone");
    ExpectNear(source.GetTransform().Position(), {1, 2, 3}, "the source stays where it was");
}

// --- reading a template's component without building it --------------------------------

class ReadTemplateComponentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::RegisterTestComponents();
        HookRecorder::Journal().clear();
        // Zone has a reference to its own child and a field that differs from the default, Renamed
        // has a root that is another template, and Plain has the component only on a child. The
        // rest each carry one fault.
        folder.Write("templates/Zone.json", R"({"name": "Zone",
                "components": [{"type": "HookRecorder", "enabled": false, "m_Speed": 6.5, "m_Other": {"path": "Row"}}],
                "children": [{"name": "Row"}]})")
            .Write("templates/Renamed.json", R"({"template": "Zone", "name": "Renamed"})")
            .Write("templates/Plain.json", R"({"name": "Plain", "children": [{"components": [{"type": "HookRecorder"}]}]})")
            .Write("templates/BadValue.json", R"({"components": [{"type": "HookRecorder", "m_Speed": "fast"}]})")
            .Write("templates/BadField.json", R"({"components": [{"type": "HookRecorder", "m_Sped": 1}]})")
            .Write("templates/PlacesNothing.json", R"({"template": "Nowhere"})")
            .Write("templates/LoopA.json", R"({"template": "LoopB"})")
            .Write("templates/LoopB.json", R"({"template": "LoopA"})");
        // No world is made in this fixture: reading a component needs only the content.
        content = std::make_shared<engine::Content>(folder.Root());
    }

    // Gives the error text, or an empty string when the component is read. The type is passed at
    // run time, so a type that is not registered can be tried as well.
    std::string Error(std::string_view name, std::type_index type = typeid(HookRecorder)) const
    {
        try {
            (void)engine::ReadTemplateComponent(*content, name, type);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }

    // Declared before the content, which is therefore destroyed first.
    support::ContentFolder folder;
    std::shared_ptr<engine::Content> content;
};

TEST_F(ReadTemplateComponentTest, GivesTheFieldsOfTheTemplateWithoutBuildingIt)
{
    const std::size_t before = engine::Object::LiveCount();
    // The caller owns the component that comes back; it belongs to no scene object, so nothing
    // else will delete it.
    const std::unique_ptr<HookRecorder> zone = engine::ReadTemplateComponent<HookRecorder>(*content, "Zone");
    ASSERT_NE(zone, nullptr);
    EXPECT_FLOAT_EQ(zone->m_Speed, 6.5f);
    EXPECT_EQ(zone->m_Label, "") << "a field missing from the template keeps the class's default";
    EXPECT_FALSE(zone->m_Other) << "a reference to a part of the template has nothing to point at";
    // The component is itself a counted object, hence the one more.
    EXPECT_EQ(engine::Object::LiveCount(), before + 1) << "only the component itself: no scene object";
    EXPECT_TRUE(HookRecorder::Journal().empty()) << "no hook runs";

    // The pointer returned is a temporary that is gone after this statement, so only the number is
    // taken from it.
    EXPECT_FLOAT_EQ(engine::ReadTemplateComponent<HookRecorder>(*content, "Renamed")->m_Speed, 6.5f)
        << "a root that places another template has that template's components";
}

TEST_F(ReadTemplateComponentTest, FaultsAreContentErrorsNamingTheTemplate)
{
    struct Case {
        const char* name;
        std::type_index type;
        std::string message;
    };
    // Each message starts with the template asked for, followed, where a file is at fault, by that
    // file and the place. For LoopA this is LoopB.json, whose root leads back to it. The texts for
    // Missing and Zone stop early because only a prefix is compared.
    const Case cases[] = {
        {"Missing", typeid(HookRecorder), "template \"Missing\": no such template in \""},
        {"Plain", typeid(HookRecorder), "template \"Plain\": templates/Plain.json: /: no HookRecorder component on the root"},
        {"BadValue", typeid(HookRecorder),
         "template \"BadValue\": templates/BadValue.json: /components/0/m_Speed: expected a number, found \"fast\""},
        {"BadField", typeid(HookRecorder),
         "template \"BadField\": templates/BadField.json: /components/0: unknown field \"m_Sped\""},
        {"PlacesNothing", typeid(HookRecorder),
         "template \"PlacesNothing\": templates/PlacesNothing.json: /template: expected the name of a template, found "
         "\"Nowhere\""},
        {"LoopA", typeid(HookRecorder), "template \"LoopA\": templates/LoopB.json: /template: template \"LoopA\" places itself"},
        {"Zone", typeid(Unregistered), "template \"Zone\": cannot read a component whose type ("},
    };
    for (const Case& c : cases) {
        // The second call to Error supplies the text shown on a failure and is not made when the
        // check passes.
        EXPECT_EQ(Error(c.name, c.type).rfind(c.message, 0), 0u) << c.name << ": " << Error(c.name, c.type);
    }
}

}  // namespace
