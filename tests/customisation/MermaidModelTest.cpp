// The shipped mermaid model (templates/mermaid/model.json over models/mermaid.glb): every part the
// character model dresses is a drawn glTF part, and the tail surface grows and shrinks with the
// tail chain as one piece, its waist staying sealed to the body.
#include <gtest/gtest.h>

#include <filesystem>

#include "customisation/CharacterModel.h"
#include "game/RegisterGame.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/render/GltfMesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

class MermaidModelTest : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterEverything();
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        model = Instantiate(*Assets::Load<Template>("templates/mermaid/model.json").asset, nullptr);
        tail = model->GetComponent<TailChainAnimator>();
    }
    const Mesh& MeshOf(const char* part) { return model->Find(part)->GetComponent<MeshRenderer>()->mesh(); }
    // The farthest the tail surface reaches behind the hips, along the body's -z.
    float TailReach() {
        float reach = 0.0f;
        for (const Vertex& v : MeshOf("TailMesh").vertices) reach = std::max(reach, -v.position.z);
        return reach;
    }
    // The distance from each vertex of the tail's top ring to the nearest vertex of the body.
    float WaistGap() {
        const auto& tailVerts = MeshOf("TailMesh").vertices;
        const auto& body = MeshOf("SkinMesh").vertices;
        float top = -1e9f, worst = 0.0f;
        for (const Vertex& v : tailVerts) top = std::max(top, v.position.z);
        for (const Vertex& v : tailVerts) {
            if (v.position.z < top - 0.02f) continue;
            float nearest = 1e9f;
            for (const Vertex& b : body) nearest = std::min(nearest, glm::distance(v.position, b.position));
            worst = std::max(worst, nearest);
        }
        return worst;
    }
    GameObject* model = nullptr;
    TailChainAnimator* tail = nullptr;
};

TEST_F(MermaidModelTest, TheDressedPartsAreDrawnModelParts) {
    Frames(1);
    auto* dress = model->GetComponent<CharacterModel>();
    ASSERT_TRUE(dress && dress->Hair && dress->Body && dress->Tail && dress->Fin && dress->Bra);
    for (const MeshRenderer* part : {dress->Hair.Get(), dress->Body.Get(), dress->Tail.Get(), dress->Fin.Get(), dress->Bra.Get()}) {
        ASSERT_NE(part->GetComponent<GltfMesh>(), nullptr) << part->gameObject()->name;
        EXPECT_GT(const_cast<MeshRenderer*>(part)->mesh().vertices.size(), 100u) << part->gameObject()->name;
        EXPECT_TRUE(part->skinned) << part->gameObject()->name << " keeps up off screen at the finish";
    }
}

TEST_F(MermaidModelTest, TheTailSurfaceGrowsAndShrinksAsOnePieceSealedAtTheWaist) {
    tail->SetLengthMultiplier(1.0f);
    Frames(1);
    const float rest = TailReach();
    EXPECT_GT(rest, 2.3f) << "the tail reaches down to its tip bone";
    EXPECT_LT(WaistGap(), 0.01f);
    struct Case { float length; };
    for (Case c : {Case{2.5f}, Case{0.4f}, Case{1.0f}}) {
        tail->SetLengthMultiplier(c.length);
        Frames(1);
        // The hips stay where they are; the part below them scales with the chain.
        EXPECT_NEAR(TailReach(), rest * c.length, rest * 0.25f) << "length " << c.length;
        EXPECT_LT(WaistGap(), 0.01f) << "length " << c.length << ": the seam stays closed";
    }
}

}  // namespace
}  // namespace tt::test
