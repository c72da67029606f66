#pragma once
// The run-long sound manager: every sound of the game, music included, is played here by its audio
// ID from an authored table of items grouped into volume categories (0 music, 1 effects), on
// pooled playing objects. Three factors act on every sound beside its fade: the item's own volume
// range, its category's volume and allVolume (silenced while a race or the app is paused).
#include "foundation/AudioHandle.h"
#include "foundation/SingletonService.h"

#include "engine/scene/Resources.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Transform;
}  // namespace engine

class AudioObject;

class AudioController : public SingletonService<AudioController> {
public:
    struct Category {
        std::string ID;
        float volume = 1.0f;
    };

    struct Item {
        enum class PickClipMode { Sequence = 0, Random = 1 };

        std::string categoryID;
        Category* category = nullptr;  // linked when the manager starts
        std::string ID;
        float volume = 1.0f;      // default user volume 0..1
        float minVolume = 0.0f;   // source volume at user volume 0
        float maxVolume = 1.0f;
        float diffVolume = 1.0f;  // max - min
        float pitch = 0.0f;       // default user pitch 0..1
        float minPitch = 1.0f;    // source pitch at user pitch 0
        float maxPitch = 2.0f;
        float diffPitch = 1.0f;   // max - min
        bool fadeIn = false;
        float fadeInTime = 0.1f;
        PickClipMode pickClipMode = PickClipMode::Sequence;
        bool loop = false;
        std::vector<std::shared_ptr<engine::AudioClip>> clips{nullptr};
        bool show = true;

        // Fields present in the JSON only; clips are file paths under assets/. Without an explicit
        // diffVolume/diffPitch the spans are max - min.
        void Deserialize(const engine::Json& json);
        bool hasClips() const;
    };

    static inline const std::string ASSET_PATH = "Prefab/Manager/AudioController";
    static constexpr int DEFAULT_POOL_SIZE = 30;
    static constexpr int DEFAULT_POOL_BLOCK_SIZE = 5;

    AudioController();

    // The registered manager; made from ASSET_PATH (kept across scene loads) when none is live.
    static AudioController* instance();
    // Registers a manager that already exists in the first scene.
    static void AllocInstance(AudioController* instance);

    // The template of a playing object; without one a plain object with an audio source is made.
    engine::Ref<AudioObject> baseAudioObject;
    float allVolume = 1.0f;
    bool applicationPause = false;
    // A deque, so the items' category links stay valid when a category is added.
    std::deque<Category> categorys;
    std::vector<Item> items;
    int itemCount = 0;

    // Reads categories, items and itemCount from a data file (assets/Resources/<path>.json).
    // Returns false when the file is missing or not a table.
    bool LoadTable(const std::string& path = ASSET_PATH);
    void Deserialize(const engine::Json& json);

    // The first of the first itemCount items with that ID (exact, case-sensitive), or null.
    Item* IDToBaseItem(const std::string& ID);

    // Plays with the item's default volume and pitch and its own fade-in settings.
    AudioHandle Play(const std::string& ID, engine::Transform* parent = nullptr);
    AudioHandle Play(const std::string& ID, engine::Transform* parent, float volume, float pitch = 0.0f);
    AudioHandle Play(Item* item, engine::Transform* parent = nullptr);
    AudioHandle Play(Item* item, engine::Transform* parent, float volume, float pitch = 0.0f);
    // Fades in over fadeInTime whatever the item's fadeIn says.
    AudioHandle PlayFadeIn(const std::string& ID, engine::Transform* parent, float fadeInTime);

    // The pool: a slot holds an idle object or nothing.
    int poolCount() const { return _poolCount; }
    int pooledObjectCount() const;
    // An object that has stopped comes back here.
    void ReturnToPool(AudioObject* object);

    void OnApplicationPause(bool pause) override;

protected:
    void OnInstance() override;

private:
    AudioHandle Start(Item* item, engine::Transform* parent, float volume, float pitch, bool fadeIn,
                      float fadeInTime);
    AudioObject* TakeFromPool();
    AudioObject* NewAudioObject();

    static inline engine::Ref<AudioController> _instance;
    std::vector<engine::Ref<AudioObject>> _pools;
    int _poolCount = 0;
};
