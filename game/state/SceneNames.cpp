#include "game/state/SceneNames.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace skybolt {
namespace {

// Few scenes live at once (the running one and the one fading in), so a short
// list with expired entries dropped on every insert is enough.
std::vector<std::pair<std::weak_ptr<engine::Scene>, const char*>>& names() {
    static std::vector<std::pair<std::weak_ptr<engine::Scene>, const char*>> list;
    return list;
}

}  // namespace

void setSceneName(const engine::ScenePtr& scene, const char* name) {
    if (!scene) return;
    auto& list = names();
    std::erase_if(list, [&](const auto& e) { return e.first.expired() || e.first.lock() == scene; });
    list.emplace_back(scene, name);
}

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "";
    for (const auto& [weak, name] : names()) {
        if (auto s = weak.lock(); s.get() == scene) return name;
    }
    return scene->className();
}

}  // namespace skybolt
