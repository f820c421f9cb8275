// A shipped gun for the reload animations' tests: its reload look, its body and the marker
// poses the look uses, read from the gun's own model.
#pragma once

#include "game/runner/IGunReloadStatus.h"
#include "game/runner/PlayerGun.h"
#include "tests/game/runner/RunnerTestWorld.h"

#include <string>

namespace runner_test {

struct ShippedGun {
    explicit ShippedGun(RunnerTestWorld& env, const std::string& name)
        : gun(*engine::Instantiate(env.World(), name).GetComponent<Tallowgate::PlayerGun>()),
          model(gun.GetGun()->GetObject()), body(*gun.GetGun()->GunBody()),
          status(*model.GetComponent<Tallowgate::IGunReloadStatus>())
    {
    }
    // The world position of the model's part at `path`.
    [[nodiscard]] glm::vec3 PartPosition(const std::string& path) const
    {
        return engine::detail::ResolvePath(&model, path, "test").GetTransform().Position();
    }

    Tallowgate::PlayerGun& gun;
    engine::SceneObject& model;
    engine::SceneObject& body;
    Tallowgate::IGunReloadStatus& status;
};

}  // namespace runner_test
