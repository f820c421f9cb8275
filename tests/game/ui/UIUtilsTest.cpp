// Fitting a rect transform to the screen's safe area.
#include "game/ui/UIUtils.h"

#include "engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Tallowgate {
namespace {

class UIUtilsTest : public uitest::UiFixture {};

TEST_F(UIUtilsTest, AnchorsFollowTheSafeAreaAsFractionsOfTheCanvas)
{
    struct Case {
        glm::ivec2 Screen;
        engine::SafeAreaInsets Insets;
        glm::vec2 Min;
        glm::vec2 Max;
    };
    const Case cases[] = {
        {{1080, 1920}, {}, {0.0f, 0.0f}, {1.0f, 1.0f}},
        // A notch at the top and a home bar at the bottom of a phone.
        {{1000, 2000}, {0.0f, 100.0f, 0.0f, 50.0f}, {0.0f, 0.05f}, {1.0f, 0.975f}},
        // Landscape with a notch on the left.
        {{2000, 1000}, {80.0f, 0.0f, 20.0f, 0.0f}, {0.04f, 0.0f}, {0.99f, 1.0f}},
    };
    engine::SceneObject& panel = MakeRect("Panel", nullptr, {});
    auto& rect = *panel.GetComponent<engine::ui::RectTransform>();
    const auto& canvas = *canvasObject.GetComponent<engine::ui::Canvas>();
    for (const Case& c : cases) {
        SetScreen(c.Screen, c.Insets);
        UIUtils::ResizeToSafeArea(&rect, &canvas);
        EXPECT_NEAR(rect.AnchorMin().x, c.Min.x, 1e-6f) << c.Screen.x << "x" << c.Screen.y;
        EXPECT_NEAR(rect.AnchorMin().y, c.Min.y, 1e-6f);
        EXPECT_NEAR(rect.AnchorMax().x, c.Max.x, 1e-6f);
        EXPECT_NEAR(rect.AnchorMax().y, c.Max.y, 1e-6f);
    }
}

TEST_F(UIUtilsTest, ANullRectTransformIsAnArgumentErrorNamingIt)
{
    const auto& canvas = *canvasObject.GetComponent<engine::ui::Canvas>();
    try {
        UIUtils::ResizeToSafeArea(nullptr, &canvas);
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("rectTransform"), std::string::npos);
    }
}

}  // namespace
}  // namespace Tallowgate
