// What a renderer may skip: the vertex ranges a mesh was rewritten in, and a material's
// properties, read once per change.
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

using namespace engine;

namespace {

// Checks the change tracking that lets users of a Mesh or Material redo only the work an edit
// calls for. A mesh reader keeps the version it last saw and asks for the vertices rewritten
// since, getting either one range or the answer that it must take the whole mesh. The tests follow
// direct writes to the vertices with a Mark call, which moves the version. Material properties and
// renderer bounds are instead read again after edits and must show the new values.
std::unique_ptr<Mesh> MeshOf(int vertices) {
    auto m = std::make_unique<Mesh>("m");
    m->vertices.resize(static_cast<size_t>(vertices));
    m->MarkChanged();
    return m;
}

// Gives the range as first vertex and one past the last. An empty range, (0, 0), means there is
// nothing to upload, while nullopt means that everything must be. The -1 start values make a range
// that was never filled in fail the comparison.
std::optional<std::pair<int, int>> Since(const Mesh& m, std::uint64_t v) {
    int s = -1, e = -1;
    if (!m.ChangedVerticesSince(v, s, e)) return std::nullopt;
    return std::make_pair(s, e);
}

TEST(MeshEdits, RangesSinceAVersionOrAWholeUpload) {
    auto owned = MeshOf(100);
    Mesh& m = *owned;
    std::uint64_t start = m.version();
    EXPECT_EQ(Since(m, start), std::make_pair(0, 0));  // nothing since
    m.MarkVerticesChanged(10, 4);
    std::uint64_t afterFirst = m.version();
    EXPECT_GT(afterFirst, start);
    m.MarkVerticesChanged(40, 8);
    // Edits are joined into one span: 10 to 14 and 40 to 48 give 10 to 48, including the untouched
    // vertices between them.
    EXPECT_EQ(Since(m, start), std::make_pair(10, 48));      // both edits
    EXPECT_EQ(Since(m, afterFirst), std::make_pair(40, 48));  // the second only
    // Ranges are clipped to the vertices there are; an empty one still moves the version.
    m.MarkVerticesChanged(96, 10);
    // The edit would end at 96 + 10 = 106 and is cut to the 100 vertices there are, then joined
    // with the one starting at 40.
    EXPECT_EQ(Since(m, afterFirst), std::make_pair(40, 100));
    std::uint64_t beforeEmpty = m.version();
    // Vertices -5 to -3 all lie before the first one, so nothing is left of the range.
    m.MarkVerticesChanged(-5, 3);
    EXPECT_GT(m.version(), beforeEmpty);
    EXPECT_EQ(Since(m, beforeEmpty), std::make_pair(0, 0));
    // A whole change: readers from before it upload everything; from it on, ranges again.
    m.MarkChanged();
    EXPECT_EQ(Since(m, afterFirst), std::nullopt);
    std::uint64_t whole = m.version();
    m.MarkVerticesChanged(0, 1);
    EXPECT_EQ(Since(m, whole), std::make_pair(0, 1));
    // One version earlier is still before the whole change, so the small edit after it does not
    // bring a range back.
    EXPECT_EQ(Since(m, whole - 1), std::nullopt);
    // A version the mesh never had is not trusted.
    EXPECT_EQ(Since(m, m.version() + 1), std::nullopt);
}

TEST(MeshEdits, AReaderFarBehindUploadsEverything) {
    auto owned = MeshOf(1000);
    Mesh& m = *owned;
    std::uint64_t old = m.version();
    // Together these edits cover only vertices 0 to 799 of 1000, yet a reader this many edits
    // behind gets no range at all.
    for (int i = 0; i < 200; ++i) m.MarkVerticesChanged(i * 4, 4);
    EXPECT_EQ(Since(m, old), std::nullopt);
    // A recent reader still gets its range.
    std::uint64_t recent = m.version();
    m.MarkVerticesChanged(900, 4);
    EXPECT_EQ(Since(m, recent), std::make_pair(900, 904));
}

TEST(MaterialResolved, FollowsEveryChange) {
    Material m(Shader::Find("Unlit/Color"));
    // Reading the defaults first matters: a result kept from here and not renewed by the setters
    // would fail the checks further down.
    EXPECT_EQ(m.resolved().color, Color::white());
    EXPECT_FLOAT_EQ(m.resolved().alpha, 1);
    EXPECT_FLOAT_EQ(m.resolved().cutoff, 0.5f);
    EXPECT_FALSE(m.resolved().hasTint);
    EXPECT_EQ(m.resolved().mainTexture, nullptr);

    auto tex = std::make_shared<Texture>(2, 2);
    m.SetColor(Color::red());
    m.SetFloat("_Alpha", 0.25f);
    m.SetFloat("_Cutoff", 0.1f);
    m.SetColor("_TintColor", Color(1, 1, 1, 0.5f));
    m.SetColor("_EmissionColor", Color(0.1f, 0.2f, 0.3f));
    m.SetMainTexture(tex);
    m.SetMainTextureScale({2, 3});
    m.SetMainTextureOffset({0.5f, 0.25f});
    const Material::Resolved& r = m.resolved();
    EXPECT_EQ(r.color, Color::red());
    EXPECT_FLOAT_EQ(r.alpha, 0.25f);
    EXPECT_FLOAT_EQ(r.cutoff, 0.1f);
    EXPECT_TRUE(r.hasTint);
    EXPECT_EQ(r.emission, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(r.mainTexture, tex.get());
    EXPECT_EQ(r.textureScale, Vector2(2, 3));
    EXPECT_EQ(r.textureOffset, Vector2(0.5f, 0.25f));

    // A copy of the properties is a change too.
    Material other(Shader::Find("Unlit/Color"));
    other.SetColor(Color::blue());
    m.CopyPropertiesFrom(other);
    EXPECT_EQ(m.resolved().color, Color::blue());
    // The copy replaces the properties instead of merging them: the other material has no texture,
    // so the one set earlier is gone.
    EXPECT_EQ(m.resolved().mainTexture, nullptr);
}

TEST(MeshRendererBounds, FollowTheTransformTheParentAndTheMesh) {
    engine::testing::TestWorld tw;
    auto mesh = std::make_shared<Mesh>("box");
    // Two opposite corners are enough to fix the bounds, here a cube of side 2.
    mesh->vertices = {{-1, -1, -1}, {1, 1, 1}};
    mesh->triangles() = {0, 1, 0};
    mesh->MarkChanged();
    GameObject* parent = GameObject::Create("parent");
    GameObject* go = GameObject::Create("shown", parent->transform());
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->bounds().center, Vector3::zero());
    go->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(r->bounds().center, Vector3(1, 0, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    // The parent's scale applies to the child's offset as well as its size: centre 1 * 2 = 2, size
    // 2 * 2 = 4.
    EXPECT_EQ(r->bounds().center, Vector3(2, 0, 0));
    EXPECT_EQ(r->bounds().size(), Vector3(4, 4, 4));
    mesh->vertices[1] = {3, 1, 1};
    mesh->MarkVerticesChanged(1, 1);
    // The moved corner is at (3 + 1) * 2 = 8 in x, and 1 * 2 = 2 in y and z.
    EXPECT_EQ(r->bounds().max(), Vector3(8, 2, 2));
    // Another mesh of the same version.
    auto other = std::make_shared<Mesh>("small");
    other->vertices = {{0, 0, 0}, {0.5f, 0.5f, 0.5f}};
    other->triangles() = {0, 1, 0};
    while (other->version() < mesh->version()) other->MarkChanged();
    // The loop has raised the new mesh's version to the old one's, so bounds remembered by version
    // number alone would stay stale. The right maximum is (0.5 + 1) * 2 = 3 in x and 0.5 * 2 = 1
    // in the others.
    go->GetComponent<MeshFilter>()->SetSharedMesh(other);
    EXPECT_EQ(r->bounds().max(), Vector3(3, 1, 1));
}

}  // namespace
