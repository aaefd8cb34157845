// What recalling a scene will change, worked out from a state read before
// anything is sent: the settings that differ, those already as saved, those
// left as they are by the operator's choice, and the requests that take the
// switcher there in a safe order. Plain functions of plain data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene.h"

namespace scene {

struct RecallOptions {
    // Program, preview, still and fade to black stay as they are.
    bool keep_air = false;
    // The output format is set only when asked for by name.
    bool with_format = false;
};

// One request of a recall. A position takes two bytes; a toggle none.
struct SceneRequest {
    std::uint8_t code = 0;
    std::optional<std::uint16_t> value;
    friend bool operator==(const SceneRequest&, const SceneRequest&) = default;
};

// "PGM 3", "PIP SIZE large", "PIP X 640": the request as the operator knows it.
std::string NameOf(const SceneRequest& request);

struct SettingChange {
    const SceneSetting* setting;
    std::uint16_t from;
    std::uint16_t to;
};

struct RecallPlan {
    std::vector<SettingChange> changes;  // to be sent, in the order they go
    std::vector<SettingChange> left;     // differ, but kept by the options
    int already = 0;                     // held, in reach, and as saved
    std::vector<SceneRequest> requests;  // in the order they go
    // The settings a recall sets and confirms: changes and those already as saved.
    std::vector<const SceneSetting*> in_reach;
    // The settings its requests set, any they disturb on the way included.
    std::vector<const SceneSetting*> touched;
    // The record the scene asks for: the read's, with the settings in reach
    // as saved.
    devlink::SwitcherAllData target;
};

bool InReach(const SceneSetting& setting, const RecallOptions& options);

RecallPlan PlanRecall(const Scene& scene, const devlink::SwitcherAllData& read,
                      const RecallOptions& options);

// The requests that take the record from to target, for the settings
// may_send allows, and for any other that those requests would disturb (a
// wipe's direction makes the transition a wipe): the settings they set are
// added to touched.
std::vector<SceneRequest> RequestsToward(const devlink::SwitcherAllData& from,
                                         const devlink::SwitcherAllData& target,
                                         const std::function<bool(const SceneSetting&)>& may_send,
                                         std::vector<const SceneSetting*>* touched = nullptr);

// Each change, then what is already as saved and what is left as it is:
// "PIP size small → large", "audio AFV → MIX", "4 settings already as saved".
std::vector<std::string> PreviewLines(const RecallPlan& plan);
// The lines on one line: "PIP size small → large; audio AFV → MIX; ...".
std::string PreviewText(const RecallPlan& plan);

}  // namespace scene
