// Names the game's code looks up in its content: the tags and layers the track objects,
// clips, slots and the merge grid compare against (with the layer numbers the game defines
// for them at start-up, GameTypes), the pool groups objects are drawn from and the
// configuration assets loaded by name. The content check walks these same lists, so what
// the code asks for and what the check demands cannot drift apart.
#pragma once

#include "engine/scene/Layers.h"

#include <array>
#include <string_view>

struct Constant {
    struct Tag {
        static constexpr std::string_view Player = "Player";
        static constexpr std::string_view AttachmentSlot = "AttachmentSlot";
        static constexpr std::string_view Bullet = "Bullet";
        static constexpr std::string_view Clip = "Clip";
    };
    struct Layer {
        static constexpr std::string_view PlayerLayerName = "Player";
        static constexpr std::string_view AttachmentItemLayerName = "AttachmentItem";
        static constexpr std::string_view MergePlatformLayerName = "MergePlatform";

        // The layer numbers of the names above (-1 before the game defined its layers).
        [[nodiscard]] static int PlayerLayer() { return engine::Layers::NameToLayer(PlayerLayerName); }
        [[nodiscard]] static int AttachmentItemLayer() { return engine::Layers::NameToLayer(AttachmentItemLayerName); }
        [[nodiscard]] static int MergePlatformItemLayer() { return engine::Layers::NameToLayer(MergePlatformLayerName); }
    };
    // The pool groups of the pool manager (its template lists one entry per group).
    struct Pool {
        static constexpr std::string_view Money = "Money";  // pickups from targets and bonus blocks
        static constexpr std::string_view RegularBullet = "RegularBullet";
        static constexpr std::string_view IncendiaryBullet = "IncendiaryBullet";
        static constexpr std::array<std::string_view, 3> All{Money, RegularBullet, IncendiaryBullet};
    };
    // Configuration assets (config/<Name>.json) the game's code loads by name.
    struct Asset {
        static constexpr std::string_view GunsConfig = "GunsConfig";
        static constexpr std::string_view CratesConfig = "CratesConfig";
    };
};
