// Tag and layer names the track objects, clips, slots and the merge grid compare against.
// They must match the names the engine's layer table knows (engine/scene/Layers).
#pragma once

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
    };
};
