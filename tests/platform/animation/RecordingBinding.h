#pragma once
// A binding over a fixed list of paths that keeps the last value written to each, counts the
// writes, and logs animation events into an optional shared log.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationBinding.h"

class RecordingBinding : public engine::AnimationBinding {
public:
    struct Target {
        std::string path;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};
        glm::vec3 scale{1.0f};
        bool active = true;
        glm::vec4 color{1.0f};
        int writes = 0;
    };

    RecordingBinding(std::vector<std::string> paths, std::vector<std::string>* log = nullptr) : log_(log) {
        for (auto& p : paths)
            targets.push_back(Target{std::move(p)});
    }

    int Resolve(std::string_view path) override {
        ++resolveCalls;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (targets[i].path == path) return static_cast<int>(i);
        }
        return kUnresolved;
    }
    void SetLocalPosition(int t, const glm::vec3& v) override { At(t).position = v; }
    void SetLocalRotation(int t, const glm::vec3& v) override { At(t).rotation = v; }
    void SetLocalScale(int t, const glm::vec3& v) override { At(t).scale = v; }
    void SetActive(int t, bool v) override { At(t).active = v; }
    void SetColor(int t, const glm::vec4& v) override { At(t).color = v; }
    // Events are recorded as "Name", or "Name(arg)" when the event passes an argument.
    void OnAnimationEvent(std::string_view function, const engine::AnimationEventArg& arg) override {
        std::string e(function);
        if (const bool* b = std::get_if<bool>(&arg))
            e += *b ? "(true)" : "(false)";
        else if (const int* i = std::get_if<int>(&arg))
            e += "(" + std::to_string(*i) + ")";
        else if (const float* f = std::get_if<float>(&arg))
            e += "(" + std::to_string(*f) + "f)";
        else if (const std::string* s = std::get_if<std::string>(&arg))
            e += "(\"" + *s + "\")";
        events.push_back(e);
        if (log_) log_->push_back("event " + e);
    }

    Target& Get(std::string_view path) {
        for (auto& t : targets) {
            if (t.path == path) return t;
        }
        return targets.at(targets.size()); // throws: a test asked for a path it never declared
    }

    std::vector<Target> targets;
    std::vector<std::string> events;
    int resolveCalls = 0;

private:
    Target& At(int t) {
        Target& target = targets.at(static_cast<std::size_t>(t));
        ++target.writes;
        return target;
    }
    std::vector<std::string>* log_;
};
