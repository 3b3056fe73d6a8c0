// Scene objects, components and behaviours.
//
// The engine owns every object. Behaviours and tools hold either a plain `GameObject*`, valid until
// the end of the frame in which the object is destroyed, or an `ObjRef`, a weak handle that reads
// as empty once the object is gone (or has been marked for destruction).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/Math.h"

namespace eng {

class Engine;
class GameObject;

// Weak handle to a scene object.
class ObjRef {
  public:
    ObjRef() = default;
    ObjRef(GameObject* obj);  // NOLINT: implicit, so a pointer can be stored directly
    ObjRef(std::nullptr_t) {}

    // The object, or nullptr when it has been destroyed or marked for destruction.
    GameObject* get() const;
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjRef& o) const { return get() == o.get(); }
    void reset() { ptr_.reset(); }

  private:
    std::weak_ptr<GameObject> ptr_;
};

// The one argument of a named message or a button's bound operation.
using MsgArg = std::variant<std::monostate, int, float, bool, Vec3, std::string, ObjRef>;

class Component {
  public:
    virtual ~Component() = default;
    GameObject& gameObject() const { return *owner_; }
    // A copy of this component for a cloned object; the engine sets its owner.
    virtual std::unique_ptr<Component> clone() const = 0;
    // Tells the renderer that a field it draws with changed (a picture, colour, size, text, the
    // points of a line...), so that it makes this drawable's quads again; it looks at nothing
    // it was not told of. Moving, switching on or off and reparenting need no call.
    void changed();

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
};

// Components that are plain data cloned by copy derive from DataComponent<T>.
template <class Derived>
class DataComponent : public Component {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A behaviour: the engine calls its steps. Awake runs at once when the behaviour is attached to an
// object in the scene (or when its object is cloned into the scene), Start before its first
// Update, Update every frame, OnGUI twice per frame, OnApplicationQuit when the app quits.
class Behaviour : public Component {
  public:
    bool enabled = true;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    virtual void OnApplicationQuit() {}
    // Named message; returns true when this behaviour handles `name`.
    virtual bool OnMessage(std::string_view name, const MsgArg& arg) {
        (void)name;
        (void)arg;
        return false;
    }

    Engine& engine() const;
};

// Base of every game behaviour: `class MakeCube : public Script<MakeCube>`.
template <class Derived>
class Script : public Behaviour {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(Engine& engine, std::string name, bool inScene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Direct child by name, or a slash path of names below this object ("Canvas/FinalText").
    GameObject* find(std::string_view path) const;
    // Attach under `parent` (nullptr: the scene root). keepWorld keeps the world position,
    // rotation and scale; otherwise the local values stay and the world ones change.
    void setParent(GameObject* parent, bool keepWorld = true);

    // Active flag of this object, and whether it and all its ancestors are active. The second is
    // kept until an active flag or a parent changes, so asking it every frame walks nothing.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Local transform, relative to the parent.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) {
        localPos_ = p;
        moved();
    }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q) {
        localRot_ = q.normalized();
        moved();
    }
    Vec3 localEulerAngles() const { return localRot_.euler(); }
    void setLocalEulerAngles(Vec3 e) {
        localRot_ = Quat::Euler(e);
        moved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        moved();
    }

    // World transform.
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    // World Euler angles, each in [0, 360).
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;
    // Both are kept until this object or an ancestor moves, so a still scene costs no matrix
    // products however often it is asked.
    const Mat4& localToWorld() const;
    const Mat4& worldToLocal() const;
    // Counts the times localToWorld() was made again: a renderer that kept what it built from the
    // matrix knows from it whether the object moved since.
    uint32_t worldVersion() const { return worldVersion_; }
    // Told apart from every other object this engine made, even one at the same address later.
    uint64_t serial() const { return serial_; }

    // Rotates about the object's own axes (composes in local space).
    void rotateSelf(Vec3 eulerDegrees);
    void rotateSelfAxis(Vec3 axis, float degrees);
    // Moves along the object's own axes (world rotation, no scale).
    void translateSelf(Vec3 delta);

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // The exact type is matched first (a comparison of type identities); a base class such as
    // Behaviour falls back to a cast.
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            Component& component = *c;
            if (typeid(component) == typeid(T)) return static_cast<T*>(&component);
        }
        if constexpr (!std::is_final_v<T>)
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First component of type T on this object or any descendant (depth first).
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // State kept by the engine.
    bool inScene() const { return inScene_; }
    bool markedForDestroy() const { return destroyMarked_; }
    bool keepAcrossScenes() const { return keep_; }

  private:
    friend class Component;
    friend class Engine;
    friend class ObjRef;
    void attach(std::unique_ptr<Component> c);
    // What this object draws may have changed: the renderer hears of it (Engine::takeDrawChanges).
    void noteDrawChange();
    // Carries a point and a direction of the world into this object's space; false when a scale
    // of zero flattens the object (or an ancestor), so that nothing in it can be hit.
    bool intoLocal(Vec3& point, Vec3& direction) const;
    // From the world into this object's space, for picking: local = rows * world + offset. Kept
    // until the object or an ancestor moves.
    struct Back {
        std::array<Vec3, 3> rows;
        Vec3 offset;
        bool flat;  // a scale of zero: no way back
    };
    const Back& pickBack() const;
    void detachFromParent();
    // The local transform or the parent changed: this object's matrices and those of everything
    // below it are made again when next asked for.
    void moved();
    void worldMoved();  // an ancestor moved

    Engine* engine_;
    // Asked by every step of every frame (and the renderer's look at what changed): kept side
    // by side, so that a frame reads one piece of memory an object for them.
    bool active_ = true;
    bool destroyMarked_ = false;
    mutable bool activeInHierarchy_ = true;
    mutable bool worldKnown_ = false, inverseKnown_ = false;
    bool drawChanged_ = false;   // a change the renderer has not taken yet
    bool changedBelow_ = false;  // this object or one below it has one
    mutable uint32_t worldVersion_ = 0;
    mutable uint64_t activeKnownAt_ = 0;  // when activeInHierarchy_ was found (activity version)
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    bool inScene_;
    bool keep_ = false;
    double destroyAt_ = -1;  // game time of a delayed destroy, -1 for none
    unsigned tracked_ = 0;   // which of the engine's lists hold this object (Engine::Tracked)
    uint64_t serial_;
    mutable Mat4 world_, inverseWorld_;
    mutable bool flat_ = false;                // the world matrix has no inverse (a scale of zero)
    mutable std::array<Vec3, 3> localBack_{};  // the local rotation and scale undone, by rows
    mutable bool localBackKnown_ = false, localFlat_ = false;
    mutable Back pickBack_{};
    mutable bool pickBackKnown_ = false;
};

// Where a Behaviour's engine comes from.
inline Engine& Behaviour::engine() const {
    return gameObject().engine();
}

}  // namespace eng
