#pragma once
// Opening the campaign up to a level for testing: the levels before it won with three stars, the
// level itself the newest unlocked one, not yet won. Saved in one batch.
class LevelCheats {
public:
    // n is clamped to 1..the number of levels; with lockLater the levels after it become locked,
    // else they keep their stars. Returns the n used; 0 when there is no campaign.
    static int UnlockTo(int n, bool lockLater);
    // Loads the active scene again, so every screen shows the new state.
    static void ReloadActiveScene();
};
