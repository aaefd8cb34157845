// A key lamp sink that remembers the image each key shows and how often a
// key was given one.
#pragma once

#include <map>

#include "panel_model/key_images.h"
#include "panel_model/panel_lamps.h"

class RecordingKeys final : public KeyLampSink {
  public:
    void ShowKeyImage(int controlId, int bitmapId) override {
        shown[controlId] = bitmapId;
        ++changes;
    }
    // The image a key shows: its unlit one until the rules changed it.
    int Image(int controlId) const {
        const auto it = shown.find(controlId);
        return it != shown.end() ? it->second : FindKeyImages(controlId)->unlit;
    }

    std::map<int, int> shown;
    int changes = 0;
};
