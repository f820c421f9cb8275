// Tag and layer names the track objects, clips, slots and the merge grid compare against,
// and the layer numbers the game defines for them at start-up (GameTypes).
#pragma once

#include "engine/scene/Layers.h"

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
};
