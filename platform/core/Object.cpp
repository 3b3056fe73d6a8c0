#include <algorithm>

#include "platform/Engine.h"

namespace eng {

ObjRef::ObjRef(GameObject* obj) {
    if (obj) ptr_ = obj->weak_from_this();
}

GameObject* ObjRef::get() const {
    if (ptr_.expired()) return nullptr;
    GameObject* g = ptr_.lock().get();  // the engine keeps the owning reference
    return (g && !g->markedForDestroy()) ? g : nullptr;
}

GameObject::GameObject(Engine& engine, std::string name, bool inScene)
    : engine_(&engine),
      name_(std::move(name)),
      inScene_(inScene),
      serial_(++engine.objectSerials_) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // Each object asks its parent once per tree version, so a whole frame of questions costs a
    // walk of the tree at most after a change, and a look at one number otherwise.
    const uint64_t now = engine_->treeVersion_;
    if (activeKnownAt_ != now) {
        activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
        activeKnownAt_ = now;
    }
    return activeInHierarchy_;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    engine_->treeChanged();
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part && !c->destroyMarked_) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

const Mat4& GameObject::localToWorld() const {
    if (!worldKnown_) {
        Mat4 local = Mat4::TRS(localPos_, localRot_, localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldKnown_ = true;
        ++worldVersion_;
    }
    return world_;
}

const Mat4& GameObject::worldToLocal() const {
    if (!inverseKnown_ || !worldKnown_) {
        inverseWorld_ = localToWorld().inverse();
        inverseKnown_ = true;
    }
    return inverseWorld_;
}

void GameObject::moved() {
    // A known matrix implies known matrices above it, so an object already unknown has nothing
    // known below it either. A drawn object's matrix is always known (the renderer asked for
    // it), so whatever a move changes on screen is noted here.
    if (!worldKnown_ && !inverseKnown_) return;
    worldKnown_ = inverseKnown_ = false;
    noteDrawChange();
    for (GameObject* c : children_)
        c->moved();
}

void GameObject::noteDrawChange() {
    if (drawChanged_) return;
    drawChanged_ = true;
    for (GameObject* o = this; o && !o->changedBelow_; o = o->parent_)
        o->changedBelow_ = true;
    engine_->drawChangesPending_ = true;
}

void Component::changed() {
    if (owner_) owner_->noteDrawChange();
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->localToWorld().transformPoint(localPos_) : localPos_;
}

void GameObject::setPosition(Vec3 world) {
    localPos_ = parent_ ? parent_->worldToLocal().transformPoint(world) : world;
    moved();
}

Quat GameObject::rotation() const {
    return parent_ ? (parent_->rotation() * localRot_).normalized() : localRot_;
}

void GameObject::setRotation(Quat world) {
    localRot_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
    moved();
}

Vec3 GameObject::lossyScale() const {
    return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void GameObject::rotateSelf(Vec3 e) {
    localRot_ = (localRot_ * Quat::Euler(e)).normalized();
    moved();
}

void GameObject::rotateSelfAxis(Vec3 axis, float degrees) {
    localRot_ = (localRot_ * Quat::AxisAngle(axis, degrees)).normalized();
    moved();
}

void GameObject::translateSelf(Vec3 d) {
    setPosition(position() + rotation().rotate(d));
}

void GameObject::detachFromParent() {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    if (parent_ || inScene_) list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
    moved();
    engine_->treeChanged();
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else if (inScene_)
        engine_->roots_.push_back(this);
    moved();
    engine_->treeChanged();
    // Changes not taken yet are found by the way down from the new parent.
    if (changedBelow_)
        for (GameObject* o = parent_; o && !o->changedBelow_; o = o->parent_)
            o->changedBelow_ = true;
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        moved();
    }
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (inScene_) engine_->onComponentAttached(*this, ref);
}

}  // namespace eng
