/*
 * Provides a component that turns its callbacks into "label:event" strings in a journal owned by
 * the test, so that tests can check their order.
 */
#pragma once
// Small components that write what happens to them into a shared journal.

#include "engine/core/world.hpp"

#include <string>
#include <vector>

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public ComponentOf<Recorder> {
public:
    Recorder() = default;
    Recorder(Journal* j, std::string n, int order = 0) : journal(j), label(std::move(n)), order_(order) {}

    int ExecutionOrder() const override { return order_; }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        // Counts even when logging is off, so tests can check frames without filling the journal.
        ++updates;
        if (logUpdates) Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    Journal* journal = nullptr;
    std::string label;
    int updates = 0;
    bool logUpdates = false;

private:
    void Note(const char* what) {
        // The journal is borrowed and may be null: the default constructor gives a silent
        // Recorder.
        if (journal) journal->push_back(label + ":" + what);
    }
    int order_ = 0;
};

}  // namespace engine::testing
