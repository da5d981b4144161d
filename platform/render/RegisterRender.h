// RegisterRender: makes the render layer's component types and asset kinds known to content.
// Component types: MeshRenderer, Camera, Light, RenderSettings, ParticleSystem, VirtualCamera,
// CameraBrain. Asset kinds: Material (materials/*.json), Texture (*.png or *.json).
// Depends on: ComponentTypes, Assets, the render components.
#pragma once

namespace tt {

void RegisterRenderTypes();

}  // namespace tt
