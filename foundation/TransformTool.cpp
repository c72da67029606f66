/*
 * Changes single components of a transform, measures signed angles and looks up objects by name. A
 * single-axis setter reads the whole vector, replaces one component and writes it back, because
 * the transform is written a whole vector at a time. Those setters and the translate calls need a
 * non-null transform, while PositionXY and the transform form of AngleSigned accept null.
 */
#include "foundation/TransformTool.h"

#include <cmath>

using engine::Transform;
using engine::Vector3;

void TransformTool::PositionXY(Transform* t1, const Transform* t2) {
    if (!t1 || !t2) return;
    Vector3 p = t2->position();
    t1->SetPosition(Vector3(p.x, p.y, t1->position().z));
}

void TransformTool::LocalPosition(Transform* t, float x, float y) { t->SetLocalPosition(Vector3(x, y, t->localPosition().z)); }
void TransformTool::LocalPosition(Transform* t, float x, float y, float z) { t->SetLocalPosition(Vector3(x, y, z)); }
void TransformTool::LocalPositionX(Transform* t, float v) { Vector3 p = t->localPosition(); p.x = v; t->SetLocalPosition(p); }
void TransformTool::LocalPositionY(Transform* t, float v) { Vector3 p = t->localPosition(); p.y = v; t->SetLocalPosition(p); }
void TransformTool::LocalPositionZ(Transform* t, float v) { Vector3 p = t->localPosition(); p.z = v; t->SetLocalPosition(p); }

void TransformTool::LocalEulerAnglesX(Transform* t, float v) { Vector3 e = t->localEulerAngles(); e.x = v; t->SetLocalEulerAngles(e); }
void TransformTool::LocalEulerAnglesY(Transform* t, float v) { Vector3 e = t->localEulerAngles(); e.y = v; t->SetLocalEulerAngles(e); }
void TransformTool::LocalEulerAnglesZ(Transform* t, float v) { Vector3 e = t->localEulerAngles(); e.z = v; t->SetLocalEulerAngles(e); }

void TransformTool::LocalScale(Transform* t, float x, float y) { t->SetLocalScale(Vector3(x, y, t->localScale().z)); }
void TransformTool::LocalScale(Transform* t, float x, float y, float z) { t->SetLocalScale(Vector3(x, y, z)); }
void TransformTool::LocalScaleX(Transform* t, float v) { Vector3 s = t->localScale(); s.x = v; t->SetLocalScale(s); }
void TransformTool::LocalScaleY(Transform* t, float v) { Vector3 s = t->localScale(); s.y = v; t->SetLocalScale(s); }
void TransformTool::LocalScaleZ(Transform* t, float v) { Vector3 s = t->localScale(); s.z = v; t->SetLocalScale(s); }

void TransformTool::TranslateX(Transform* t, float v) { t->Translate(Vector3(v, 0, 0), engine::Space::Self); }
void TransformTool::TranslateY(Transform* t, float v) { t->Translate(Vector3(0, v, 0), engine::Space::Self); }
void TransformTool::TranslateZ(Transform* t, float v) { t->Translate(Vector3(0, 0, v), engine::Space::Self); }

// The lengths of from and to cancel out, since both arguments of atan2 scale with them, but axis
// must have length 1 because it scales only the first. The factor turns radians into degrees. From
// (0,1,0) to (1,0,0) about (0,0,1), the cross product is (0,0,-1) and the dot product 0, which
// gives -90.
float TransformTool::AngleSigned(Vector3 from, Vector3 to, Vector3 axis) {
    // The vector tools' formula, written here so this file needs only the engine's vectors.
    return std::atan2(Vector3::Dot(axis, Vector3::Cross(from, to)), Vector3::Dot(from, to)) * 57.29578f;
}

float TransformTool::AngleSigned(const Transform* t, const Transform* target) {
    // A missing transform reads as 0, the same answer as a target straight along the up direction.
    if (!t || !target) return 0.0f;
    return AngleSigned(t->up(), target->position() - t->position(), Vector3(0, 0, 1));
}

engine::GameObject* TransformTool::Find(const std::string& name) {
    // An empty name is answered here without a scene search.
    if (name.empty()) return nullptr;
    return engine::GameObject::Find(name);
}
