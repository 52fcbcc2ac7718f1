#pragma once
// Notification centre: post a name, observers registered for it are called
// on the game thread in registration order. Posts are counted per name.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Notifications {
public:
    using Observer = std::function<void(const std::string& name)>;

    static Notifications& shared();

    // Returns an id for removeObserver.
    int addObserver(const std::string& name, Observer observer);
    void removeObserver(int id);
    void post(const std::string& name);
    void reset();

    const std::map<std::string, int>& postCounts() const { return counts_; }

private:
    struct Entry { int id; std::string name; Observer observer; };
    std::vector<Entry> observers_;
    std::map<std::string, int> counts_;
    int nextId_ = 1;
};

}  // namespace engine
