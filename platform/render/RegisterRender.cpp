/*
 * Binds content type names to the render components, and asset types to their loader functions, in
 * one call that has to run before content using them is loaded.
 */
#include "platform/render/RegisterRender.h"

#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/GltfMesh.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/VirtualCamera.h"

namespace tt {

void RegisterRenderTypes() {
    ComponentTypes::Register<MeshRenderer>("MeshRenderer");
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<Light>("Light");
    // The content name differs from the class name: in code, RenderSettings is the static holder
    // of the current look, not a component.
    ComponentTypes::Register<SceneRenderSettings>("RenderSettings");
    ComponentTypes::Register<ParticleSystem>("ParticleSystem");
    ComponentTypes::Register<VirtualCamera>("VirtualCamera");
    ComponentTypes::Register<CameraBrain>("CameraBrain");
    ComponentTypes::Register<GltfMesh>("GltfMesh");
    // Loaders are registered by asset type alone, without a name string.
    Assets::RegisterLoader<Material>(LoadMaterial);
    Assets::RegisterLoader<Texture>(LoadTexture);
    Assets::RegisterLoader<GltfModel>(LoadGltfModel);
}

}  // namespace tt
