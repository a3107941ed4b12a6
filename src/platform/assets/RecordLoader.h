#pragma once
// Data records (plain settings classes) read from JSON files through the type table.

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/TypeRegistry.h"

#include <memory>

namespace tw {

/// Reads a registered record type from a JSON object: unknown keys are errors, numbers outside
/// their allowed range are clamped with a warning naming the field. Specialise AssetLoader<T>
/// by deriving from this.
template <class T>
struct RecordAssetLoader {
    static std::shared_ptr<T> Load(AssetDatabase& assets, const std::filesystem::path&, const std::string& assetPath,
                                   LoadErrors& errors) {
        std::optional<Json> json = assets.ReadJson(assetPath, errors);
        if (!json) {
            return nullptr;
        }
        return Decode(*json, assets, assetPath, errors);
    }

    static std::shared_ptr<T> Decode(const Json& json, AssetDatabase& assets, const std::string& file,
                                     LoadErrors& errors) {
        const TypeInfo* type = TypeRegistry::Global().Find<T>();
        if (type == nullptr) {
            errors.Add(file, "", "a registered record type");
            return nullptr;
        }
        auto record = std::make_shared<T>();
        DecodeContext context{&assets, errors, file, {}, {}};
        type->DecodeFields(record.get(), json, context, "");
        if (!errors.Empty()) {
            return nullptr;
        }
        return record;
    }
};

}  // namespace tw
