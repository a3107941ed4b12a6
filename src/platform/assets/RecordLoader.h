#pragma once
// Data records (plain settings classes) read from JSON files through the type table.

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/TypeRegistry.h"

#include <memory>

namespace tw {

/// Reads a registered record type from a JSON object: unknown keys are errors, numbers outside
/// their allowed range are clamped with a warning naming the field. Specialise AssetLoader<T>
/// by deriving from this; records are filled in place, so they may be named by the assets they
/// name.
template <class T>
struct RecordAssetLoader {
    static std::shared_ptr<T> Create() { return std::make_shared<T>(); }

    static void Fill(AssetDatabase& assets, const std::string& assetPath, LoadErrors& errors, T& record) {
        if (std::optional<Json> json = assets.ReadJson(assetPath, errors)) {
            DecodeInto(*json, assets, assetPath, errors, record);
        }
    }

    /// A record read from JSON that is not a file of the data folder; null with errors.
    static std::shared_ptr<T> Decode(const Json& json, AssetDatabase& assets, const std::string& file,
                                     LoadErrors& errors) {
        auto record = Create();
        DecodeInto(json, assets, file, errors, *record);
        return errors.Empty() ? record : nullptr;
    }

private:
    static void DecodeInto(const Json& json, AssetDatabase& assets, const std::string& file, LoadErrors& errors,
                           T& record) {
        const TypeInfo* type = TypeRegistry::Global().Find<T>();
        if (type == nullptr) {
            errors.Add(file, "", "a registered record type");
            return;
        }
        DecodeContext context{&assets, errors, file, {}, {}};
        type->DecodeFields(&record, json, context, "");
    }
};

}  // namespace tw
