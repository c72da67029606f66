#pragma once
// A component whose alpha a clip's "alpha" track drives (a UI node, a canvas group): the clip
// player looks for one on the track's node when it binds the clip.
namespace engine {

class AlphaAnimatable {
public:
    virtual ~AlphaAnimatable() = default;
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

}  // namespace engine
