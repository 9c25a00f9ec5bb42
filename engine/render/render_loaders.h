#pragma once
// How the resource store makes the render layer's assets:
//   - Texture: a .png, .jpg or .jpeg file decoded by the render device; a missing or corrupt
//     picture is reported once by the store (naming the path) and stood in for by the
//     magenta and black checker (Texture::isPlaceholder());
//   - Sprite: the whole-texture sprite (pivot at the centre, 100 pixels per unit) of the
//     Texture at the same path;
//   - AnimationClip: a .json clip file (animation_clip_json.h).
namespace engine {

class RenderDevice;
class ResourceStore;

// `device` decodes the pictures and must outlive the store's use of these loaders.
void registerRenderLoaders(ResourceStore& store, RenderDevice& device);

}  // namespace engine
