// Scene files: damaged text is refused with its place, and all the roots of one file share
// one cap on the objects they make.
#include "engine/scene/SceneFile.h"

#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "support/ContentFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SceneFile, DamagedTextIsRefusedWithItsPlace)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are compared whole, so each row fixes the exact wording and the path. In the
    // last row the number starts at column 45 and its last digit is at column 49, so the place
    // reported is where the number ends.
    const Case cases[] = {
        {"[]", "Level.json: /: expected {\"objects\": [...]}"},
        {R"({"objects": {}})", "Level.json: /: expected {\"objects\": [...]}"},
        {R"({"objects": [{"transform": {"scale": [1, 1, 1e400]}}]})",
         "Level.json: /objects/0/transform/scale/2 (line 1, column 49): number 1e400 is out of range"},
    };
    for (const Case& c : cases) {
        try {
            (void)engine::ParseSceneFile(c.text, "Level.json");
            // Reached only when the parser did not throw; the failure is recorded and the
            // remaining rows still run.
            ADD_FAILURE() << c.text << " parsed";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_EQ(engine::ParseSceneFile(R"({"objects": []})", "Level.json")["objects"].size(), 0u);
}

TEST(SceneFile, AllRootsOfAFileShareTheObjectCap)
{
    // "Wide" makes 20,001 objects: one root of it is fine, three are over the cap together
    // (the third root reaches it at its child 9,997).
    std::string children;
    for (int i = 0; i < 20000; ++i) {
        children += i ? ",{}" : "{}";
    }
    support::ContentFolder folder;
    folder.Write("templates/Wide.json", R"({"children": [)" + children + "]}")
        .Write("scenes/One.json", R"({"objects": [{"template": "Wide"}]})")
        .Write("scenes/Three.json", R"({"objects": [{"template": "Wide"}, {"template": "Wide"}, {"template": "Wide"}]})");
    engine::World world;
    world.SetContent(std::make_shared<engine::Content>(folder.Root()));
    const engine::Content& content = world.GetContent();

    engine::Scene& one = world.CreateScene("One");
    engine::LoadSceneFile(world, content, "One", one);
    EXPECT_EQ(one.Roots().size(), 1u);

    // Taken while the objects of One are still alive, so a failed load has to return to this count
    // and not to zero.
    const std::size_t before = engine::Object::LiveCount();
    engine::Scene& three = world.CreateScene("Three");
    const std::string expected = "templates/Wide.json: /children/9997: scene file \"scenes/Three.json\" makes more than " +
                                 std::to_string(engine::k_MaxObjectsPerInstantiation) + " objects";
    // The load into a scene and the validation, which gets no scene to fill, must stop at the same
    // child. Two roots and the third root itself make 40,003 objects, children 0 to 9,996 bring
    // that to 50,000, and child 9,997 would be one more.
    for (const bool validate : {false, true}) {
        try {
            if (validate) {
                engine::ValidateSceneFile(world, engine::ReadSceneFile(content, "Three"), &content, "scenes/Three.json");
            } else {
                engine::LoadSceneFile(world, content, "Three", three);
            }
            ADD_FAILURE() << "three roots of 20,001 objects loaded";
        } catch (const engine::ContentError& e) {
            // rfind with start 0 matches only at the beginning, so the message may go on after the
            // expected text.
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
        EXPECT_EQ(engine::Object::LiveCount(), before) << "nothing is left behind";
    }
}

}  // namespace
