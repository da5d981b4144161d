#include "platform/physics/Cloth.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Scene.h"
#include "platform/physics/BulletShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace tt {
namespace {
constexpr int kSubsteps = 2;          // soft-body steps per physics step, for a steadier net
constexpr int kIterations = 8;        // position-solver passes per step: threads stretch less
constexpr float kFriction = 0.5f;     // how much a capsule drags the threads it touches
constexpr float kMinMass = 1e-3f;     // a net always weighs something
// A net is at rest once no particle has strayed kRestDrift from where it was for kRestSteps
// steps, two centimetres a second: a hanging net settles within a few steps of its creation
// (one tilted by the path creeps on slower than that); one pushed aside sinks back over some
// seconds and sleeps a little short of straight.
constexpr float kRestDrift = 0.01f;
constexpr int kRestSteps = 25;
// A listed capsule wakes a resting net this far before it could touch it, plus twice the way it
// came in its last step, so the net is simulating again well before the first contact.
constexpr float kWakeDistance = 1.0f;

// A kinematic copy of one listed capsule inside the cloth's own soft-body world.
struct CapsuleCopy {
    Handle<CapsuleCollider> capsule;          // the capsule it mirrors
    std::unique_ptr<btCollisionShape> shape;  // its Bullet shape, built for `built`
    ColliderShape built;                      // the scaled shape `shape` has
    std::unique_ptr<btRigidBody> body;        // moved to the capsule's pose each step
    bool inWorld = false;                     // added to the soft-body world
};

// Where a listed capsule was at the last step, for how far it came since.
struct CapsuleSeen {
    Handle<CapsuleCollider> capsule;
    glm::vec3 centre{0.0f};  // its centre then
    bool known = false;      // it took part then, so `centre` holds
};

// The settings a step applies; a change wakes a resting net.
struct Settings {
    float stiffness = 0.0f, damping = 0.0f, thickness = 0.0f;
    glm::vec3 gravity{0.0f};
    bool operator==(const Settings&) const = default;
};
}  // namespace

struct Cloth::Impl {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    btSoftBody* net = nullptr;          // the simulated net, owned; null while switched off
    int columns = 0, rows = 0;          // the net's particle grid as built
    glm::vec2 size{0.0f};               // the net's size as built
    // Where the object stood when the net was built: the soft-body world is centred there.
    // Bullet works in single precision, and hundreds of units from the origin the rounding of
    // every solver pass makes a hanging net's threads creep by centimetres a second.
    glm::vec3 origin{0.0f};
    std::vector<glm::vec3> rest;        // each particle's rest position in the object's space
    std::vector<glm::vec3> particles;   // world positions after the last step (or the rest shape)
    std::vector<CapsuleCopy> capsules;  // copies of the listed capsules

    bool asleep = false;                // at rest, not simulated
    int stillSteps = 0;                 // steps no particle has strayed kRestDrift from `still`
    std::vector<glm::vec3> still;       // where the particles were when they last strayed
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // the box around `particles`
    glm::mat4 matrix{0.0f};             // the object's world matrix at the last step
    Settings applied;                   // the settings of the last step
    std::vector<CapsuleSeen> seen;      // the listed capsules' centres at the last step

    ~Impl() {
        DropNet();
        for (auto& c : capsules)
            if (c.inWorld) world.removeRigidBody(c.body.get());
    }

    void DropNet() {
        asleep = false;
        stillSteps = 0;
        still.clear();
        if (!net) return;
        world.removeSoftBody(net);
        delete net;
        net = nullptr;
    }

    void LayOut(int cols, int rws, glm::vec2 netSize) {
        columns = cols;
        rows = rws;
        size = netSize;
        rest.clear();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                rest.push_back({size.x * (static_cast<float>(c) / static_cast<float>(columns - 1) - 0.5f),
                                -size.y * static_cast<float>(r) / static_cast<float>(rows - 1), 0.0f});
    }

    void PlaceRest(const glm::mat4& m) {
        particles.resize(rest.size());
        for (size_t i = 0; i < rest.size(); ++i) particles[i] = glm::vec3(m * glm::vec4(rest[i], 1.0f));
    }

    void FindBounds() {
        boundsMin = boundsMax = particles.empty() ? glm::vec3(0.0f) : particles[0];
        for (const glm::vec3& p : particles) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }

    // Whether a listed capsule is within waking reach of the net's box; notes where each is.
    bool CapsuleNear(const std::vector<Handle<CapsuleCollider>>& list, float reach) {
        bool sameList = list.size() == seen.size() &&
                        std::equal(list.begin(), list.end(), seen.begin(),
                                   [](const Handle<CapsuleCollider>& h, const CapsuleSeen& c) { return h == c.capsule; });
        if (!sameList) {
            seen.clear();
            for (const auto& h : list) seen.push_back({h});
        }
        bool near = false;
        for (CapsuleSeen& c : seen) {
            CapsuleCollider* capsule = c.capsule.Get();
            if (!capsule || !capsule->takesPart()) {
                c.known = false;
                continue;
            }
            BulletPose pose = PoseOf(*capsule, capsule->gameObject()->localToWorld());
            glm::vec3 centre = FromBullet(pose.transform.getOrigin());
            float travel = c.known ? glm::distance(centre, c.centre) : 0.0f;
            float halfLength = std::max(pose.shape.height * 0.5f, pose.shape.radius);
            float gap = glm::distance(glm::clamp(centre, boundsMin, boundsMax), centre) - halfLength;
            near = near || gap < reach + kWakeDistance + 2.0f * travel;
            c.centre = centre;
            c.known = true;
        }
        return near;
    }

    // One more step without a particle straying from where the net was still.
    bool StayedStill() {
        bool strayed = still.size() != particles.size();
        for (size_t i = 0; i < particles.size() && !strayed; ++i)
            strayed = glm::distance(particles[i], still[i]) > kRestDrift;
        if (strayed) still = particles;
        return !strayed;
    }

    // The capsule copies leave the world; they join again at the next FollowCapsules where
    // the capsules are then, with no jump. Done when the net sleeps and when the soft-body
    // world moves to a new origin.
    void LeaveCapsules() {
        for (auto& c : capsules)
            if (c.inWorld) world.removeRigidBody(c.body.get());
        for (auto& c : capsules) c.inWorld = false;
    }

    // World positions to the soft-body world's and back.
    btVector3 ToSim(const glm::vec3& p) const { return ToBullet(p - origin); }
    glm::vec3 FromSim(const btVector3& sim) const { return FromBullet(sim) + origin; }

    void BuildNet(const glm::mat4& m, float totalMass) {
        DropNet();
        origin = glm::vec3(m[3]);
        LeaveCapsules();
        auto corner = [&](int c, int r) { return ToSim(glm::vec3(m * glm::vec4(rest[static_cast<size_t>(r * columns + c)], 1.0f))); };
        // Node (column c, row r) is number r * columns + c, as in `rest`.
        net = btSoftBodyHelpers::CreatePatch(world.getWorldInfo(), corner(0, 0), corner(columns - 1, 0), corner(0, rows - 1),
                                             corner(columns - 1, rows - 1), columns, rows, 0, true);
        net->m_cfg.piterations = kIterations;
        net->m_cfg.kDF = kFriction;
        net->setTotalMass(std::max(totalMass, kMinMass), false);
        for (int c = 0; c < columns; ++c) net->setMass(c, 0);  // the pinned edge
        world.addSoftBody(net);
    }

    // Keeps the copies in step with the listed capsules: same list, same shapes, same poses.
    void FollowCapsules(const std::vector<Handle<CapsuleCollider>>& list) {
        bool sameList = list.size() == capsules.size() &&
                        std::equal(list.begin(), list.end(), capsules.begin(),
                                   [](const Handle<CapsuleCollider>& h, const CapsuleCopy& c) { return h == c.capsule; });
        if (!sameList) {
            for (auto& c : capsules)
                if (c.inWorld) world.removeRigidBody(c.body.get());
            capsules.clear();
            for (const auto& h : list) capsules.push_back({h});
        }
        for (auto& copy : capsules) {
            CapsuleCollider* capsule = copy.capsule.Get();
            if (!capsule || !capsule->takesPart()) {
                if (copy.inWorld) world.removeRigidBody(copy.body.get());
                copy.inWorld = false;
                continue;
            }
            BulletPose pose = PoseOf(*capsule, capsule->gameObject()->localToWorld());
            if (!copy.shape || !(pose.shape == copy.built)) {
                if (copy.inWorld) world.removeRigidBody(copy.body.get());
                copy.inWorld = false;
                copy.shape = MakeBulletShape(pose.shape);
                copy.built = pose.shape;
                if (!copy.body) {
                    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, copy.shape.get());
                    copy.body = std::make_unique<btRigidBody>(info);
                    copy.body->setCollisionFlags(copy.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                    copy.body->setActivationState(DISABLE_DEACTIVATION);
                } else {
                    copy.body->setCollisionShape(copy.shape.get());
                }
                // The net measures distance to a shape through a cache kept per shape.
                world.getWorldInfo().m_sparsesdf.Reset();
            }
            pose.transform.setOrigin(ToSim(FromBullet(pose.transform.getOrigin())));
            copy.body->setWorldTransform(pose.transform);
            if (!copy.inWorld) {
                // No jump on joining: its velocity starts from here.
                copy.body->setInterpolationWorldTransform(pose.transform);
                world.addRigidBody(copy.body.get());
                copy.inWorld = true;
            }
        }
    }
};

Cloth::Cloth() : impl_(std::make_unique<Impl>()) {}
Cloth::~Cloth() = default;

void Cloth::OnEnable() {
    if (!registered_) {
        scene().Service<PhysicsWorld>().Add(this);
        registered_ = true;
    }
}

// Switched off, the net forgets its motion; switched on again it starts from rest.
void Cloth::OnDisable() { impl_->DropNet(); }

void Cloth::Step(float dt) {
    Impl& s = *impl_;
    const int cols = std::max(columns, 2);
    const int rws = std::max(rows, 2);
    const glm::mat4& m = gameObject()->localToWorld();
    const Settings settings{stiffness, damping, thickness, gravity};
    if (!s.net || cols != s.columns || rws != s.rows || size != s.size) {
        s.LayOut(cols, rws, size);
        s.BuildNet(m, mass);
        s.PlaceRest(m);
        s.FindBounds();
    }
    // Looked at every step, asleep or not, so that a capsule's travel is known.
    const bool near = s.CapsuleNear(capsuleColliders, std::max(thickness, 0.0f));
    if (s.asleep) {
        if (!near && m == s.matrix && settings == s.applied) return;
        s.asleep = false;
        s.stillSteps = 0;
    }
    s.FollowCapsules(capsuleColliders);

    // Settings may change between steps; they are cheap to apply.
    s.net->m_materials[0]->m_kLST = std::clamp(stiffness, 0.0f, 1.0f);
    s.net->m_cfg.kDP = std::clamp(damping, 0.0f, 1.0f);
    s.net->getCollisionShape()->setMargin(std::max(thickness, 1e-3f));
    s.world.setGravity(ToBullet(gravity));
    s.world.getWorldInfo().m_gravity = ToBullet(gravity);

    // The pinned edge moves to where the object put it, in even parts over the substeps; it
    // gets the matching velocity so the threads it drags follow smoothly.
    const float h = dt / kSubsteps;
    std::vector<btVector3> targets(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) targets[static_cast<size_t>(c)] = s.ToSim(glm::vec3(m * glm::vec4(s.rest[static_cast<size_t>(c)], 1.0f)));
    for (int k = 0; k < kSubsteps; ++k) {
        float part = 1.0f / static_cast<float>(kSubsteps - k);
        for (int c = 0; c < cols; ++c) {
            btSoftBody::Node& n = s.net->m_nodes[c];
            btVector3 goal = n.m_x + (targets[static_cast<size_t>(c)] - n.m_x) * part;
            n.m_v = (goal - n.m_x) / h;
        }
        s.world.stepSimulation(h, 0);
    }
    for (int c = 0; c < cols; ++c) s.net->m_nodes[c].m_x = targets[static_cast<size_t>(c)];

    s.particles.resize(static_cast<size_t>(s.net->m_nodes.size()));
    for (int i = 0; i < s.net->m_nodes.size(); ++i) s.particles[static_cast<size_t>(i)] = s.FromSim(s.net->m_nodes[i].m_x);
    s.FindBounds();
    s.matrix = m;
    s.applied = settings;
    s.stillSteps = s.StayedStill() ? s.stillSteps + 1 : 0;
    if (s.stillSteps >= kRestSteps && !near) {
        s.asleep = true;
        s.LeaveCapsules();
    }
}

const std::vector<glm::vec3>& Cloth::particles() const {
    Impl& s = *impl_;
    if (!s.net) {
        // Switched off: the rest shape, wherever the object is now.
        s.LayOut(std::max(columns, 2), std::max(rows, 2), size);
        s.PlaceRest(gameObject()->localToWorld());
    }
    return s.particles;
}

glm::vec3 Cloth::Particle(int column, int row) const {
    const auto& p = particles();
    int cols = particleColumns();
    size_t index = static_cast<size_t>(std::clamp(row, 0, particleRows() - 1) * cols + std::clamp(column, 0, cols - 1));
    return p[index];
}

bool Cloth::asleep() const { return impl_->asleep; }

int Cloth::particleColumns() const { return impl_->net ? impl_->columns : std::max(columns, 2); }
int Cloth::particleRows() const { return impl_->net ? impl_->rows : std::max(rows, 2); }

}  // namespace tt
