// Recorder: a behaviour that writes each lifecycle call it gets into a shared trace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace enginetest {

using Trace = std::vector<std::string>;

class Recorder : public engine::ClonableComponent<Recorder, engine::Behaviour> {
public:
    Recorder(Trace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (auto fn = onUpdate) fn();  // a copy: the callback may replace itself
    }
    void FixedUpdate() override {
        if (recordFixed) Note("FixedUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;
    bool recordFixed = false;  // fixed steps fall between frames at their own rate

private:
    void Note(const char* what) { trace_->push_back(tag_ + "." + what); }
    Trace* trace_;
    std::string tag_;
};

}  // namespace enginetest
