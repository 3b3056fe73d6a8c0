// Sound output. A backend plays clips; no device at all is not an error.
#pragma once

#include <string>

#include "platform/Resources.h"

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void playOneShot(const AudioClip& clip, float volume) = 0;
};

}  // namespace eng
