// A component that writes every moment it receives into a shared journal, for order tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tt::test {

inline std::vector<std::string>& Moments() {
    static std::vector<std::string> moments;
    return moments;
}

class Recorder : public Component {
public:
    std::string label;  // written before each moment name
    std::function<void(Recorder&)> onUpdate;  // optional extra work in Update
    std::function<void(Recorder&)> onStart;   // optional extra work in Start

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const char* moment) { Moments().push_back((label.empty() ? gameObject()->name : label) + "." + moment); }
};

}  // namespace tt::test
