// What a device offers beyond the screen, the speaker and the storage: a short vibration, and
// keeping the screen awake. A device without either ignores the requests.
#pragma once

namespace eng {

class Device {
  public:
    virtual ~Device() = default;
    // Whether vibrate() is felt: false where the device or the browser has no vibration.
    virtual bool canVibrate() const { return false; }
    virtual void vibrate(int milliseconds) { (void)milliseconds; }
    // While asked to, the device keeps the screen from dimming and locking, as far as it lets
    // a program (a browser refuses it to a page that is hidden; the backend asks again once the
    // page is shown). Asking again for what is already asked changes nothing.
    virtual void keepScreenAwake(bool awake) { (void)awake; }
};

}  // namespace eng
