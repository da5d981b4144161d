// Assets: files under the asset root (templates, materials, textures, clips, fonts), loaded once
// per process and shared. Each asset kind registers a loader; a field of type AssetRef<T> holds
// the asset and the path it came from.
//   Assets::RegisterLoader<Material>([](const std::string& path) { return LoadMaterial(path); });
//   AssetRef<Material> m = Assets::Load<Material>("materials/pearl.json");
// A loader throws ContentError for a broken file.
// Depends on: ContentError, Reflect.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/content/Reflect.h"

namespace tt {

template <class T> struct AssetRef {
    std::string path;              // relative to the asset root; empty for none
    std::shared_ptr<const T> asset; // the loaded asset, shared by every reference to the same path

    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    const T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

class Assets {
public:
    // The folder that holds build.json and every content file.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    static std::filesystem::path PathOf(std::string_view relative);
    // Reads a content file's text; throws ContentError when it cannot be read.
    static std::string ReadText(const std::string& relative);
    // Parses a content file as JSON with comments; throws ContentError with line and column.
    static Json ReadJson(const std::string& relative);

    template <class T> static void RegisterLoader(std::function<std::shared_ptr<const T>(const std::string&)> loader) {
        Loaders()[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::shared_ptr<const void> {
            return loader(p);
        };
    }
    template <class T> static bool HasLoader() { return Loaders().count(std::type_index(typeid(T))) > 0; }

    // Loads (or returns the cached) asset of kind T at `path`.
    template <class T> static AssetRef<T> Load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto& cache = Cache();
        auto it = cache.find(key);
        if (it == cache.end()) {
            auto loader = Loaders().find(std::type_index(typeid(T)));
            if (loader == Loaders().end())
                throw ContentError(path, "", "no loader for this kind of asset is registered");
            it = cache.emplace(key, loader->second(path)).first;
        }
        return {path, std::static_pointer_cast<const T>(it->second)};
    }
    // Forgets every cached asset (tests, content reload).
    static void ClearCache();

private:
    using AnyLoader = std::function<std::shared_ptr<const void>(const std::string&)>;
    static std::map<std::type_index, AnyLoader>& Loaders();
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Cache();
};

template <class T> struct Codec<AssetRef<T>> {
    static void Read(const Json& j, AssetRef<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an asset path");
        try {
            out = Assets::Load<T>(j.get<std::string>());
        } catch (const ContentError& e) {
            ctx.Fail("asset \"" + j.get<std::string>() + "\" could not be loaded: " + e.what());
        }
    }
    static OrderedJson Write(const AssetRef<T>& r) { return r.path.empty() ? OrderedJson() : OrderedJson(r.path); }
    static std::string Expected() { return "an asset path"; }
};

}  // namespace tt
