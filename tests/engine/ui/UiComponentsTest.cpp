/*
 * Checks that UI components work when built from JSON templates: fields and named choices load,
 * bad choices are reported usefully, and clones copy fields without listeners. Registration runs
 * first in SetUp, then Load turns a JSON string into a root object in the test's world, and tests
 * look up children by path. The first test follows the whole route, from template through layout
 * to a pointer tap that a world tick delivers as a click.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ContentError.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointerRouter.h"
#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

class UiComponentsTest : public ::testing::Test {
protected:
    // Registration has to come before Load, which names component types by string. It runs again
    // for each test, so repeating it must do no harm.
    void SetUp() override { engine::ui::RegisterUiComponents(); }

    // Instantiates without a parent, so the result is a root object. The path is the source name
    // that content errors quote, which the bad choice test relies on.
    engine::SceneObject& Load(const char* json)
    {
        return engine::InstantiateNode(world, engine::Json::parse(json), nullptr, "templates/ui/Test.json");
    }

    engine::World world;
};

TEST_F(UiComponentsTest, ScreenLoadsFromATemplateWithNamedChoices)
{
    engine::SceneObject& root = Load(R"({
        "name": "UICanvas",
        "components": [ { "type": "Canvas", "m_SortOrder": 2, "m_FitSafeArea": false } ],
        "children": [ {
            "name": "BuyButton",
            "components": [
                { "type": "RectTransform", "m_AnchorMin": [0.5, 1], "m_AnchorMax": [0.5, 1], "m_Pivot": [0.5, 1],
                  "m_SizeDelta": [400, 160], "m_AnchoredPosition": [0, -100] },
                { "type": "Image", "m_Sprite": "RoundedRect", "m_Type": "Sliced", "m_Color": "#33AA55" },
                { "type": "Button", "m_Interactable": true },
                { "type": "CanvasGroup", "m_Alpha": 0.5 }
            ],
            "children": [ { "name": "Label", "components": [
                { "type": "RectTransform", "m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0] },
                { "type": "Text", "m_Text": "Buy", "m_FontSize": 48, "m_Alignment": "MiddleCenter", "m_RaycastTarget": false }
            ] } ]
        } ]
    })");
    EXPECT_EQ(root.GetComponent<engine::ui::Canvas>()->SortOrder(), 2);
    engine::SceneObject* buy = root.Find("BuyButton");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->GetComponent<engine::ui::Image>()->Type(), engine::ui::ImageType::Sliced);
    // The anchor is the bottom centre of a 1080 x 1920 canvas, (540, 1920). The bottom edge is
    // 1920 - 100 = 1820, the top 1820 - 160 = 1660, and the sides are 540 - 200 = 340 and 540 +
    // 200 = 740.
    EXPECT_EQ(buy->GetComponent<engine::ui::RectTransform>()->GetScreenRect(),
              (engine::ScreenRect{{340.0f, 1660.0f}, {740.0f, 1820.0f}}));
    auto* label = root.Find("BuyButton/Label")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(label->Alignment(), engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(label->RaycastTarget());

    int clicks = 0;
    buy->GetComponent<engine::ui::Button>()->OnClick().AddListener([&clicks] { ++clicks; });
    // The label is stretched over the whole button, so it covers the tapped point; were it a
    // raycast target, it could take the press first.
    engine::PointerInput::Of(world)->GetPointer().Tap({540.0f, 1700.0f});  // on the label, inside the button
    // The click is counted after a tick, since the pointer input is processed as the world
    // advances.
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1) << "a label that is no raycast target lets the press reach its button";
}

TEST_F(UiComponentsTest, BadChoiceNamesTheFieldAndTheChoices)
{
    try {
        (void)Load(R"({ "name": "Bad", "components": [ { "type": "Image", "m_FillMethod": "Diagonal" } ] })");
        // Reached when loading accepts the unknown value, so a missing error fails the test
        // instead of passing silently.
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("templates/ui/Test.json"), std::string::npos) << message;
        EXPECT_NE(message.find("m_FillMethod"), std::string::npos) << message;
        // Radial360 does not occur in the template, so finding it shows that the message lists the
        // valid choices and does not just echo the input.
        EXPECT_NE(message.find("Radial360"), std::string::npos) << message;
    }
}

TEST_F(UiComponentsTest, ClonedButtonKeepsItsFieldsButNotItsListeners)
{
    // The fill method is given as a number here, where other templates use a name; 1 must load as
    // Horizontal.
    engine::SceneObject& root = Load(R"({ "name": "C", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "B", "components": [ { "type": "Image", "m_FillAmount": 0.3, "m_FillMethod": 1 },
                                                      { "type": "Button", "m_Interactable": false } ] } ] })");
    engine::SceneObject* source = root.Find("B");
    // Gives the source one listener, so that a count of 0 on the copy shows listeners were dropped
    // and not merely absent from the start.
    source->GetComponent<engine::ui::Button>()->OnClick().AddListener([] {});
    engine::SceneObject& copy = engine::Clone(world, *source, &root);
    EXPECT_FALSE(copy.GetComponent<engine::ui::Button>()->Interactable());
    EXPECT_EQ(copy.GetComponent<engine::ui::Button>()->OnClick().ListenerCount(), 0u)
        << "screens wire their buttons when enabled";
    EXPECT_FLOAT_EQ(copy.GetComponent<engine::ui::Image>()->FillAmount(), 0.3f);
    EXPECT_EQ(copy.GetComponent<engine::ui::Image>()->Fill(), engine::FillMethod::Horizontal);
}

}  // namespace
