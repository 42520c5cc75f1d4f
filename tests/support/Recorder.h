// Recorder.h -- a component that writes its lifecycle calls into a shared journal, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Testing {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    Recorder() = default;
    // The journal is borrowed, so it must outlive the component, whose OnDestroy still writes to
    // it.
    Recorder(Journal* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    std::function<void(Recorder&)> OnUpdate;
    std::function<void(Recorder&)> OnAwake;
    int Updates = 0;

protected:
    void Awake() override {
        Note("Awake");
        // The entry is written before the callback runs, so whatever the callback causes appears
        // later in the journal.
        if (OnAwake) OnAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted before the callback, which therefore reads 1 during the first update.
        ++Updates;
        Note("Update");
        if (OnUpdate) OnUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        // Without a journal only the counter and callbacks work. Tag "A" gives entries such as
        // "A.Awake".
        if (_journal) _journal->push_back(_tag + "." + what);
    }

    Journal* _journal = nullptr;
    std::string _tag;
};

}  // namespace Testing
