/*
 * Decides, each time a hint object is enabled, whether it stays up or hides itself, and moves the
 * shared TutIndex on when a shown hint is disabled.
 */
#include "lobby/DumbTut.h"

#include "data/GameData.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"

void DumbTut::OnEnable() {
    if (GameData::instance()->numLevelUnlock > 1) {
        CloseTut();
        return;
    }
    const int next = TutIndex.get();
    if (tutId == next) {
        if (next != 0) {
            isShowTut = true;
            return;
        }
        if (platform::PlayerPrefs::GetInt(SHOWN_KEY, 0) != 1) {
            platform::PlayerPrefs::SetInt(SHOWN_KEY, 1);
            platform::PlayerPrefs::Save();
            isShowTut = true;
            return;
        }
    }
    // Deactivating here also ends in OnDisable, but isShowTut is still false, so a hint that never
    // showed leaves TutIndex alone.
    gameObject()->SetActive(false);
}

void DumbTut::OnDisable() {
    if (engine::GameObject* h = hand.get()) h->SetActive(false);
    if (isShowTut) {
        // Counted once: the hint hiding itself when shown again must not skip the next one.
        isShowTut = false;
        TutIndex = TutIndex.get() + 1;
    }
}

void DumbTut::CloseTut() {
    gameObject()->SetActive(false);
    engine::Debug::Log("U");
}
