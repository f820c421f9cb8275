// Scene files: what a bad file says, building a scene beside the loaded ones, and handles
// that read as absent once their scene is gone.
#include "engine/scene/SceneLoader.h"

#include "engine/scene/ContentError.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    // TG_TEST_DATA is joined to "/core" as adjacent string literals, so it must be a literal
    // itself. The content is in place before a test body runs, and each test gets its own world.
    void SetUp() override { m_World.SetContent(std::make_shared<Content>(TG_TEST_DATA "/core")); }

    World m_World;
};

TEST_F(SceneLoaderTest, BadSceneFilesNameTheFileAndTheFault)
{
    const struct {
        const char* Name;
        const char* Message;
    } cases[] = {
        {"Nowhere", "scenes/Nowhere.json: no scene named \"Nowhere\""},
        {"NotAScene", "scenes/NotAScene.json: expected an object with \"objects\""},
        {"Stray", "scenes/Stray.json: unknown member \"roots\" of a scene"},
        {"", "scenes/.json: no scene named \"\""},
    };
    EXPECT_TRUE(SceneLoader::Exists(m_World.GetContent(), "Bonus"));
    EXPECT_FALSE(SceneLoader::Exists(m_World.GetContent(), "Nowhere"));
    EXPECT_FALSE(SceneLoader::Exists(m_World.GetContent(), ""));
    for (const auto& c : cases) {
        try {
            (void)SceneLoader::Read(m_World.GetContent(), c.Name);
            ADD_FAILURE() << c.Name << " was read";
        } catch (const ContentError& error) {
            // Looks for the text anywhere in the message, so the loader may add words around it.
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

TEST_F(SceneLoaderTest, LoadBuildsTheRootsBesideTheActiveScene)
{
    Scene& base = m_World.ActiveScene();
    // Read finishes before Load is entered, so a file that cannot be read throws before the load
    // has started.
    Scene& bonus = SceneLoader::Load(m_World, "Bonus", SceneLoader::Read(m_World.GetContent(), "Bonus"));
    EXPECT_EQ(&m_World.ActiveScene(), &base);
    EXPECT_EQ(m_World.FindScene("Bonus"), &bonus);
    ASSERT_EQ(bonus.Roots().size(), 2u);
    EXPECT_NE(bonus.FindRoot("Gate")->Find("Sign"), nullptr);
    EXPECT_NE(bonus.FindRoot("Prize"), nullptr) << "a placed template";
    EXPECT_TRUE(base.Roots().empty());

    Scene& empty = SceneLoader::Load(m_World, "Empty", SceneLoader::Read(m_World.GetContent(), "Empty"));
    EXPECT_TRUE(empty.Roots().empty());
}

TEST_F(SceneLoaderTest, BadContentLeavesNoSceneBehind)
{
    try {
        (void)SceneLoader::Load(m_World, "Broken", SceneLoader::Read(m_World.GetContent(), "Broken"));
        ADD_FAILURE() << "Broken loaded";
    } catch (const ContentError& error) {
        // Index 1 is the second object of the file, so the fault comes after another entry and not
        // at the start.
        EXPECT_NE(std::string(error.what()).find("unknown component type \"NoSuchComponent\" (in /objects/1)"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(m_World.FindScene("Broken"), nullptr);
    // Gives work put off to the end of a frame its chance to run. The list of scenes is then
    // searched as well, in case a scene can no longer be found by name but is still held.
    m_World.Tick(0.1f);
    for (const auto& scene : m_World.Scenes()) {
        EXPECT_NE(scene->Name(), "Broken");
    }
}

TEST_F(SceneLoaderTest, OperationsRunOverFramesAndHandlesSeeTheSceneGo)
{
    // The file is read at once, as an argument; the building waits, and until the tick there is no
    // scene of that name to find.
    const auto load = SceneLoader::LoadAsync(m_World, "Shop", SceneLoader::Read(m_World.GetContent(), "Shop"));
    EXPECT_FALSE(load->Done);
    EXPECT_EQ(m_World.FindScene("Shop"), nullptr);
    m_World.Tick(0.1f);
    // Asserted, since the handle taken from Target is used below.
    ASSERT_TRUE(load->Done);
    const SceneLoader::Handle shop = load->Target;
    ASSERT_TRUE(shop.IsLoaded());
    EXPECT_EQ(shop.Name(), "Shop");
    const Ref<SceneObject> counter = shop.Get()->FindRoot("Counter");

    const auto unload = SceneLoader::UnloadAsync(m_World, *shop.Get());
    // The handle stops reading as loaded as soon as the unload is asked for, while Done waits for
    // the ticks.
    EXPECT_FALSE(shop.IsLoaded());
    EXPECT_FALSE(unload->Done);
    m_World.Tick(0.1f);  // the scene goes at the end of this frame
    m_World.Tick(0.1f);
    EXPECT_TRUE(unload->Done);
    EXPECT_EQ(shop.Get(), nullptr);
    EXPECT_FALSE(counter);

    // The persistent scene cannot be unloaded: the operation is finished at once, without a tick,
    // and the scene stays loaded.
    const auto kept = SceneLoader::UnloadAsync(m_World, m_World.PersistentScene());
    EXPECT_TRUE(kept->Done);
    EXPECT_TRUE(m_World.PersistentScene().IsLoaded());
}

}  // namespace
}  // namespace engine
