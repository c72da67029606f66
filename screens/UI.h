#pragma once
// The screen base: every screen is a behaviour on the root of its object, opened by class through
// Show and kept on a stack by the base. The stack, pool and roots join here with the screen code;
// until then Show records what was asked (requests()) and opens nothing.
#include "foundation/CallHistory.h"
#include "engine/core/Component.h"
#include "engine/scene/Transform.h"
#include "foundation/TypeNameTool.h"

#include <string>
#include <vector>

class UI : public engine::Behaviour {
public:
    enum class RootChannel : int { _2D = 0, _3D = 1 };

    static constexpr const char* ASSET_PATH = "Prefab/UI/";
    static constexpr const char* ROOT_2D_NAME = "UI Root (2D)";
    static constexpr const char* ROOT_3D_NAME = "UI Root (3D)";

    // Which root takes new screens.
    static RootChannel rootChannel;

    // Opens the screen of class T (named after the class) under `parent`, or the current root
    // when null, and returns it; none while no screen template exists.
    template <class T>
    static T* Show(engine::Transform* parent = nullptr) {
        RecordShow(TypeNameTool::Of<T>(), parent);
        return nullptr;
    }

    static CallHistory& requests();

protected:
    static void RecordShow(const std::string& name, engine::Transform* parent);
};

// The base of full screens: adds the camera-change and back hooks.
class UI_BasicMonitor : public UI {
public:
    virtual void OnChangeCamera() {}
    virtual void OnBack() {}
};
