// The engine: object tree, frame loop, scenes and the services behaviours reach it through.
//
// One frame (`frame(dt)`), in this order:
//   1. input snapshot, frame-thread executor, ad client tick, preferences store tick;
//   2. first-frame step (Start) of every behaviour that has not had it;
//   3. frame step (Update) of every behaviour, in an order that is not fixed (a seed may shuffle
//   it);
//   4. UI buttons, once (UiControls: presses, releases, keys and pad on the panel in focus),
//      then the GUI step (OnGUI) of every behaviour, twice;
//   5. end of frame: particle ages, due delayed destroys, destroy what was marked, then the
//      requested scene switch.
// Behaviours of inactive objects or of objects marked for destruction are not stepped.
//
// While the game is paused (setPaused) its time stands still: a frame takes input, runs queued
// work and the ad client, the UI buttons and the GUI passes, and destroys what was marked, but
// runs no first-frame or frame step, gives a frame time of 0, and neither the game time nor the
// particles' ages nor the delayed destroys move on. Every count-down of every behaviour stops
// with it, without any of them knowing; a panel over the game (its buttons, its keys) still
// works, and a GUI pass that reads the game time sees it stand still.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/Components.h"
#include "platform/Device.h"
#include "platform/Executor.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/UiControls.h"

namespace eng {

struct Date {
    int year = 2026, month = 1, day = 1;
};

// What the device says about itself.
struct SystemInfo {
    std::string language = "English";  // English name as one word, or "Unknown"
    Date date;
    // The player asked the system for less motion on screen (a browser's
    // prefers-reduced-motion); may change while the game runs.
    bool reducedMotion = false;
};

// The drawing surface in pixels, and the strips along its edges that a notch, rounded corners or
// a home indicator keep from taps and text (the safe area is what is left).
struct Screen {
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
        bool operator==(const Insets&) const = default;
    };
    int width = 1080, height = 1920;
    Insets safe{};
    // Pixels at the foot of the safe area that an ad banner takes while one is shown there; the
    // engine asks its ad client at the start of every frame.
    float bannerHeight = 0;
    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
    Rect safeArea() const;
    bool operator==(const Screen&) const = default;
};

class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- Frame loop ----
    void frame(float dt);
    float deltaTime() const { return dt_; }
    // Game time: the sum of frame times, in seconds. A double, so that differences of it stay
    // exact to well under a frame however long the app has been running.
    double time() const { return time_; }
    // Starts the clock at `seconds` instead of 0, before the first frame: the game as it runs on
    // a device that has been up that long.
    void startClockAt(double seconds) { time_ = seconds; }
    int frameCount() const { return frameCount_; }
    // Randomises the order of the frame steps of behaviours (0: the order of attachment).
    void setUpdateShuffleSeed(uint64_t seed) { shuffleSeed_ = seed; }
    // Stops the game's time (see above) until it is set back, or the scene is switched.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // ---- Objects ----
    // A new empty object at the scene root.
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // An object tree outside the scene, for building templates.
    std::shared_ptr<GameObject> createDetached(const std::string& name);
    // Clones a template (with its children and components) into the scene root at a world
    // position and rotation. nullptr for a template path that names nothing.
    GameObject* instantiate(const std::string& templatePath, Vec3 pos, Quat rot);
    GameObject* instantiate(const GameObject& original, Vec3 pos, Quat rot);
    // Marks an object (and its descendants) for destruction at the end of this frame, or after
    // `delay` seconds of game time.
    void destroy(GameObject* obj, float delay = 0.0f);
    // Removes an object and its descendants at once.
    void destroyImmediate(GameObject* obj);
    void dontDestroyOnLoad(GameObject* obj);
    // Finds a scene object: a plain name matches any object (roots first, then depth by depth),
    // a slash path starts at a root ("MenuPanel/Canvas/TextTime"). Objects marked for
    // destruction are not found; inactive ones are.
    GameObject* find(std::string_view pathOrName) const;
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    template <class T>
    T* findBehaviour() const {
        for (auto& e : behaviours_)
            if (auto* t = dynamic_cast<T*>(e.behaviour); t && !e.dead) return t;
        return nullptr;
    }
    // Every scene object in tree order (depth first, roots in order). `fn` may add children to
    // the object it is given; they are visited too.
    template <class Fn>
    void forEachObject(Fn&& fn) const {
        for (size_t i = 0; i < roots_.size(); ++i)
            walk(*roots_[i], fn);
    }
    // Whether `a` comes before `b` in tree order.
    bool treeOrderBefore(const GameObject& a, const GameObject& b) const;
    // Changes whenever an object of the scene is added, removed, marked for destruction, moved to
    // another parent, switched on or off, or gains a component: what was found by walking the
    // tree stays true while it stays the same.
    uint64_t treeVersion() const { return treeVersion_; }
    // Calls fn(object) for every scene object whose drawing may have changed since the last call
    // (it or an ancestor moved, or one of its components said changed()), in tree order, and
    // forgets them: a renderer that keeps what it built learns here what to build again.
    template <class Fn>
    void takeDrawChanges(Fn&& fn) {
        if (!drawChangesPending_) return;
        drawChangesPending_ = false;
        for (size_t i = 0; i < roots_.size(); ++i)
            takeDrawChanges(*roots_[i], fn);
    }

    // ---- Messages ----
    // Delivers a named message at once to every behaviour of `obj` that handles it; returns
    // whether one did. No object or no handler is not an error.
    bool sendMessage(GameObject* obj, std::string_view name, const MsgArg& arg = {});
    bool sendMessage(std::string_view objectName, std::string_view name, const MsgArg& arg = {});

    // ---- Scenes ----
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Switches at the end of this frame: every object not kept across scenes is destroyed and the
    // new scene is built. An unknown name is logged and ignored.
    void loadScene(const std::string& name);
    // Builds a scene now (start-up, tests).
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // False from the moment a scene is built until a frame has run its first-frame steps: its
    // objects still stand as the builder left them (panels that their behaviours hide on the first
    // frame are still shown, say), so a program draws nothing of such a frame.
    bool sceneStarted() const { return sceneStarted_; }

    // ---- Quitting ----
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs every behaviour's quit step once (the app is ending).
    void runQuitSteps();

    // ---- Camera and picking ----
    // The active camera with the lowest depth (the first created among equals).
    Camera* mainCamera() const;
    Ray screenPointToRay(const Camera& cam, Vec2 screenPos) const;
    // Screen position of a world point (pixels, top-left origin); z is the depth along the view.
    Vec3 worldToScreenPoint(const Camera& cam, Vec3 world) const;
    Mat4 viewProjection(const Camera& cam) const;
    // Nearest box collider of an active scene object hit within maxDistance.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;

    // ---- State of the program on top ----
    // One object of the program's own type per engine: made on first use, destroyed with the
    // engine after every scene object, so a fresh engine starts from fresh state. Asking for a
    // second type is a programming error.
    template <class T>
    T& appState() {
        if (!appState_) {
            appState_ = std::make_shared<T>();
            appStateType_ = &typeid(T);
        } else if (*appStateType_ != typeid(T)) {
            throw std::logic_error("Engine::appState: the engine holds a state of another type");
        }
        return *static_cast<T*>(appState_.get());
    }

    // ---- Services ----
    UiControls& ui() { return ui_; }
    const UiControls& ui() const { return ui_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    SystemInfo& system() { return system_; }
    Log& log() { return log_; }
    void log(const std::string& line) { log_.write(line); }
    Resources& resources() { return resources_; }
    const Resources& resources() const { return resources_; }
    Executor& executor() { return executor_; }
    PrefsStore& prefs() { return *prefs_; }
    void setPrefs(std::unique_ptr<PrefsStore> p) { prefs_ = std::move(p); }
    AudioDevice& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioDevice> a) { audio_ = std::move(a); }
    AdClient& ads() { return *ads_; }
    void setAds(std::unique_ptr<AdClient> a) { ads_ = std::move(a); }
    Device& device() { return *device_; }
    void setDevice(std::unique_ptr<Device> d) { device_ = std::move(d); }

  private:
    friend class GameObject;
    friend class UiControls;
    template <class Fn>
    static void walk(GameObject& o, Fn& fn) {
        fn(o);
        for (size_t i = 0; i < o.children_.size(); ++i)
            walk(*o.children_[i], fn);
    }
    template <class Fn>
    static void takeDrawChanges(GameObject& o, Fn& fn) {
        if (!o.changedBelow_) return;
        o.changedBelow_ = false;
        if (o.drawChanged_) {
            o.drawChanged_ = false;
            fn(o);
        }
        for (size_t i = 0; i < o.children_.size(); ++i)
            takeDrawChanges(*o.children_[i], fn);
    }
    // The lists of objects whose components the engine visits, one bit each in
    // GameObject::tracked_.
    enum Tracked : unsigned {
        kCamera = 1,
        kParticles = 2,
        kCollider = 4,
        kButton = 8,
        kFocusGroup = 16
    };
    struct BehaviourEntry {
        Behaviour* behaviour;
        GameObject* object;
        bool started = false;
        bool dead = false;
    };
    bool runnable(const BehaviourEntry& e) const;
    void treeChanged() { ++treeVersion_; }
    void registerObject(const std::shared_ptr<GameObject>& obj);
    void onComponentAttached(GameObject& obj, Component& c);
    // Remembers objects whose components the engine visits every frame or on every tap
    // (cameras, particles, colliders, buttons), so that neither walks the whole tree for them.
    void track(GameObject& obj, Component& c);
    void untrack(GameObject& obj);
    void awakeTree(GameObject& obj);
    std::shared_ptr<GameObject> cloneTree(const GameObject& src, GameObject* parent);
    void markTree(GameObject* obj);
    void deleteTree(GameObject* obj);
    void endOfFrame();
    void runGuiPasses();
    void switchScene(const std::string& name);

    std::map<const GameObject*, std::shared_ptr<GameObject>> objects_;
    std::vector<std::shared_ptr<GameObject>>
        detached_;  // template trees, kept for the engine's life
    std::vector<GameObject*> roots_;
    std::vector<BehaviourEntry> behaviours_;
    std::vector<GameObject*> cameras_;      // objects with a Camera, in order of creation
    std::vector<GameObject*> particles_;    // objects with a ParticleEffect
    std::vector<GameObject*> colliders_;    // objects with a BoxCollider
    std::vector<GameObject*> buttons_;      // objects with a UiButton
    std::vector<GameObject*> focusGroups_;  // objects with a UiFocusGroup
    std::vector<size_t> updateOrder_;       // kept between frames: a steady frame allocates nothing
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> delayedDestroy_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    bool sceneStarted_ = true;
    uint64_t treeVersion_ = 1;
    uint64_t activityVersion_ = 1;  // changes with an active flag or a parent
    uint64_t objectSerials_ = 0;
    bool drawChangesPending_ = false;
    bool quitRequested_ = false;
    bool quitStepsRun_ = false;
    bool paused_ = false;
    float dt_ = 0;
    double time_ = 0;
    int frameCount_ = 0;
    uint64_t shuffleSeed_ = 0;
    Random shuffleRandom_;
    Input input_;
    UiControls ui_{*this};
    Random random_;
    Screen screen_;
    SystemInfo system_;
    Log log_;
    Resources resources_;
    Executor executor_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<AdClient> ads_;
    std::unique_ptr<Device> device_;
    std::shared_ptr<void> appState_;
    const std::type_info* appStateType_ = nullptr;
};

}  // namespace eng
