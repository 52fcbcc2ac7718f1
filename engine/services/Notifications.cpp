#include "engine/services/Notifications.h"

#include <algorithm>

namespace engine {

Notifications& Notifications::shared() {
    static Notifications centre;
    return centre;
}

int Notifications::addObserver(const std::string& name, Observer observer) {
    int id = nextId_++;
    observers_.push_back({id, name, std::move(observer)});
    return id;
}

void Notifications::removeObserver(int id) {
    std::erase_if(observers_, [id](const Entry& e) { return e.id == id; });
}

void Notifications::post(const std::string& name) {
    ++counts_[name];
    // Observers may add or remove observers while being called: call the ones
    // registered when the post began, skipping any removed in the meantime.
    std::vector<int> ids;
    for (const Entry& e : observers_)
        if (e.name == name) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::find_if(observers_.begin(), observers_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == observers_.end()) continue;
        Observer call = it->observer;  // a copy: the observer may remove itself
        call(name);
    }
}

void Notifications::reset() {
    observers_.clear();
    counts_.clear();
}

}  // namespace engine
