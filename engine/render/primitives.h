// Generated meshes with normals and uvs, centred on the origin unless said otherwise.
// Triangles follow the mesh_data.h winding rule (clockwise seen from outside). The default
// tessellations are modest on purpose: a software rasteriser pays for every triangle.
#pragma once

#include <memory>

#include "engine/render/mesh_data.h"

namespace sb {

std::shared_ptr<MeshData> MakeBox(Vec3 size = Vec3::One());
std::shared_ptr<MeshData> MakeSphere(float radius = 0.5f, int segments = 20, int rings = 14);
// Along y, total height including the caps.
std::shared_ptr<MeshData> MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 5);
std::shared_ptr<MeshData> MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 20);
// Base at y = 0, tip at y = height.
std::shared_ptr<MeshData> MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 20);
// In the x-z plane facing up.
std::shared_ptr<MeshData> MakePlane(float sizeX = 1.0f, float sizeZ = 1.0f, int subdivisions = 1);
// Around the y axis.
std::shared_ptr<MeshData> MakeTorus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 28, int sides = 10);
std::shared_ptr<MeshData> MakeRoundedBox(Vec3 size = Vec3::One(), float radius = 0.1f, int segments = 2);

// Fills `normals` with smooth area-weighted vertex normals from the triangles.
void ComputeNormals(MeshData& mesh);

// A material of one colour (a small convenience for builders and tests).
std::shared_ptr<MaterialData> MakeMaterial(Color base, Color emissive = Color::Black());

}  // namespace sb
