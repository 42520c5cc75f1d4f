// ContactTracker.cpp -- merging a step's contact samples and diffing them against the step before.
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace Engine {

// Turns a step's contact samples into began and ended events. EndStep merges samples of the same
// pair, then walks the sorted result alongside the sorted records of the step before; the list
// built on the way becomes the records for the next call. The walk depends on both lists being in
// key order, which Forget preserves because it only erases.
void ContactTracker::MergeCurrent() {
    std::sort(_current.begin(), _current.end(),
              [](const ContactPair& a, const ContactPair& b) { return a.Key < b.Key; });
    size_t kept = 0;
    for (size_t i = 0; i < _current.size(); ++i) {
        // Sorting made equal keys adjacent, so keys 3, 3, 7 leave two entries. Points beyond
        // MaxContacts are dropped, but their sample's impulse still counts.
        if (kept > 0 && _current[kept - 1].Key == _current[i].Key) {
            ContactPair& into = _current[kept - 1];
            const ContactPair& from = _current[i];
            into.Touching = into.Touching || from.Touching;
            into.Impulse += from.Impulse;
            for (int p = 0; p < from.PointCount && into.PointCount < Collision::MaxContacts; ++p)
                into.Points[into.PointCount++] = from.Points[p];
            continue;
        }
        if (kept != i) _current[kept] = _current[i];
        ++kept;
    }
    _current.resize(kept);
}

void ContactTracker::EndStep(std::vector<Event>& events) {
    MergeCurrent();
    _next.clear();
    size_t old = 0;
    auto emit = [&](Change what, const ContactPair& pair) {
        events.push_back({what, pair, Weak<Collider>(pair.First), Weak<Collider>(pair.Second)});
    };
    // A pair that never touched was given no begin event, so it gets no end event either.
    auto endOld = [&](const Record& record) {
        if (record.Begun) emit(Change::Ended, record.Pair);
    };
    // Old keys 1 and 4 against new keys 4 and 6: 1 ends, 4 is matched, and 6 is new.
    for (const ContactPair& pair : _current) {
        while (old < _records.size() && _records[old].Pair.Key < pair.Key) endOld(_records[old++]);
        const Record* before = old < _records.size() && _records[old].Pair.Key == pair.Key ? &_records[old++] : nullptr;

        Record record{pair, false, 0};
        if (before && before->Begun) {
            record.Begun = true;  // it lasts while the pair keeps any point, even one slightly apart
        } else if (pair.Touching) {
            record.Begun = true;
            emit(Change::Began, pair);
            // Only the event's copy gets the carried impulse: 2 carried plus 3 now reports 5.
            if (before) events.back().Pair.Impulse += before->Carried;
        } else {
            record.Carried = (before ? before->Carried : 0) + pair.Impulse;
        }
        _next.push_back(record);
    }
    while (old < _records.size()) endOld(_records[old++]);
    _records.swap(_next);
    _next.clear();
    _current.clear();
}

void ContactTracker::Forget(uint32_t colliderId) {
    auto involves = [colliderId](const Record& record) {
        // KeyOf puts the first id in the upper 32 bits and the second in the lower.
        return static_cast<uint32_t>(record.Pair.Key >> 32) == colliderId ||
               static_cast<uint32_t>(record.Pair.Key) == colliderId;
    };
    _records.erase(std::remove_if(_records.begin(), _records.end(), involves), _records.end());
}

}  // namespace Engine
