#pragma once
// Writes every engine notification its scene object receives to the log, one switch per
// notification: the notification's name, "() " or its argument in parentheses and a blank, then the
// object's name. The per-frame, object-rendering, immediate-mode and editor-drawing switches start
// off. Notifications the desktop engine has no such event for (inverse kinematics, audio blocks,
// image post-processing, the character controller, joint breaks, the per-object rendering and
// editor passes, the legacy network) keep their switches but are never reported.
#include "engine/core/Component.h"
#include "engine/scene/Scene.h"

#include <string>

class EventMonitor : public engine::Behaviour {
public:
    // lifecycle
    bool awake = true, start = true, onEnable = true, onDisable = true, onDestroy = true, reset = true,
         onValidate = true;
    // per frame
    bool update = false, lateUpdate = false, fixedUpdate = false;
    // application
    bool onApplicationFocus = true, onApplicationPause = true, onApplicationQuit = true, onLevelWasLoaded = true;
    // animation and audio
    bool onAnimatorIK = true, onAnimatorMove = true, onAudioFilterRead = true;
    // visibility
    bool onBecameVisible = true, onBecameInvisible = true;
    // physics
    bool onCollisionEnter = true, onCollisionStay = true, onCollisionExit = true, onTriggerEnter = true,
         onTriggerStay = true, onTriggerExit = true, onControllerColliderHit = true, onJointBreak = true,
         onParticleCollision = true;
    // pointer
    bool onMouseEnter = true, onMouseOver = true, onMouseExit = true, onMouseDown = true, onMouseDrag = true,
         onMouseUp = true, onMouseUpAsButton = true;
    // rendering
    bool onPreCull = true, onPreRender = true, onPostRender = true, onRenderImage = true;
    // rendering of the object
    bool onRenderObject = false, onWillRenderObject = false;
    // immediate-mode UI
    bool onGUI = false;
    // editor drawing
    bool onDrawGizmos = false, onDrawGizmosSelected = false;
    // legacy network
    bool onConnectedToServer = true, onServerInitialized = true, onDisconnectedFromServer = true,
         onFailedToConnect = true, onFailedToConnectToMasterServer = true, onMasterServerEvent = true,
         onNetworkInstantiate = true, onPlayerConnected = true, onPlayerDisconnected = true,
         onSerializeNetworkView = true;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnGUI() override;
    void OnMouseEnter() override;
    void OnMouseOver() override;
    void OnMouseExit() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnPreCull() override;
    void OnPreRender() override;
    void OnPostRender() override;
    void OnParticleCollision(engine::GameObject* other) override;
    void OnAnimatorMove() override;

    // The scene-loaded notification, with the scene's index.
    void OnLevelWasLoaded(int level);

private:
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void Report(bool on, const char* notification, const std::string& argument = {});
    bool _listening = false;
};
