// Registration of the single save store.
#include "game/data/SaveManager.h"

namespace Tallowgate {

SaveManager* SaveManager::s_Instance = nullptr;

SaveManager::SaveManager(std::filesystem::path dataFolder) : m_SaveDatas(std::move(dataFolder))
{
    s_Instance = this;
}

SaveManager::~SaveManager()
{
    if (s_Instance == this) {
        s_Instance = nullptr;
    }
}

SaveManager* SaveManager::Instance()
{
    return s_Instance;
}

}  // namespace Tallowgate
