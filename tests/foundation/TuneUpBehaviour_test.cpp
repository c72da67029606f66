/*
 * Checks how TuneUpBehaviour caches references to the components on its own object. Refresh looks
 * them up only while updateTuneUpBehaviour is on, then turns the switch off, so later calls keep
 * what was stored until someone turns it on again. Tuned adds one more kind through
 * RefreshReferences, which runs as part of the same pass. The tests build an object, refresh it,
 * change its components and compare the references before and after the next lookup.
 */
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TestWorld.h"
#include "foundation/TuneUpBehaviour.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// An empty component, used as the kind that Tuned looks up in addition to those of its base class.
class Marker : public Behaviour {};

// A subclass caching a kind of its own, as the bike model and the chase camera do.
class Tuned : public TuneUpBehaviour {
public:
    Ref<Marker> marker;

protected:
    // Runs from Refresh. It does not call the base version, and the base's own references, such as
    // audio, are still filled in the tests below.
    void RefreshReferences() override { TuneUp(marker); }
};

class TuneUp : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, so objects are created inside a world of
    // their own.
    engine::testing::TestWorld tw;
};

}  // namespace

TEST_F(TuneUp, RefreshStoresTheSiblingComponentsAndClearsTheSwitch) {
    auto* go = GameObject::Create("model");
    auto* source = go->AddComponent<AudioSource>();
    auto* marker = go->AddComponent<Marker>();
    auto* box = go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    auto* t = go->AddComponent<Tuned>();
    // The switch starts on, so the first Refresh does a lookup. Adding the component alone stores
    // nothing, as the empty audio reference shows.
    EXPECT_TRUE(t->updateTuneUpBehaviour);
    EXPECT_FALSE(t->audio);
    t->Refresh();
    EXPECT_EQ(t->audio.get(), source);
    EXPECT_EQ(t->collider.get(), box);  // any kind of collider
    EXPECT_EQ(t->rigidbody.get(), body);
    EXPECT_FALSE(t->hingeJoint);  // none on the object
    EXPECT_EQ(t->marker.get(), marker);
    EXPECT_FALSE(t->updateTuneUpBehaviour);
}

TEST_F(TuneUp, WithTheSwitchOffTheStoredReferencesStay) {
    auto* go = GameObject::Create("model");
    auto* first = go->AddComponent<Marker>();
    auto* t = go->AddComponent<Tuned>();
    t->Refresh();
    // Destroys at once, so the component is already gone when the next lines add a replacement and
    // call Refresh.
    Object::DestroyImmediate(first);
    auto* second = go->AddComponent<Marker>();
    auto* source = go->AddComponent<AudioSource>();
    t->Refresh();  // switch off: nothing looked up
    EXPECT_FALSE(t->audio);
    EXPECT_FALSE(t->marker);  // the destroyed one reads as none

    // Refresh turned the switch off after its first pass, so it must be set again before the new
    // marker and audio source can be found.
    t->updateTuneUpBehaviour = true;
    t->Refresh();
    EXPECT_EQ(t->marker.get(), second);
    EXPECT_EQ(t->audio.get(), source);

    Object::DestroyImmediate(source);
    t->updateTuneUpBehaviour = true;
    t->Refresh();
    EXPECT_FALSE(t->audio);  // cleared: the component is gone
    // The lookup that finds no audio source leaves the other kinds alone: the marker is still
    // found.
    EXPECT_EQ(t->marker.get(), second);
}

TEST_F(TuneUp, OnlyComponentsOfItsOwnObjectAreTaken) {
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<AudioSource>();
    // The parent carries an AudioSource, so a lookup that climbed the hierarchy would find it and
    // fail this test.
    auto* child = GameObject::Create("child", parent->transform());
    auto* t = child->AddComponent<Tuned>();
    t->Refresh();
    EXPECT_FALSE(t->audio);
    EXPECT_FALSE(t->marker);
}

TEST_F(TuneUp, TheRenderingKindsAreStoredToo) {
    auto* go = GameObject::Create("camera rig");
    auto* cam = go->AddComponent<Camera>();
    auto* lamp = go->AddComponent<Light>();
    go->AddComponent<MeshFilter>();
    auto* look = go->AddComponent<MeshRenderer>();
    // The order of these AddComponent calls matters: with the particle system added before the
    // mesh renderer, the check on renderer below would no longer describe the first one.
    auto* sparks = go->AddComponent<ParticleSystem>();  // a renderer too: the first renderer is kept
    auto* t = go->AddComponent<Tuned>();
    t->Refresh();
    EXPECT_EQ(t->camera.get(), cam);
    EXPECT_EQ(t->light.get(), lamp);
    EXPECT_EQ(t->particleSystem.get(), sparks);
    EXPECT_EQ(t->renderer.get(), look);  // any kind of renderer
    EXPECT_FALSE(t->animation);
    auto* clips = go->AddComponent<Animation>();
    // The Animation was added after the first pass, so it stays unknown until the switch is set
    // and Refresh runs again.
    t->updateTuneUpBehaviour = true;
    t->Refresh();
    EXPECT_EQ(t->animation.get(), clips);

    auto* bare = GameObject::Create("bare")->AddComponent<Tuned>();
    bare->Refresh();
    EXPECT_FALSE(bare->camera);
    EXPECT_FALSE(bare->light);
    EXPECT_FALSE(bare->particleSystem);
    EXPECT_FALSE(bare->renderer);
}
