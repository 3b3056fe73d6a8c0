/*
 * Owns the scene's objects and drives them frame by frame. objects_ holds the owning pointers,
 * while roots_, behaviours_ and the lists filled by track() hold raw ones, so deleteTree() must
 * take an object out of them before releasing it. destroy() and loadScene() only note what is
 * wanted, and endOfFrame() carries it out once the behaviours have run. Attaching a component
 * wakes a behaviour at once, frame() starts it when it can first run, and updates follow from
 * there. Pausing leaves out the start and update steps.
 */
#include "platform/Engine.h"

#include "platform/core/MemoryPrefs.h"
#include "platform/core/NullAdClient.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace eng {

namespace {
// The default sound device: a program that sets none plays nothing.
class SilentAudio : public AudioDevice {
  public:
    void playOneShot(const AudioClip&, float) override {}
};
}  // namespace

Engine::Engine()
    : prefs_(std::make_unique<MemoryPrefs>()),
      audio_(std::make_unique<SilentAudio>()),
      ads_(std::make_unique<NullAdClient>()),
      device_(std::make_unique<Device>()) {}

Engine::~Engine() {
    // Objects first (their components may refer to resources), then templates.
    behaviours_.clear();
    // The lists of raw pointers are emptied before objects_, which owns what they point to.
    roots_.clear();
    objects_.clear();
    resources_.clear();
    detached_.clear();
    appState_.reset();
}

// ---------------------------------------------------------------- objects

void Engine::registerObject(const std::shared_ptr<GameObject>& obj) {
    objects_[obj.get()] = obj;
}

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    bool inScene = !parent || parent->inScene();
    auto obj = std::make_shared<GameObject>(*this, name, inScene);
    GameObject* raw = obj.get();
    if (inScene) {
        registerObject(obj);
        // A new scene object joins the roots first, even when it has a parent; setParent() below
        // then places it.
        roots_.push_back(raw);
        treeChanged();
    } else {
        detached_.push_back(obj);
    }
    if (parent) raw->setParent(parent, false);
    return raw;
}

// The object gets no entry in objects_ or roots_, so find() does not reach it and destroy()
// ignores it.
std::shared_ptr<GameObject> Engine::createDetached(const std::string& name) {
    auto obj = std::make_shared<GameObject>(*this, name, false);
    detached_.push_back(obj);
    return obj;
}

// Lists an object under the component types that the engine looks up often, so that mainCamera(),
// raycast() and endOfFrame() need not walk the tree. The bit in tracked_ keeps an object with two
// colliders from being listed twice. The type must match exactly: a class derived from Camera is
// not listed.
void Engine::track(GameObject& obj, Component& c) {
    auto add = [&](std::vector<GameObject*>& list, Tracked bit) {
        if (obj.tracked_ & bit) return;
        obj.tracked_ |= bit;
        list.push_back(&obj);
    };
    const std::type_info& type = typeid(c);
    if (type == typeid(Camera)) add(cameras_, kCamera);
    if (type == typeid(ParticleEffect)) add(particles_, kParticles);
    if (type == typeid(BoxCollider)) add(colliders_, kCollider);
    if (type == typeid(UiButton)) add(buttons_, kButton);
    if (type == typeid(UiFocusGroup)) add(focusGroups_, kFocusGroup);
}

void Engine::untrack(GameObject& obj) {
    if (obj.tracked_ & kCamera) std::erase(cameras_, &obj);
    if (obj.tracked_ & kParticles) std::erase(particles_, &obj);
    if (obj.tracked_ & kCollider) std::erase(colliders_, &obj);
    if (obj.tracked_ & kButton) std::erase(buttons_, &obj);
    if (obj.tracked_ & kFocusGroup) std::erase(focusGroups_, &obj);
    obj.tracked_ = 0;
}

void Engine::onComponentAttached(GameObject& obj, Component& c) {
    treeChanged();
    track(obj, c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        // Entered in the list before Awake(), so behaviours that Awake() attaches come after this
        // one in the attachment order.
        behaviours_.push_back({b, &obj});
        b->Awake();
    }
}

// Copies a tree into the scene, whether or not the source is in it, without waking anything.
// instantiate() calls awakeTree() afterwards, so the first Awake() already finds the whole tree
// and its final position. Marks for destruction and for surviving a scene switch are not copied.
std::shared_ptr<GameObject> Engine::cloneTree(const GameObject& src, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(*this, src.name_, true);
    registerObject(obj);
    treeChanged();
    obj->localPos_ = src.localPos_;
    obj->localRot_ = src.localRot_;
    obj->localScale_ = src.localScale_;
    obj->active_ = src.active_;
    obj->parent_ = parent;
    if (parent)
        parent->children_.push_back(obj.get());
    else
        roots_.push_back(obj.get());
    for (auto& c : src.components_) {
        auto copy = c->clone();
        copy->owner_ = obj.get();
        // Components are put in place directly here, not through onComponentAttached(), so they
        // have to be tracked by hand.
        track(*obj, *copy);
        obj->components_.push_back(std::move(copy));
    }
    for (auto* ch : src.children_)
        cloneTree(*ch, obj.get());
    return obj;
}

// Wakes an object's own behaviours before those of its children, inactive objects included.
void Engine::awakeTree(GameObject& obj) {
    for (auto& c : obj.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            behaviours_.push_back({b, &obj});
            b->Awake();
        }
    // Awake may add children; index so that the loop stays valid.
    for (size_t i = 0; i < obj.children_.size(); ++i)
        awakeTree(*obj.children_[i]);
}

GameObject* Engine::instantiate(const std::string& templatePath, Vec3 pos, Quat rot) {
    GameObject* t = resources_.templateObject(templatePath);
    return t ? instantiate(*t, pos, rot) : nullptr;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 pos, Quat rot) {
    auto obj = cloneTree(original, nullptr);
    obj->localPos_ = pos;
    obj->localRot_ = rot.normalized();
    // The position and rotation were written straight to the fields, so the object is told of the
    // change by hand.
    obj->moved();
    awakeTree(*obj);
    return obj.get();
}

// Puts each object of the tree in pendingDestroy_ once. The walk goes on below an object already
// marked, so a child added since the first marking is caught too.
void Engine::markTree(GameObject* obj) {
    if (!obj->destroyMarked_) {
        obj->destroyMarked_ = true;
        pendingDestroy_.push_back(obj);
        treeChanged();
    }
    for (auto* c : obj->children_)
        markTree(c);
}

// Without a delay the tree is only marked: it stops running and being found at once, but stays in
// memory until endOfFrame(). Null, detached and already marked objects are ignored.
void Engine::destroy(GameObject* obj, float delay) {
    if (!obj || !obj->inScene_ || obj->destroyMarked_) return;
    if (delay > 0) {
        double due = time_ + delay;
        // The earliest request wins: at time 10, a delay of 3 sets 13, a later call with 1 brings
        // it to 11, and one with 5 changes nothing. A paused game does not advance this clock.
        if (obj->destroyAt_ < 0 || due < obj->destroyAt_) obj->destroyAt_ = due;
        if (std::find(delayedDestroy_.begin(), delayedDestroy_.end(), obj) == delayedDestroy_.end())
            delayedDestroy_.push_back(obj);
        return;
    }
    markTree(obj);
}

void Engine::deleteTree(GameObject* obj) {
    // Children first, from the last, so every list stays valid.
    while (!obj->children_.empty())
        deleteTree(obj->children_.back());
    // Entries are marked dead, not erased, because frame() may be stepping through behaviours_ by
    // index when this runs. endOfFrame() removes them.
    for (auto& e : behaviours_)
        if (e.object == obj) e.dead = true;
    // Must come before the object is released, or the lists for cameras, colliders and the rest
    // would keep a dangling pointer.
    untrack(*obj);
    obj->detachFromParent();
    treeChanged();
    obj->destroyMarked_ = true;
    delayedDestroy_.erase(std::remove(delayedDestroy_.begin(), delayedDestroy_.end(), obj),
                          delayedDestroy_.end());
    objects_.erase(obj);  // releases the object; weak handles now read as empty
}

void Engine::destroyImmediate(GameObject* obj) {
    if (!obj || !obj->inScene_ || objects_.count(obj) == 0) return;
    // Takes the object and its descendants out of the waiting list while their parent links can
    // still be followed; after deleteTree() those pointers would dangle.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [&](GameObject* p) {
                                             for (GameObject* q = p; q; q = q->parent_)
                                                 if (q == obj) return true;
                                             return false;
                                         }),
                          pendingDestroy_.end());
    deleteTree(obj);
}

void Engine::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the root, since switchScene() looks at keep_ on roots alone. The whole tree
    // around the object is therefore kept.
    while (obj->parent_)
        obj = obj->parent_;
    obj->keep_ = true;
}

// A path such as "Canvas/Panel/Title" needs a root named "Canvas", which then looks for
// "Panel/Title" below itself; if that fails, the next root of the same name is tried. A plain name
// may match at any depth, the shallowest match winning.
GameObject* Engine::find(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view root = path.substr(0, slash);
        for (auto* r : roots_)
            if (r->name_ == root && !r->destroyMarked_)
                if (auto* f = r->find(path.substr(slash + 1))) return f;
        return nullptr;
    }
    // Breadth first: roots, then their children, and so on.
    std::vector<GameObject*> level(roots_.begin(), roots_.end());
    while (!level.empty()) {
        std::vector<GameObject*> next;
        for (auto* o : level) {
            // Skipping a marked object also leaves out its children, as they are not added to the
            // next level.
            if (o->destroyMarked_) continue;
            if (o->name_ == path) return o;
            next.insert(next.end(), o->children_.begin(), o->children_.end());
        }
        level.swap(next);
    }
    return nullptr;
}

bool Engine::treeOrderBefore(const GameObject& a, const GameObject& b) const {
    // Lift both to the same depth, then to the children of their nearest common ancestor (or
    // to the roots): the order of those two siblings decides. An ancestor comes first.
    auto depth = [](const GameObject* o) {
        int d = 0;
        for (; o->parent_; o = o->parent_)
            ++d;
        return d;
    };
    const GameObject *pa = &a, *pb = &b;
    int da = depth(pa), db = depth(pb);
    if (pa == pb) return false;
    while (da > db)
        pa = pa->parent_, --da;
    while (db > da)
        pb = pb->parent_, --db;
    // With a two levels below b, a is lifted twice; if it lands on b, then b is the ancestor and
    // the answer is false.
    if (pa == pb) return pa == &a;  // one is the other's ancestor: a when it is the one
    while (pa->parent_ != pb->parent_)
        pa = pa->parent_, pb = pb->parent_;
    const auto& siblings = pa->parent_ ? pa->parent_->children_ : roots_;
    for (const GameObject* s : siblings) {
        if (s == pa) return true;
        if (s == pb) return false;
    }
    return false;
}

// ---------------------------------------------------------------- messages

bool Engine::sendMessage(GameObject* obj, std::string_view name, const MsgArg& arg) {
    if (!obj || obj->destroyMarked_) return false;
    bool handled = false;
    // Index loop: a handler may attach components to the same object.
    for (size_t i = 0; i < obj->components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(obj->components_[i].get()))
            handled = b->OnMessage(name, arg) || handled;
    return handled;
}

bool Engine::sendMessage(std::string_view objectName, std::string_view name, const MsgArg& arg) {
    return sendMessage(find(objectName), name, arg);
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

// The switch waits for endOfFrame(), so the running scene finishes its frame. Of several calls in
// one frame the last valid one counts, and an unknown name leaves an earlier request standing.
void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log("Scene not found: " + name);
        return;
    }
    pendingScene_ = name;
}

void Engine::switchScene(const std::string& name) {
    // The roots to go are collected first, because deleteTree() changes roots_ while it works.
    std::vector<GameObject*> doomed;
    for (auto* r : roots_)
        if (!r->keep_) doomed.push_back(r);
    for (auto* r : doomed)
        deleteTree(r);
    // Some of these pointers may already be released, so they are only compared as keys of
    // objects_ and never followed.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [&](GameObject* p) { return objects_.count(p) == 0; }),
                          pendingDestroy_.end());
    sceneName_ = name;
    sceneStarted_ = false;
    paused_ = false;  // a pause belongs to the scene that asked for it
    // The builder runs last, on a tree that holds just the kept roots and with the new scene's
    // name already set. The name must be registered, which both callers of the load functions have
    // had checked.
    scenes_[name](*this);
}

// The new scene is built when this returns, unlike with loadScene(). The old behaviours stay in
// the list as dead entries until the next endOfFrame().
void Engine::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        log("Scene not found: " + name);
        return;
    }
    switchScene(name);
}

// Runs at most once however often it is called, and reaches disabled behaviours and inactive
// objects as well.
void Engine::runQuitSteps() {
    if (quitStepsRun_) return;
    quitStepsRun_ = true;
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (!behaviours_[i].dead) behaviours_[i].behaviour->OnApplicationQuit();
}

// ---------------------------------------------------------------- frame

bool Engine::runnable(const BehaviourEntry& e) const {
    // The dead flag has to be tested first: the behaviour and object pointers of a dead entry
    // refer to released memory.
    return !e.dead && e.behaviour->enabled && !e.object->destroyMarked_ &&
           e.object->activeInHierarchy();
}

void Engine::frame(float dt) {
    // A paused game's time stands still; the input and the UI still see the frame's own.
    dt_ = paused_ ? 0.0f : dt;
    time_ += dt_;
    ++frameCount_;

    // 1. Input, queued work, the ad client, the preferences store.
    input_.beginFrame(dt);
    executor_.runPending();
    ads_->tick(dt);
    prefs_->tick();
    // Read again each frame, after the client's tick, so that layouts made by ResolveUiRect()
    // follow a banner that comes or goes. A negative, infinite or NaN height counts as no banner.
    const float banner = ads_->bannerHeight(screen_);
    screen_.bannerHeight = std::isfinite(banner) && banner > 0 ? banner : 0;
    // Start and Update are left out while paused, but destruction and a requested scene switch
    // still go through endOfFrame().
    if (paused_) {
        ui_.step();
        runGuiPasses();
        endOfFrame();
        return;
    }

    // 2. First-frame steps. A Start may attach more behaviours; they start in the same pass.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        // A behaviour that is disabled or on an inactive object is passed over and tried again in
        // later frames, so its Start() comes in the first frame it can run.
        if (behaviours_[i].started || !runnable(behaviours_[i])) continue;
        behaviours_[i].started = true;
        behaviours_[i].behaviour->Start();
    }
    sceneStarted_ = true;

    // 3. Frame steps of the behaviours that have started, in attachment or shuffled order.
    size_t n = behaviours_.size();
    std::vector<size_t>& order = updateOrder_;
    order.resize(n);
    std::iota(order.begin(), order.end(), 0);
    // Seed 0 keeps the attachment order. Any other seed gives a Fisher-Yates shuffle that differs
    // between frames but repeats from run to run, as the generator is seeded on the first frame
    // only.
    if (shuffleSeed_ != 0) {
        if (frameCount_ == 1) shuffleRandom_.reseed(shuffleSeed_);
        for (size_t i = n; i > 1; --i)
            std::swap(order[i - 1], order[shuffleRandom_.range(0, static_cast<int>(i))]);
    }
    for (size_t i : order)
        if (behaviours_[i].started && runnable(behaviours_[i])) behaviours_[i].behaviour->Update();

    // 4. Buttons, then two GUI passes.
    ui_.step();
    runGuiPasses();

    endOfFrame();
}

void Engine::runGuiPasses() {
    for (int pass = 0; pass < 2; ++pass) {
        size_t m = behaviours_.size();
        for (size_t i = 0; i < m; ++i)
            if (behaviours_[i].started && runnable(behaviours_[i]))
                behaviours_[i].behaviour->OnGUI();
    }
}

// The order matters: delayed destructions that fall due are marked first, so they go in the same
// sweep as the rest, and the scene switch comes last, on a list free of dead entries.
void Engine::endOfFrame() {
    for (auto* o : particles_)
        if (auto* p = o->getComponent<ParticleEffect>()) {
            if (p->age < p->startLifetime) p->changed();  // a live burst moves on
            p->age += dt_;
        }
    std::vector<GameObject*> due;
    // The small margin absorbs rounding in the summed frame times: an object due at 13 goes when
    // the clock reads 12.9999995.
    for (auto* o : delayedDestroy_)
        if (o->destroyAt_ >= 0 && o->destroyAt_ <= time_ + 1e-6) due.push_back(o);
    for (auto* o : due) {
        // Resetting the time is what lets the erase below drop the entry from delayedDestroy_.
        o->destroyAt_ = -1;
        markTree(o);
    }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](GameObject* o) { return o->destroyAt_ < 0; }),
                          delayedDestroy_.end());
    // Delete marked trees from their topmost marked object down.
    std::vector<GameObject*> doomed;
    // Swapped out, so that objects marked while these are deleted gather in an empty list for the
    // next frame.
    doomed.swap(pendingDestroy_);
    for (auto* o : doomed) {
        // An earlier turn of this loop may have released the object along with its tree, so its
        // address is looked up before it is followed.
        if (objects_.count(o) == 0) continue;
        bool ancestorMarked = false;
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (p->destroyMarked_) ancestorMarked = true;
        // An object under a marked ancestor is left to that ancestor's turn, which deletes the
        // whole tree.
        if (!ancestorMarked) deleteTree(o);
    }
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](const BehaviourEntry& e) { return e.dead; }),
                      behaviours_.end());
    if (!pendingScene_.empty()) {
        std::string next;
        // Emptied before the switch, so that a loadScene() made by the scene's builder is kept for
        // the next frame.
        next.swap(pendingScene_);
        switchScene(next);
        behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                         [](const BehaviourEntry& e) { return e.dead; }),
                          behaviours_.end());
    }
}

// ---------------------------------------------------------------- camera and picking

Camera* Engine::mainCamera() const {
    Camera* best = nullptr;
    for (auto* o : cameras_) {
        if (o->destroyMarked_ || !o->activeInHierarchy()) continue;
        if (auto* c = o->getComponent<Camera>())
            if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

Mat4 Engine::viewProjection(const Camera& cam) const {
    const GameObject& o = cam.gameObject();
    return ViewProjectionLH(cam.fieldOfView, screen_.aspect(), cam.nearClip, cam.farClip,
                            o.position(), o.rotation());
}

Ray Engine::screenPointToRay(const Camera& cam, Vec2 p) const {
    const GameObject& o = cam.gameObject();
    Quat r = o.rotation();
    float t = ViewHalfHeight(cam.fieldOfView);
    // Maps pixels to -1 to 1 with y turned upwards: on a 1000 by 2000 screen the point (750, 500)
    // gives 0.5 and 0.5. The screen's width and height must not be zero.
    float nx = 2.0f * p.x / static_cast<float>(screen_.width) - 1.0f;
    float ny = 1.0f - 2.0f * p.y / static_cast<float>(screen_.height);
    // At distance 1 ahead of the camera the view reaches t up and t times the aspect sideways, so
    // the scaled point gives the direction before rotation.
    Vec3 dir = r.rotate({nx * t * screen_.aspect(), ny * t, 1.0f});
    return {o.position(), Normalize(dir)};
}

Vec3 Engine::worldToScreenPoint(const Camera& cam, Vec3 w) const {
    return ProjectToScreen(viewProjection(cam), static_cast<float>(screen_.width),
                           static_cast<float>(screen_.height), w);
}

std::optional<RaycastHit> Engine::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (GameObject* obj : colliders_) {
        GameObject& o = *obj;
        if (o.destroyMarked_ || !o.activeInHierarchy()) continue;
        auto* box = o.getComponent<BoxCollider>();
        if (!box) continue;
        // Slab test in the collider's local space. The ray keeps its parameter there (the
        // direction is not made unit again), so the parameter of the hit is its distance.
        Vec3 lo = ray.origin, ld = ray.direction;
        if (!o.intoLocal(lo, ld)) continue;
        Vec3 mn = box->center - box->size * 0.5f, mx = box->center + box->size * 0.5f;
        float t0 = -1e30f, t1 = 1e30f;
        const float o3[3] = {lo.x, lo.y, lo.z}, d3[3] = {ld.x, ld.y, ld.z};
        const float mn3[3] = {mn.x, mn.y, mn.z}, mx3[3] = {mx.x, mx.y, mx.z};
        bool miss = false;
        for (int a = 0; a < 3 && !miss; ++a) {
            // A ray parallel to this pair of faces never crosses them: it misses if it starts
            // outside them, and otherwise this axis sets no limit. This also avoids dividing by
            // nearly zero.
            if (std::fabs(d3[a]) < 1e-12f) {
                miss = o3[a] < mn3[a] || o3[a] > mx3[a];
                continue;
            }
            // For faces at 2 and 4 and a start at 0, direction 1 enters at 2 and leaves at 4.
            // Direction -1 gives -2 and -4, swapped to -4 and -2, which leaves t1 below 0: the box
            // lies behind.
            float ta = (mn3[a] - o3[a]) / d3[a], tb = (mx3[a] - o3[a]) / d3[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            miss = t0 > t1;
        }
        if (miss || t1 < 0) continue;
        // A ray that starts inside the box hits at distance 0, at its own origin.
        const float dist = t0 >= 0 ? t0 : 0;
        if (dist > maxDistance) continue;
        const Vec3 hitWorld = ray.origin + ray.direction * dist;
        // Of two hits at the same distance the first in tree order wins.
        if (!best || dist < best->distance ||
            (dist == best->distance && treeOrderBefore(o, *best->object)))
            best = RaycastHit{&o, dist, hitWorld};
    }
    return best;
}

}  // namespace eng
