#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletShape.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"

namespace tt {
namespace {

// One collider mirrored in the Bullet world.
struct Body {
    Handle<Collider> collider;               // the component; empty once it is destroyed
    uint32_t id = 0;                         // stable identity for pair keys, in order of joining
    btCollisionObject object;                // Bullet's copy of the collider
    std::unique_ptr<btCollisionShape> shape; // the Bullet shape `object` uses
    ColliderShape localShape;                // the collider's shape when last synced
    ColliderShape worldShape;                // the scaled shape `shape` was built for
    glm::vec3 center{0.0f};                  // the collider's centre when last synced
    glm::mat4 matrix{0.0f};                  // the object's world matrix when last synced
    bool trigger = false;                    // the collider's trigger flag when last synced
    bool inWorld = false;                    // added to the Bullet world
    bool awake = true;                       // moved this step: Bullet tests it against others
};

// One side of a touching pair, held by handles so a destroyed side is seen as gone.
struct Side {
    Handle<Collider> collider;  // the collider on this side
    Handle<GameObject> object;  // its object
    std::string tag;            // the object's tag when the pair began, for a side that is gone
};

// A pair of colliders that touch; the key orders pairs for merging step to step.
struct Touch {
    uint64_t key = 0;      // (smaller id << 32) | larger id
    Side a, b;             // a has the smaller id
    bool trigger = false;  // at least one side is a trigger: entries only, no contacts
};

uint64_t PairKey(uint32_t x, uint32_t y) {
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// An object whose ancestor is being destroyed goes with it at the end of the frame; its
// contacts end now rather than repeat until then.
bool BeingDestroyed(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->destroyPending()) return true;
    return false;
}

Side SideOf(Collider* c) { return {c, c->gameObject(), c->gameObject()->tag}; }

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    std::vector<std::unique_ptr<Body>> bodies;  // every registered collider
    std::vector<Touch> touches;                 // pairs touching at the last step, by key
    std::vector<Handle<Cloth>> cloths;          // registered cloths
    uint32_t nextId = 1;                        // id of the next collider to join
    size_t taking = 0;                          // colliders in the Bullet world at the last step

    Impl() {
        // Only moved colliders get new bounds; the rest keep theirs.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (auto& b : bodies)
            if (b->inWorld) world.removeCollisionObject(&b->object);
    }

    void Leave(Body& b) {
        if (!b.inWorld) return;
        world.removeCollisionObject(&b.object);
        b.inWorld = false;
    }

    // Brings the Bullet copy up to date with the collider.
    void Sync(Body& b, const Collider& c, const glm::mat4& m) {
        BulletPose pose = PoseOf(c, m);
        b.matrix = m;
        b.localShape = c.Shape();
        b.center = c.center;
        if (!b.shape || !(pose.shape == b.worldShape)) {
            // Bullet wants a body out of the world while its shape changes.
            Leave(b);
            b.shape = MakeBulletShape(pose.shape);
            b.worldShape = pose.shape;
            b.object.setCollisionShape(b.shape.get());
        }
        if (b.trigger != c.isTrigger || !b.inWorld) {
            b.trigger = c.isTrigger;
            int flags = b.object.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
            b.object.setCollisionFlags(flags | (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        }
        b.object.setWorldTransform(pose.transform);
        if (!b.inWorld) {
            world.addCollisionObject(&b.object);
            b.inWorld = true;
        }
    }

    // Follows every collider's object; drops destroyed colliders.
    void SyncAll() {
        taking = 0;
        for (size_t i = 0; i < bodies.size();) {
            Body& b = *bodies[i];
            Collider* c = b.collider.Get();
            if (!c) {
                Leave(b);
                bodies[i] = std::move(bodies.back());
                bodies.pop_back();
                continue;
            }
            ++i;
            if (!c->takesPart()) {
                Leave(b);
                continue;
            }
            ++taking;
            const glm::mat4& m = c->gameObject()->localToWorld();
            bool changed = !b.inWorld || m != b.matrix || c->center != b.center || c->isTrigger != b.trigger ||
                           !(c->Shape() == b.localShape);
            if (changed) Sync(b, *c, m);
            // Pairs of two resting colliders are not tested again: their last result stands.
            if (changed != b.awake) {
                b.object.forceActivationState(changed ? ACTIVE_TAG : ISLAND_SLEEPING);
                b.awake = changed;
            }
        }
    }

    // Whether the pair touched at the last step (touches is sorted by key).
    bool WasTouching(uint64_t key) const {
        auto it = std::lower_bound(touches.begin(), touches.end(), key, [](const Touch& t, uint64_t k) { return t.key < k; });
        return it != touches.end() && it->key == key;
    }

    // Bullet keeps contact points from earlier steps to warm-start a solver we do not have; for
    // colliders that teleport by whole steps those stale points would say "touching" long after
    // the shapes parted. Each step starts from empty manifolds, so only this step's points count.
    void ClearManifolds() {
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    }

    // The pairs touching now, sorted by key, with fresh sides for the new ones.
    std::vector<Touch> FindTouching() {
        std::vector<Touch> now;
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* x = static_cast<Body*>(m->getBody0()->getUserPointer());
            auto* y = static_cast<Body*>(m->getBody1()->getUserPointer());
            bool touching = false;
            if (!x->awake && !y->awake) {
                // Neither moved, so Bullet skipped the pair: the last answer stands.
                touching = WasTouching(PairKey(x->id, y->id));
            } else {
                for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0.0f;
            }
            if (!touching) continue;
            Collider* cx = x->collider.Get();
            Collider* cy = y->collider.Get();
            if (!cx || !cy || BeingDestroyed(cx->gameObject()) || BeingDestroyed(cy->gameObject())) continue;
            if (x->id > y->id) {
                std::swap(x, y);
                std::swap(cx, cy);
            }
            Touch t;
            t.key = PairKey(x->id, y->id);
            t.a = SideOf(cx);
            t.b = SideOf(cy);
            t.trigger = x->trigger || y->trigger;
            now.push_back(std::move(t));
        }
        std::sort(now.begin(), now.end(), [](const Touch& p, const Touch& q) { return p.key < q.key; });
        return now;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Collider* collider) {
    auto body = std::make_unique<Body>();
    body->collider = collider;
    body->id = impl_->nextId++;
    body->object.setUserPointer(body.get());
    impl_->bodies.push_back(std::move(body));
    collider->registered_ = true;
}

void PhysicsWorld::Add(Cloth* cloth) { impl_->cloths.emplace_back(cloth); }

namespace {
// Tells `target` about `other`. A side that is gone gets nothing; a gone other side is reported
// with null object and collider and the tag it had.
void Tell(Scene& scene, const Side& target, const Side& other, ContactMoment moment) {
    GameObject* t = target.object.Get();
    if (!t) return;
    GameObject* o = other.object.Get();
    Contact contact{o, other.collider.Get(), o ? o->tag : other.tag};
    scene.SendContact(*t, moment, contact);
}

void TellBoth(Scene& scene, const Touch& touch, ContactMoment moment) {
    Tell(scene, touch.a, touch.b, moment);
    Tell(scene, touch.b, touch.a, moment);
}
}  // namespace

void PhysicsWorld::OnPhysicsStep(Scene& scene, float fixedDt) {
    Impl& s = *impl_;
    s.SyncAll();
    s.ClearManifolds();
    s.world.performDiscreteCollisionDetection();
    std::vector<Touch> now = s.FindTouching();

    // Merge the last step's pairs with this step's: both are sorted by key.
    std::vector<const Touch*> ended, begun, stayed;
    size_t i = 0, j = 0;
    while (i < s.touches.size() || j < now.size()) {
        if (j == now.size() || (i < s.touches.size() && s.touches[i].key < now[j].key)) {
            ended.push_back(&s.touches[i++]);
        } else if (i == s.touches.size() || now[j].key < s.touches[i].key) {
            begun.push_back(&now[j++]);
        } else {
            // Still touching: keep the record made when it began (its trigger kind, its tags).
            std::swap(now[j], s.touches[i]);
            stayed.push_back(&now[j]);
            ++i;
            ++j;
        }
    }
    // Every handler below runs with Bullet idle: a handler may disable, deactivate or destroy
    // anything, which the next step's sync picks up.
    for (const Touch* t : ended)
        if (!t->trigger) TellBoth(scene, *t, ContactMoment::End);
    for (const Touch* t : begun) TellBoth(scene, *t, t->trigger ? ContactMoment::TriggerEnter : ContactMoment::Begin);
    for (const Touch* t : stayed)
        if (!t->trigger) TellBoth(scene, *t, ContactMoment::Stay);
    s.touches = std::move(now);

    for (size_t k = 0; k < s.cloths.size();) {
        Cloth* cloth = s.cloths[k].Get();
        if (!cloth) {
            s.cloths.erase(s.cloths.begin() + static_cast<long>(k));
            continue;
        }
        if (cloth->isActiveAndEnabled()) cloth->Step(fixedDt);
        ++k;
    }
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    for (const Touch& t : impl_->touches)
        if ((t.a.collider == &a && t.b.collider == &b) || (t.a.collider == &b && t.b.collider == &a)) return true;
    return false;
}

size_t PhysicsWorld::TouchingPairCount() const { return impl_->touches.size(); }
size_t PhysicsWorld::ColliderCount() const { return impl_->taking; }

}  // namespace tt
