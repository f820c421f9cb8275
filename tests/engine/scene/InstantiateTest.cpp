#include "engine/scene/Instantiate.h"

#include "engine/scene/World.h"
#include "support/HookRecorder.h"

#include <gtest/gtest.h>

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
    std::vector<engine::TemplateRef> Spawns;
    glm::vec4 Tint{1.0f};
};

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        support::RegisterTestComponents();
        HookRecorder::Journal().clear();
        world.SetContent(std::make_shared<engine::Content>(TG_TEST_DATA "/content"));
    }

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
    const Case cases[] = {
        {"BadType", "templates/test/BadType.json: /children/0/components/0: unknown component type \"NoSuchComponent\""},
        {"BadField", "templates/test/BadField.json: /components/0: unknown field \"m_Nope\""},
        {"BadPath", "templates/test/BadPath.json: /components/0/m_Other: no object at path \"Missing/Part\""},
        {"BadNested", "templates/test/BadNested.json: /children/0: unknown template \"NoSuchTemplate\""},
        {"BadValue", "templates/test/BadValue.json: /components/0/m_Speed: expected a number, found \"fast\""},
        {"Loop", "too deeply"},
        {"BadPlacedRoot", "templates/test/BadField.json: /components/0: unknown field \"m_Nope\""},
    };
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
        EXPECT_THROW(engine::ValidateTemplate(world, world.GetContent().GetTemplate(c.name)), engine::ContentError);
    }
    EXPECT_EQ(engine::Object::LiveCount(), before);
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
    auto& extra = body->AddComponent<HookRecorder>();
    extra.m_Label = "extra";
    extra.m_Other = outside;
    extra.m_Speed = 9.0f;
    extra.onUpdate = [] {};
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
    EXPECT_EQ(copy.GetTransform().LocalPosition(), gun.GetTransform().LocalPosition());
}

TEST_F(InstantiateTest, ConfigurationAssetsLoadOnceWithTemplateReferences)
{
    const Tuning& tuning = world.GetContent().GetAsset<Tuning>("Tuning");
    EXPECT_FLOAT_EQ(tuning.Speed, 7.5f);
    ASSERT_EQ(tuning.Spawns.size(), 2u);
    EXPECT_EQ(tuning.Spawns[1]->name, "Gun");
    EXPECT_NEAR(tuning.Tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(&world.GetContent().GetAsset<Tuning>("Tuning"), &tuning);
    EXPECT_THROW((void)world.GetContent().GetAsset<Tuning>("Missing"), engine::ContentError);
}

}  // namespace
