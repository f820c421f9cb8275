// A component that writes each hook it receives into a shared journal as "name.Hook", so
// tests can check the order in which the world calls hooks.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace support {

class HookRecorder : public engine::Component {
public:
    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }

    static void DeclareFields(engine::FieldList<HookRecorder>& f)
    {
        f.Add("m_Label", &HookRecorder::m_Label).Add("m_Other", &HookRecorder::m_Other).Add("m_Speed", &HookRecorder::m_Speed);
    }

    std::string m_Label;
    engine::Ref<engine::SceneObject> m_Other;
    float m_Speed = 1.0f;
    std::function<void()> onUpdate;  // not a field: clones do not copy it

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override
    {
        Write("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { Journal().push_back((m_Label.empty() ? GetObject().Name() : m_Label) + "." + hook); }
};

// Registers the test components with the engine's registry (idempotent).
void RegisterTestComponents();

}  // namespace support
