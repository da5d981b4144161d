#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletShape.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Collider.h"

namespace tt {

// One collider mirrored in the Bullet world.
struct PhysicsBody {
    Handle<Collider> collider;               // the component; empty once it is destroyed
    uint32_t id = 0;                         // stable identity for pair keys, in order of joining
    size_t index = 0;                        // position in Impl::bodies, for removal
    bool wanted = false;                     // the collider is enabled on an active object
    bool queued = false;                     // waits in Impl::changed for the next step
    bool forgotten = false;                  // the collider is being destroyed: drop the body
    size_t activeIndex = kNotActive;         // position in Impl::active while it takes part
    ColliderShape worldShape;                // the scaled shape `shape` was built for
    bool trigger = false;                    // the trigger flag Bullet knows
    bool inWorld = false;                    // added to the Bullet world
    bool hasBounds = false;                  // boundsMin/Max were given to the broadphase
    btVector3 boundsMin, boundsMax;          // the grown bounds the broadphase knows (see MoveBounds)
    std::unique_ptr<btCollisionShape> shape; // the Bullet shape `object` uses
    btCollisionObject object;                // Bullet's copy of the collider

    static constexpr size_t kNotActive = ~size_t(0);
};

namespace {

// A collider's fields that its Bullet copy is made from, laid out without padding so that the
// per-step look at a resting collider is one comparison of its bytes. A field that changes only
// its bits (0 to -0) counts as changed: one more sync, to the same Bullet state.
struct ColliderFields {
    ColliderShape shape;        // the shape in the object's space
    glm::vec3 center{0.0f};     // the shape's centre
    uint32_t trigger = 0;       // isTrigger, widened so that no byte is padding

    static ColliderFields Of(const Collider& c) { return {c.Shape(), c.center, c.isTrigger ? 1u : 0u}; }
    bool operator==(const ColliderFields& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
};
static_assert(sizeof(ColliderFields) == sizeof(ColliderShape) + sizeof(glm::vec3) + sizeof(uint32_t),
              "ColliderFields must have no padding: it is compared byte for byte");
static_assert(sizeof(ColliderShape) == 7 * sizeof(float), "ColliderShape must have no padding");

// What the per-step scan reads of a collider taking part, packed together so that thousands
// of resting colliders cost one pass over this array and a look at each collider and object.
struct ActiveEntry {
    PhysicsBody* body = nullptr;         // the mirrored collider
    Collider* collider = nullptr;        // valid while listed: leaving the list happens on disable
    const GameObject* object = nullptr;  // the collider's object
    uint32_t transformVersion = 0;       // the object's transformVersion when last looked at
    glm::mat4 matrix{0.0f};              // the object's world matrix when last synced (none has 0)
    ColliderFields fields;               // the collider's own fields when last synced
    bool awake = false;                  // moved this step: Bullet tests it against others (false
                                         // on joining, so the first sync wakes the Bullet copy)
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

// A collider or object on its way out (itself or an ancestor asked to be destroyed) goes at the
// end of the frame; its contacts end now rather than repeat until then.
bool BeingDestroyed(const Collider& c) {
    if (c.destroyRequested()) return true;
    for (const GameObject* o = c.gameObject(); o; o = o->parent())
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

    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // every known collider
    std::vector<ActiveEntry> active;                   // the colliders taking part
    std::vector<PhysicsBody*> changed;                 // enabled, disabled or destroyed since the last step
    std::vector<Touch> touches;                        // pairs touching at the last step, by key
    std::vector<Handle<Cloth>> cloths;                 // registered cloths
    uint32_t nextId = 1;                               // id of the next collider to join

    ~Impl() {
        for (auto& b : bodies)
            if (b->inWorld) world.removeCollisionObject(&b->object);
    }

    void Queue(PhysicsBody& b) {
        if (b.queued) return;
        b.queued = true;
        changed.push_back(&b);
    }

    void Leave(PhysicsBody& b) {
        if (!b.inWorld) return;
        world.removeCollisionObject(&b.object);
        b.inWorld = false;
        b.hasBounds = false;
    }

    // Tells the broadphase where a moved body is. Bullet would move a body's leaf in its tree on
    // nearly every step of its motion; here the broadphase gets the bounds grown by a margin and
    // new bounds only once the body leaves them. Looser bounds only add candidate pairs: which
    // pairs touch is decided by the shapes themselves. A moving body is still named to the
    // broadphase every step with the bounds it has: Bullet moves a body it has not heard of for
    // two steps into its tree of resting bodies, and out again at the next word, each move an
    // insertion into the big tree; named with unchanged bounds, it stays among the moving ones
    // at the cost of a containment test.
    void MoveBounds(PhysicsBody& b) {
        static constexpr btScalar kBoundsMargin = 1.0f;  // units; about three steps of the fastest swimmer
        btVector3 lo, hi;
        b.shape->getAabb(b.object.getWorldTransform(), lo, hi);
        if (!b.hasBounds || lo.x() < b.boundsMin.x() || lo.y() < b.boundsMin.y() || lo.z() < b.boundsMin.z() ||
            hi.x() > b.boundsMax.x() || hi.y() > b.boundsMax.y() || hi.z() > b.boundsMax.z()) {
            const btVector3 margin(kBoundsMargin, kBoundsMargin, kBoundsMargin);
            b.boundsMin = lo - margin;
            b.boundsMax = hi + margin;
            b.hasBounds = true;
        }
        broadphase.setAabb(b.object.getBroadphaseHandle(), b.boundsMin, b.boundsMax, &dispatcher);
    }

    void Deactivate(PhysicsBody& b) {
        if (b.activeIndex == PhysicsBody::kNotActive) return;
        size_t i = b.activeIndex;
        active[i] = active.back();
        active[i].body->activeIndex = i;
        active.pop_back();
        b.activeIndex = PhysicsBody::kNotActive;
        Leave(b);
    }

    // Applies the enables, disables and destructions of colliders since the last step. Done
    // here, not in the moments, so no handler ever runs while Bullet is mid-change.
    void ApplyChanges() {
        for (PhysicsBody* b : changed) {
            b->queued = false;
            Collider* c = b->collider.Get();
            if (!b->wanted || b->forgotten || !c) Deactivate(*b);
            else if (b->activeIndex == PhysicsBody::kNotActive) {
                b->activeIndex = active.size();
                ActiveEntry e;
                e.body = b;
                e.collider = c;
                e.object = c->gameObject();
                // A count it has not reached makes the first pass read the matrix; the zero
                // matrix differs from any object's, so it is synced then.
                e.transformVersion = e.object->transformVersion() - 1;
                active.push_back(e);
            }
            if (b->forgotten) {
                size_t i = b->index;
                bodies[i] = std::move(bodies.back());
                bodies[i]->index = i;
                bodies.pop_back();
            }
        }
        changed.clear();
    }

    // Brings the Bullet copy up to date with the collider.
    void Sync(PhysicsBody& b, const Collider& c, const glm::mat4& m) {
        BulletPose pose = PoseOf(c, m);
        if (!b.shape || !(pose.shape == b.worldShape)) {
            std::unique_ptr<btCollisionShape> shape = MakeBulletShape(pose.shape);
            if (b.inWorld && b.shape->getShapeType() == shape->getShapeType()) {
                // The same kind in another size (a turning object's scale, read from its matrix,
                // moves in the last bits every step): swapped in place, its pairs' collision
                // algorithms made anew, as leaving and joining the world would, but the body
                // keeps its place in the broadphase.
                b.object.setCollisionShape(shape.get());
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.object.getBroadphaseHandle(), &dispatcher);
            } else {
                // Bullet wants a body out of the world while its kind of shape changes.
                Leave(b);
                b.object.setCollisionShape(shape.get());
            }
            b.shape = std::move(shape);
            b.worldShape = pose.shape;
        }
        if (b.trigger != c.isTrigger || !b.inWorld) {
            b.trigger = c.isTrigger;
            int flags = b.object.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
            b.object.setCollisionFlags(flags | (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        }
        b.object.setWorldTransform(pose.transform);
        if (b.inWorld) {
            MoveBounds(b);
        } else {
            world.addCollisionObject(&b.object);
            b.inWorld = true;
        }
    }

    // Moves the Bullet copies of the colliders whose objects moved (or whose fields changed).
    // The world matrix is read and compared only when the object's transform count says it
    // went stale since the last look; a resting collider costs a look at its own fields.
    void SyncMoved() {
        for (ActiveEntry& e : active) {
            const Collider& c = *e.collider;
            const ColliderFields fields = ColliderFields::Of(c);
            bool moved = !(fields == e.fields);
            const uint32_t version = e.object->transformVersion();
            if (version != e.transformVersion) {
                e.transformVersion = version;
                moved = moved || e.object->localToWorld() != e.matrix;
            }
            if (moved) {
                const glm::mat4& m = e.object->localToWorld();
                e.matrix = m;
                e.fields = fields;
                Sync(*e.body, c, m);
            }
            // Pairs of two resting colliders are not tested again: their last result stands.
            if (moved != e.awake) {
                e.body->object.forceActivationState(moved ? ACTIVE_TAG : ISLAND_SLEEPING);
                e.awake = moved;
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

    // A pair found touching in this step.
    struct Found {
        uint64_t key;        // as Touch::key
        Collider* a;         // the side with the smaller id
        Collider* b;         // the other side
        bool trigger;        // either side is a trigger
    };

    // The pairs touching now, sorted by key.
    std::vector<Found> FindTouching() const {
        std::vector<Found> now;
        int count = dispatcher.getNumManifolds();
        for (int i = 0; i < count; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* x = static_cast<PhysicsBody*>(m->getBody0()->getUserPointer());
            auto* y = static_cast<PhysicsBody*>(m->getBody1()->getUserPointer());
            if (x->id > y->id) std::swap(x, y);
            uint64_t key = PairKey(x->id, y->id);
            bool touching = false;
            if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) {
                // Neither moved, so Bullet skipped the pair: the last answer stands.
                touching = WasTouching(key);
            } else {
                for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0.0f;
            }
            if (!touching) continue;
            Collider* cx = x->collider.Get();
            Collider* cy = y->collider.Get();
            if (!cx || !cy || BeingDestroyed(*cx) || BeingDestroyed(*cy)) continue;
            now.push_back({key, cx, cy, x->trigger || y->trigger});
        }
        std::sort(now.begin(), now.end(), [](const Found& p, const Found& q) { return p.key < q.key; });
        return now;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Enable(Collider* collider) {
    Impl& s = *impl_;
    if (!collider->body_) {
        auto body = std::make_unique<PhysicsBody>();
        body->collider = collider;
        body->id = s.nextId++;
        body->index = s.bodies.size();
        body->object.setUserPointer(body.get());
        collider->body_ = body.get();
        s.bodies.push_back(std::move(body));
    }
    collider->body_->wanted = true;
    s.Queue(*collider->body_);
}

void PhysicsWorld::Disable(Collider* collider) {
    if (!collider->body_) return;
    collider->body_->wanted = false;
    impl_->Queue(*collider->body_);
}

void PhysicsWorld::Forget(Collider* collider) {
    if (!collider->body_) return;
    collider->body_->wanted = false;
    collider->body_->forgotten = true;
    impl_->Queue(*collider->body_);
    collider->body_ = nullptr;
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
    s.ApplyChanges();
    s.SyncMoved();
    // The collision pass without Bullet's sweep over every object's bounds: moved colliders
    // updated theirs in SyncMoved.
    s.ClearManifolds();
    s.world.computeOverlappingPairs();
    s.dispatcher.dispatchAllCollisionPairs(s.broadphase.getOverlappingPairCache(), s.world.getDispatchInfo(), &s.dispatcher);
    std::vector<Impl::Found> now = s.FindTouching();

    // Merge the last step's pairs with this step's (both sorted by key). A pair still touching
    // keeps the record made when it began: its trigger kind and its tags.
    std::vector<Touch> next, ended;
    std::vector<size_t> begun, stayed;  // positions in `next`
    next.reserve(now.size());
    size_t i = 0, j = 0;
    while (i < s.touches.size() || j < now.size()) {
        if (j == now.size() || (i < s.touches.size() && s.touches[i].key < now[j].key)) {
            ended.push_back(std::move(s.touches[i++]));
        } else if (i == s.touches.size() || now[j].key < s.touches[i].key) {
            const Impl::Found& f = now[j++];
            next.push_back({f.key, SideOf(f.a), SideOf(f.b), f.trigger});
            begun.push_back(next.size() - 1);
        } else {
            next.push_back(std::move(s.touches[i++]));
            stayed.push_back(next.size() - 1);
            ++j;
        }
    }
    s.touches = std::move(next);

    // Every handler below runs with Bullet idle: a handler may disable, deactivate or destroy
    // anything, which the next step picks up.
    for (const Touch& t : ended)
        if (!t.trigger) TellBoth(scene, t, ContactMoment::End);
    for (size_t k : begun) TellBoth(scene, s.touches[k], s.touches[k].trigger ? ContactMoment::TriggerEnter : ContactMoment::Begin);
    for (size_t k : stayed)
        if (!s.touches[k].trigger) TellBoth(scene, s.touches[k], ContactMoment::Stay);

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
size_t PhysicsWorld::ColliderCount() const { return impl_->active.size(); }

}  // namespace tt
