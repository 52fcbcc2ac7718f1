#pragma once
// Compaction of an engine list whose live entries each node chains through
// from a head it keeps (the scheduler's, the action manager's): the live
// entries keep their order and every chain is renumbered.

#include <cstddef>
#include <vector>

namespace engine {

// Outside a pass, whether `dead` of `total` entries are worth a compaction:
// compacting on every removal would cost the whole list each time.
inline bool worthCompacting(std::size_t dead, std::size_t total) { return dead > 32 && dead * 2 > total; }

// Entries have `live` and `next` (an index, -1 at the end); head(entry) is
// the chain's start kept on the entry's node; moved(entry, to) is told each
// live entry's new index. `renumber` is scratch, kept for its capacity.
template <class Entry, class Head, class Moved>
void compactChains(std::vector<Entry>& entries, std::vector<int>& renumber, Head head, Moved moved) {
    renumber.resize(entries.size());
    int live = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) renumber[i] = entries[i].live ? live++ : -1;
    // A head moves to an index no higher than its own and a node's other
    // entries that come later sit higher, so no head is renumbered twice.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.live) continue;
        const int to = renumber[i];
        int& h = head(e);
        if (h == int(i)) h = to;
        if (e.next >= 0) e.next = renumber[std::size_t(e.next)];
        moved(e, to);
        if (std::size_t(to) != i) entries[std::size_t(to)] = std::move(e);
    }
    entries.erase(entries.begin() + live, entries.end());
}

}  // namespace engine
