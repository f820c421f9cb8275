// The view framework's component types by name.
#include "game/ui/UiTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UIBuyCounter.h"
#include "game/ui/UIBuyCrateButton.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIGeneralButton.h"
#include "game/ui/UIGuideWave.h"
#include "game/ui/UIGunBuild.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMoneyPanel.h"
#include "game/ui/UINewButton.h"
#include "game/ui/UIProgressBar.h"
#include "game/ui/UISplashScreen.h"
#include "game/ui/UIUnlockPerformanceCell.h"
#include "game/ui/UIUnlockWeapon.h"
#include "game/ui/UIWeaponPerformance.h"
#include "game/ui/UIWeaponPerformanceCell.h"
#include "game/ui/UIWeaponSelectItem.h"
#include "game/ui/UIWeaponsBag.h"

namespace Tallowgate {

// Fills the registry it is given with this folder's component classes, pairing each class with a
// string equal to its class name. It keeps no state of its own, and no call uses the result of
// another. UIView has no entry because its protected constructor makes it a base only.
void RegisterUiComponents(engine::ComponentRegistry& registry)
{
    // The class is a template argument and the name a separate string, so renaming a class does
    // not rename its entry.
    registry.Register<UIManager>("UIManager");
    registry.Register<UISplashScreen>("UISplashScreen");
    registry.Register<UIMoneyPanel>("UIMoneyPanel");
    registry.Register<UIGeneralButton>("UIGeneralButton");
    registry.Register<UINewButton>("UINewButton");
    registry.Register<UIProgressBar>("UIProgressBar");
    registry.Register<UIBuyCounter>("UIBuyCounter");
    registry.Register<UIGameOver>("UIGameOver");
    registry.Register<UIGunBuild>("UIGunBuild");
    registry.Register<UIGuideWave>("UIGuideWave");
    registry.Register<UIWeaponPerformance>("UIWeaponPerformance");
    registry.Register<UIWeaponPerformanceCell>("UIWeaponPerformanceCell");
    registry.Register<UIBuyCrateButton>("UIBuyCrateButton");
    registry.Register<UIWeaponsBag>("UIWeaponsBag");
    // Registered apart from the bag, which looks this component up on each entry it instantiates.
    registry.Register<UIWeaponSelectItem>("UIWeaponSelectItem");
    registry.Register<UIUnlockWeapon>("UIUnlockWeapon");
    registry.Register<UIUnlockPerformanceCell>("UIUnlockPerformanceCell");
}

}  // namespace Tallowgate
