// The generated built-in models: every avatar imports, instantiates as RootNode/AVATAR with the
// bones the dressing code finds by child order and name prefix, carries every clip the fighters
// and dances play, is skinned to its bones in a consistent bind pose, and stands about 1.8-2
// units tall on y = 0 facing +z. Hats import as small static models that fit the head. The bumper
// car, seated the way the game seats it, stands upright on the ground facing +z.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/render/render.h"
#include "tests/assets/glb_fixture.h"

namespace sb {
namespace {

const char* kClips[] = {"Idle",  "IdleB",  "Run",    "RunB",   "Attack", "AttackB", "Won",       "WonB",
                        "Dance", "Dance0", "Dance1", "Dance2", "Dance3", "Dance4",  "CarSitting"};

// Every avatar at full and (unless `full` only) at low detail: the low-detail models must rig,
// pose and stand as the full ones do (animated by the full ones' clips: they carry none).
std::vector<std::string> AvatarFiles(bool full = false) {
  std::vector<std::string> files;
  for (const char* detail : {"", "_low"}) {
    if (full && *detail) continue;
    files.push_back(test::AssetDir() + "/Models/NpcBitmoji" + detail + ".glb");
    for (int i = 0; i < 8; ++i)
      files.push_back(test::AssetDir() + "/Models/Avatars/Avatar" + std::to_string(i) + detail + ".glb");
  }
  return files;
}

size_t BodyTriangles(const ModelData& m) {
  size_t n = 0;
  for (const ModelMesh& mesh : m.meshes)
    for (const auto& p : mesh.primitives) n += p.mesh->indices.size() / 3;
  return n;
}

ModelPtr Load(const std::string& path) {
  std::vector<uint8_t> bytes = test::ReadFile(path);
  std::string err;
  ModelPtr m = ImportGlb(bytes.data(), bytes.size(), &err);
  EXPECT_TRUE(m) << path << ": " << err;
  return m;
}

bool StartsWith(const std::string& s, char c) { return !s.empty() && s[0] == c; }

// The searches the dressing code runs from the animated node.
Object* LastChildWithChildren(Object* anim) {
  Object* found = nullptr;
  for (Object* c : anim->Children())
    if (c->ChildCount() > 0 && c->ActiveSelf()) found = c;
  return found;
}
Object* LastChildStarting(Object* o, char c) {
  Object* found = nullptr;
  if (o)
    for (Object* ch : o->Children())
      if (StartsWith(ch->Name(), c)) found = ch;
  return found;
}
Object* Walk(Object* o, std::initializer_list<size_t> steps) {
  for (size_t s : steps) o = o ? o->Child(s) : nullptr;
  return o;
}

TEST(AvatarModels, BonesAreFoundByTheDressingSearches) {
  for (const std::string& file : AvatarFiles()) {
    SCOPED_TRACE(file);
    ModelPtr m = Load(file);
    if (!m) continue;
    Engine engine;
    std::string err;
    Object* root = InstantiateModel(engine, *m, nullptr, &err);
    ASSERT_TRUE(root) << err;
    Object* anim = root->Find("RootNode/AVATAR");
    ASSERT_TRUE(anim);
    Object* top = LastChildWithChildren(anim);
    ASSERT_TRUE(top);
    Object* bomb = Walk(LastChildStarting(LastChildStarting(top, 'C'), 'L'), {0, 0, 0});
    Object* head = Walk(top, {0, 1, 0});
    Object* hand = Walk(top, {0, 2, 0, 0, 0});
    ASSERT_TRUE(bomb && head && hand);
    EXPECT_EQ(bomb->Name(), "L_Hand");
    EXPECT_EQ(head->Name(), "C_Head");
    EXPECT_EQ(hand->Name(), "R_Hand");
    // The hand that punches is on the avatar's right (+x), the head above the hands.
    EXPECT_GT(hand->Position().x, 0.1f);
    EXPECT_LT(bomb->Position().x, -0.1f);
    EXPECT_GT(head->Position().y, 1.1f);
  }
}

TEST(AvatarModels, CarryEveryClipBoundToBonesBelowTheAnimatedNode) {
  for (const std::string& file : AvatarFiles(true)) {
    SCOPED_TRACE(file);
    ModelPtr m = Load(file);
    if (!m) continue;
    Engine engine;
    Object* root = InstantiateModel(engine, *m, nullptr, nullptr);
    ASSERT_TRUE(root);
    auto* clips = root->Get<ModelClips>();
    ASSERT_TRUE(clips);
    Object* anim = root->Find("RootNode/AVATAR");
    for (const char* name : kClips) {
      ClipPtr clip = clips->Find(name);
      ASSERT_TRUE(clip) << name;
      EXPECT_GT(clip->length, 0.3f) << name;
      EXPECT_EQ(clip->loop, std::string(name).rfind("Attack", 0) != 0) << name;
      for (const Curve& c : clip->curves) {
        EXPECT_TRUE(anim->Find(c.path)) << name << " " << c.path;
        if (clip->loop) {  // a looping clip ends where it starts
          Vec4 a = c.values.front(), b = c.values.back();
          if (c.property == CurveProperty::LocalRotation)
            EXPECT_TRUE(Approx(Quat{a.x, a.y, a.z, a.w}, Quat{b.x, b.y, b.z, b.w}, 1e-3f)) << name << " " << c.path;
          else
            EXPECT_TRUE(Approx(Vec3{a.x, a.y, a.z}, Vec3{b.x, b.y, b.z}, 1e-3f)) << name << " " << c.path;
        }
      }
    }
  }
}

// Largest change of a bone's rotation (degrees from its first key) or of the hips' height.
float Swing(const Clip& clip, const std::string& pathEnd) {
  float best = 0;
  for (const Curve& c : clip.curves) {
    if (c.path.size() < pathEnd.size() || c.path.compare(c.path.size() - pathEnd.size(), pathEnd.size(), pathEnd))
      continue;
    for (const Vec4& v : c.values) {
      if (c.property == CurveProperty::LocalRotation) {
        Vec4 a = c.values.front();
        best = std::max(best, Angle(Quat{a.x, a.y, a.z, a.w}, Quat{v.x, v.y, v.z, v.w}));
      } else if (c.property == CurveProperty::LocalPosition) {
        best = std::max(best, std::fabs(v.y - c.values.front().y) * 100);  // centimetres
      }
    }
  }
  return best;
}

TEST(AvatarModels, ClipsAreLivelyAndDancesDistinct) {
  ModelPtr m = Load(AvatarFiles()[0]);
  ASSERT_TRUE(m);
  EXPECT_GT(Swing(*m->FindClip("Run"), "R_UpperArm"), 35.0f);   // arm swing
  EXPECT_GT(Swing(*m->FindClip("Run"), "C_Hips"), 3.0f);        // bounce, in cm
  EXPECT_GT(Swing(*m->FindClip("Attack"), "R_UpperArm"), 90.0f); // wind-up to full reach
  EXPECT_GT(Swing(*m->FindClip("Attack"), "C_Spine"), 40.0f);    // twist through
  EXPECT_GT(Swing(*m->FindClip("Idle"), "C_Spine"), 1.0f);       // breathing
  EXPECT_GT(Swing(*m->FindClip("Won"), "C_Hips"), 10.0f);        // jumps for joy

  // Each dance moves differently: compare the right arm's key poses clip against clip.
  const char* dances[] = {"Dance", "Dance0", "Dance1", "Dance2", "Dance3", "Dance4"};
  auto armAt = [&](const Clip& clip, float u) {
    for (const Curve& c : clip.curves)
      if (c.property == CurveProperty::LocalRotation && c.path.find("R_UpperArm") != std::string::npos) {
        Vec4 v = c.values[size_t(u * float(c.values.size() - 1))];
        return Quat{v.x, v.y, v.z, v.w};
      }
    return Quat::Identity();
  };
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) {
      const Clip &ca = *m->FindClip(dances[a]), &cb = *m->FindClip(dances[b]);
      float diff = 0;
      for (float u : {0.0f, 0.25f, 0.5f, 0.75f}) diff = std::max(diff, Angle(armAt(ca, u), armAt(cb, u)));
      EXPECT_GT(diff, 20.0f) << dances[a] << " vs " << dances[b];
    }
}

// Puts the instantiated avatar in the pose of `clip` at key `frame` and returns the hands' world
// heights and spacing.
struct Hands {
  float left, right, apart;
};
Hands HandsAt(Object* anim, const Clip& clip, size_t frame) {
  for (const Curve& c : clip.curves) {
    Object* o = anim->Find(c.path);
    Vec4 v = c.values[std::min(frame, c.values.size() - 1)];
    if (c.property == CurveProperty::LocalRotation) o->SetLocalRotation({v.x, v.y, v.z, v.w});
    if (c.property == CurveProperty::LocalPosition) o->SetLocalPosition({v.x, v.y, v.z});
    if (c.property == CurveProperty::LocalScale) o->SetLocalScale({v.x, v.y, v.z});
  }
  Vec3 l = anim->FindDeep("L_Hand")->Position(), r = anim->FindDeep("R_Hand")->Position();
  return {l.y, r.y, Distance(l, r)};
}

TEST(AvatarModels, BombClipsHoldBothHandsOverheadAndOthersDoNot) {
  ModelPtr m = Load(AvatarFiles()[0]);
  ASSERT_TRUE(m);
  Engine engine;
  Object* root = InstantiateModel(engine, *m, nullptr, nullptr);
  ASSERT_TRUE(root);
  Object* anim = root->Find("RootNode/AVATAR");
  // Wrists above the eyes; in the bomb lunge the arms swing forward but stay above the neck.
  float head = anim->FindDeep("C_Head")->Position().y;
  struct Case {
    const char* clip;
    float wristAboveHeadBone;
  };
  for (Case c : {Case{"IdleB", 0.33f}, Case{"RunB", 0.33f}, Case{"WonB", 0.33f}, Case{"AttackB", 0.0f}}) {
    const Clip& clip = *m->FindClip(c.clip);
    for (size_t f = 0; f < clip.curves[0].values.size(); f += 3) {
      Hands h = HandsAt(anim, clip, f);
      EXPECT_GT(std::min(h.left, h.right), head + c.wristAboveHeadBone) << c.clip << " frame " << f;
      EXPECT_LT(h.apart, 0.5f) << c.clip << " frame " << f;  // together, around the bomb
    }
  }
  for (const char* name : {"Idle", "Run"}) {
    Hands h = HandsAt(anim, *m->FindClip(name), 0);
    EXPECT_LT(std::max(h.left, h.right), 1.2f) << name;
  }
}

TEST(AvatarModels, SkinMatchesTheBonesAndTheBodyStandsOnTheGround) {
  for (const std::string& file : AvatarFiles()) {
    SCOPED_TRACE(file);
    ModelPtr m = Load(file);
    if (!m) continue;
    Engine engine;
    Object* root = InstantiateModel(engine, *m, nullptr, nullptr);
    ASSERT_TRUE(root);
    Object* body = root->Find("RootNode/AVATAR/Body");
    ASSERT_TRUE(body);
    auto* skin = body->Get<SkinnedMeshRenderer>();
    ASSERT_TRUE(skin && skin->mesh && skin->material);
    ASSERT_EQ(skin->bones.size(), 19u);
    ASSERT_EQ(skin->inverseBind.size(), 19u);
    for (size_t i = 0; i < skin->bones.size(); ++i) {
      Object* bone = skin->bones[i];
      ASSERT_TRUE(bone);
      EXPECT_TRUE(bone->IsChildOf(root->Find("RootNode/AVATAR")));
      // At rest, bone world pose times its inverse bind is the identity.
      Mat4 id = bone->WorldMatrix() * skin->inverseBind[i];
      for (int k = 0; k < 16; ++k) EXPECT_NEAR(id.m[k], Mat4::Identity().m[k], 1e-4f) << bone->Name();
    }
    const MeshData& mesh = *skin->mesh;
    ASSERT_TRUE(mesh.IsSkinned());
    EXPECT_EQ(mesh.colors.size(), mesh.positions.size());
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
      Vec3 p = mesh.positions[v];
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      float sum = 0;
      for (size_t k = 0; k < 4; ++k) {
        sum += mesh.weights[v][k];
        EXPECT_LT(mesh.joints[v][k], 19);
      }
      EXPECT_NEAR(sum, 1.0f, 1e-3f);
    }
    EXPECT_NEAR(lo.y, 0.0f, 0.02f);
    EXPECT_GT(hi.y, 1.75f);
    EXPECT_LT(hi.y, 2.0f);
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 0.05f);  // symmetric
    EXPECT_LT(hi.x - lo.x, 1.0f);
    // Facing +z: the shoes point forward.
    float footZ = 0;
    int footVerts = 0;
    for (size_t v = 0; v < mesh.positions.size(); ++v)
      if (mesh.positions[v].y < 0.12f) footZ += mesh.positions[v].z, ++footVerts;
    ASSERT_GT(footVerts, 0);
    EXPECT_GT(footZ / float(footVerts), 0.02f);
    EXPECT_GT(hi.z, 0.25f);
    // Imported, front faces follow the engine's winding: the cross product of the edges points
    // out of the body, along the vertex normals (drawn inside out, the neck showed through the
    // chin and the arms through the shirt).
    int agree = 0, tris = int(mesh.indices.size() / 3);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
           c = mesh.positions[mesh.indices[t + 2]];
      Vec3 n = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] + mesh.normals[mesh.indices[t + 2]];
      if (Dot(Cross(b - a, c - a), n) >= 0) ++agree;
    }
    EXPECT_EQ(agree, tris);
  }
}

// Far fighters wear the low-detail model's mesh: about 1,500 triangles (a few hundred more where
// glasses or curls add many small parts), a good deal fewer than the full model's, on the same
// skeleton; it carries no clips (the full model's animate it), so it is quick to read.
TEST(AvatarModels, EachAvatarHasALowDetailTwin) {
  for (const std::string& stem : {std::string("/Models/NpcBitmoji"), std::string("/Models/Avatars/Avatar0"),
                                  std::string("/Models/Avatars/Avatar7")}) {
    SCOPED_TRACE(stem);
    ModelPtr full = Load(test::AssetDir() + stem + ".glb"), low = Load(test::AssetDir() + stem + "_low.glb");
    if (!full || !low) continue;
    EXPECT_LE(BodyTriangles(*low), stem.back() == '7' ? 2000u : 1500u);
    EXPECT_GT(BodyTriangles(*low), 800u) << "still a figure, not a few boxes";
    EXPECT_GT(BodyTriangles(*full), 3 * BodyTriangles(*low));
    EXPECT_TRUE(low->clips.empty());
    EXPECT_FALSE(full->clips.empty());
    EXPECT_TRUE(FitsAsLowDetail(*full, *low));
  }
}

TEST(AvatarModels, HatsAreSmallStaticModels) {
  for (const char* name : {"Cap", "Crown", "PartyHat", "Beanie", "TopHat"}) {
    SCOPED_TRACE(name);
    ModelPtr m = Load(test::AssetDir() + "/Models/Hats/" + name + ".glb");
    if (!m) continue;
    Engine engine;
    Object* root = InstantiateModel(engine, *m, nullptr, nullptr);
    ASSERT_TRUE(root);
    Object* hat = root->Find(std::string("RootNode/") + name);
    ASSERT_TRUE(hat);
    auto* r = hat->Get<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    EXPECT_FALSE(r->mesh->IsSkinned());
    // Modelled around the head centre: above the eyes, reaching over the top of the head.
    float lo = 1e9f, hi = -1e9f, wide = 0;
    for (Vec3 p : r->mesh->positions) {
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
      wide = std::max(wide, std::fabs(p.x));
    }
    EXPECT_GT(lo, 0.0f);
    EXPECT_GT(hi, 0.28f);
    EXPECT_LT(hi, 0.8f);
    EXPECT_LT(wide, 0.45f);
  }
}

TEST(AvatarModels, TheBumperCarSeatedStandsUprightFacingForward) {
  ModelPtr m = Load(test::AssetDir() + "/Models/Cars/BumperCar.glb");
  if (!m) return;
  Engine engine;
  Object* root = InstantiateModel(engine, *m, nullptr, nullptr);
  ASSERT_TRUE(root);
  root->SetLocalEuler({-90, 0, 0});
  Object* body = root->Find("RootNode/Body");
  Object* trim = root->Find("RootNode/Trim");
  ASSERT_TRUE(body && trim) << "the paintable shell and the trim are separate parts";
  // Seated: bounds in the seat's frame, and the front is where the headlights are (+z).
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  Vec3 topAt;
  for (Object* part : {body, trim}) {
    auto* r = part->Get<MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    EXPECT_FALSE(r->mesh->IsSkinned());
    for (Vec3 p : r->mesh->positions) {
      Vec3 w = part->TransformPoint(p);
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
      if (w.y >= hi.y) topAt = w;
    }
  }
  EXPECT_NEAR(lo.y, 0.0f, 0.03f) << "on the ground";
  EXPECT_GT(hi.y, 1.5f) << "the pole stands up";
  EXPECT_LT(topAt.z, -0.4f) << "the pole is at the back";
  EXPECT_NEAR(hi.x, 0.96f, 0.05f) << "the ring's side half-width";
  EXPECT_NEAR(hi.z, 1.02f, 0.05f) << "the ring's front half-length";
  EXPECT_NEAR(lo.x, -hi.x, 0.05f) << "symmetric";
}

}  // namespace
}  // namespace sb
