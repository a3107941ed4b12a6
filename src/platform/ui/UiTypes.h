#pragma once
// The registration of the screen UI's components with the type table.

namespace tw {

class TypeRegistry;

/// Registers Canvas, UIRect, UIImage, UIText and UIButton with their serialized fields, so that
/// templates and scenes can lay out screens. Registering twice adds nothing.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace tw
