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
    // Each object asks its parent once per change of any active flag or parent, so a whole
    // frame of questions costs a walk of the tree at most after such a change, and a look at one
    // number otherwise.
    const uint64_t now = engine_->activityVersion_;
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
    ++engine_->activityVersion_;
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
    if (!inverseKnown_) {
        const Mat4& w = localToWorld();
        inverseWorld_ = w.inverse();
        inverseKnown_ = true;
        const auto& m = w.m;
        const float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                          m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                          m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
        flat_ = std::fabs(det) < 1e-20f;
    }
    return inverseWorld_;
}

void GameObject::moved() {
    localBackKnown_ = false;
    worldMoved();
}

void GameObject::worldMoved() {
    // What was made from the old place (the matrix, its inverse, the picking transform) is made
    // again when next asked for. The matrix and the picking transform are only ever made after
    // the parent's, the inverse after the matrix: below an object with neither made, nothing
    // was.
    if (!worldKnown_ && !pickBackKnown_) return;
    // The renderer draws with the matrix and makes it for every object it draws: the move
    // reaches it wherever the matrix was made, and only there. Picking tells it nothing.
    if (worldKnown_) noteDrawChange();
    worldKnown_ = inverseKnown_ = pickBackKnown_ = false;
    for (GameObject* c : children_)
        c->worldMoved();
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

const GameObject::Back& GameObject::pickBack() const {
    if (pickBackKnown_) return pickBack_;
    pickBackKnown_ = true;
    Back& b = pickBack_;
    if (worldKnown_) {
        // A still object: taken from its inverse, which is made once and kept.
        const auto& m = worldToLocal().m;
        b.rows = {Vec3{m[0][0], m[1][0], m[2][0]}, Vec3{m[0][1], m[1][1], m[2][1]},
                  Vec3{m[0][2], m[1][2], m[2][2]}};
        b.offset = {m[3][0], m[3][1], m[3][2]};
        b.flat = flat_;
        return b;
    }
    // A moving object (its matrix was not made since it, or an ancestor, moved): its local
    // transform undone after its parent's, which takes no matrix product of four by four and no
    // inverse. The local part is kept until that transform changes.
    if (!localBackKnown_) {
        const Vec3 s = localScale_;
        const Quat& q = localRot_;
        localBackKnown_ = true;
        localFlat_ = s.x == 0 || s.y == 0 || s.z == 0;
        if (!localFlat_) {
            // The rotation's columns, which are the rows of its inverse, scaled back.
            const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
            const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
            const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
            localBack_[0] = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} / s.x;
            localBack_[1] = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} / s.y;
            localBack_[2] = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} / s.z;
        }
    }
    static const Back kWorld{{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}, {}, false};
    const Back& up = parent_ ? parent_->pickBack() : kWorld;
    b.flat = localFlat_ || up.flat;
    if (b.flat) return b;
    const auto& l = localBack_;
    const Vec3 c0{up.rows[0].x, up.rows[1].x, up.rows[2].x};  // the parent's columns
    const Vec3 c1{up.rows[0].y, up.rows[1].y, up.rows[2].y};
    const Vec3 c2{up.rows[0].z, up.rows[1].z, up.rows[2].z};
    const Vec3 shift = up.offset - localPos_;
    for (int i = 0; i < 3; ++i) {
        b.rows[i] = {Dot(l[i], c0), Dot(l[i], c1), Dot(l[i], c2)};
        (&b.offset.x)[i] = Dot(l[i], shift);
    }
    return b;
}

bool GameObject::intoLocal(Vec3& p, Vec3& d) const {
    const Back& b = pickBack();
    if (b.flat) return false;
    p = Vec3{Dot(b.rows[0], p), Dot(b.rows[1], p), Dot(b.rows[2], p)} + b.offset;
    d = {Dot(b.rows[0], d), Dot(b.rows[1], d), Dot(b.rows[2], d)};
    return true;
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
    ++engine_->activityVersion_;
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
