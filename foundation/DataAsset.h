#pragma once
// The base of editor-authored data assets loaded by resource path. Each asset class keeps its own
// static instance and an accessor that calls LoadAsset with its path when that holds nothing live.
// The engine reads a path's file once and caches it; this base adds no cache of its own.
#include "engine/scene/Resources.h"

#include <string>

template <class T>
class DataAsset : public engine::ScriptableObject {
public:
    // Null when nothing is stored at the path or it is of another class.
    static T* LoadAsset(const std::string& path) { return engine::Resources::Load<T>(path); }
};
