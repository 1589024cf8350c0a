// avatar_gen OUT_DIR: writes the built-in models under OUT_DIR/Models:
//   NpcBitmoji.glb                 the fallback avatar the player wears without a downloaded one
//   Avatars/Avatar0..7.glb         the stock avatars bots draw from (list.txt names them in order)
//   NpcBitmoji_low.glb, Avatars/Avatar0..7_low.glb   the same at low detail (at most
//                                  kLowDetailTriangles), same skeleton, for far fighters; no
//                                  clips (the game animates the full model and only borrows the
//                                  twin's mesh, and the clips would be most of the file to read)
//   Hats/<Name>.glb                the hats (list.txt names them in order)
//   Cars/BumperCar.glb             the bumper car every fighter drives in the bumper round
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/avatars/avatar_gen.h"

using namespace sb;
using namespace sb::avatars;

namespace {

constexpr size_t kLowDetailTriangles = 1500;

std::vector<AvatarStyle> StockStyles() {
  auto hex = [](uint32_t c) { return Color::Hex(c); };
  std::vector<AvatarStyle> s(8);
  s[0] = {"Avatar0", hex(0xf5c7a1), hex(0x4a2c1a), hex(0xe8483b), hex(0xffffff), hex(0x2f4b7c), hex(0x222222),
          Hair::Spiky};
  s[0].emblem = true;
  s[1] = {"Avatar1", hex(0x8d5a3b), hex(0x151010), hex(0xf6c03d), hex(0x7a4b9c), hex(0x5b3a8c), hex(0xf2f2f2),
          Hair::Afro};
  s[1].stripe = true;
  s[2] = {"Avatar2", hex(0xffdcc2), hex(0xe0a33a), hex(0x46b37a), hex(0xfce9b0), hex(0x3a7bd5), hex(0xe84a7f),
          Hair::Ponytail};
  s[2].skirt = true;
  s[3] = {"Avatar3", hex(0xc68b5e), hex(0x2b1b12), hex(0x3d6fd6), hex(0xf5f5f5), hex(0x34373d), hex(0xd94b2b),
          Hair::Short};
  s[3].glasses = true;
  s[3].longSleeves = true;
  s[3].belt = true;
  s[4] = {"Avatar4", hex(0xf1c3a8), hex(0xd8412f), hex(0x9b59d0), hex(0x2ad0c5), hex(0x25a18e), hex(0xffd23f),
          Hair::Mohawk};
  s[4].shorts = true;
  s[4].bodyWidth = 1.1f;
  s[5] = {"Avatar5", hex(0x5e3b26), hex(0x0f0b0a), hex(0xff8a3d), hex(0x2d2d2d), hex(0x2a2a32), hex(0xf7f7f7),
          Hair::Bun};
  s[5].stripe = true;
  s[5].longSleeves = true;
  s[6] = {"Avatar6", hex(0xffe2cf), hex(0xf2d25c), hex(0xf06ba8), hex(0xffffff), hex(0x6ec6ff), hex(0x7a5cff),
          Hair::Long};
  s[6].emblem = true;
  s[7] = {"Avatar7", hex(0xa86b45), hex(0x5b3a29), hex(0x2fbf71), hex(0x14532d), hex(0xb08457), hex(0x5d4037),
          Hair::Curly};
  s[7].glasses = true;
  s[7].belt = true;
  s[7].bodyWidth = 0.95f;
  return s;
}

AvatarStyle Fallback() {
  AvatarStyle s{"NpcBitmoji", Color::Hex(0xeab894), Color::Hex(0x6b4226), Color::Hex(0x27b3c9),
                Color::Hex(0xfdfdfd), Color::Hex(0x3b4a6b), Color::Hex(0xff6f3c), Hair::Short};
  s.emblem = true;
  return s;
}

// Where a bomb held overhead sits in the left hand's frame (for the game's bomb placement).
void PrintBombOffset() {
  Pose p;
  for (const ClipDef& c : AvatarClips())
    if (c.name == "IdleB") p = c.pose(0);
  auto world = PoseWorld(p);
  Vec3 l = world[kLHand].Translation(), r = world[kRHand].Translation();
  Vec3 bomb = (l + r) * 0.5f + Vec3{0, 0.22f, 0};
  Vec3 local = world[kLHand].Inverse().TransformPoint(bomb);
  std::printf("avatar_gen: IdleB hands at (%.2f %.2f %.2f) and (%.2f %.2f %.2f); bomb centre in L_Hand frame "
              "(%.3f %.3f %.3f)\n",
              l.x, l.y, l.z, r.x, r.y, r.z, local.x, local.y, local.z);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: avatar_gen OUT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path out = fs::path(argv[1]) / "Models";
  std::error_code ec;
  fs::create_directories(out / "Avatars", ec);
  fs::create_directories(out / "Hats", ec);
  fs::create_directories(out / "Cars", ec);
  if (ec) {
    std::fprintf(stderr, "avatar_gen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::vector<ClipDef> clips = AvatarClips();
  std::string err;
  auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "avatar_gen: %s: %s\n", what.c_str(), err.c_str());
    return 1;
  };

  AvatarStyle fb = Fallback();
  if (!WriteAvatarGlb((out / "NpcBitmoji.glb").string(), fb.name, BuildAvatarMesh(fb), clips, &err))
    return fail("NpcBitmoji");
  const std::vector<ClipDef> noClips;
  if (!WriteAvatarGlb((out / "NpcBitmoji_low.glb").string(), fb.name, BuildLowDetailAvatarMesh(fb, kLowDetailTriangles),
                      noClips, &err))
    return fail("NpcBitmoji_low");

  std::ofstream avatarList(out / "Avatars" / "list.txt");
  for (const AvatarStyle& s : StockStyles()) {
    if (!WriteAvatarGlb((out / "Avatars" / (s.name + ".glb")).string(), s.name, BuildAvatarMesh(s), clips, &err))
      return fail(s.name);
    if (!WriteAvatarGlb((out / "Avatars" / (s.name + "_low.glb")).string(), s.name,
                        BuildLowDetailAvatarMesh(s, kLowDetailTriangles), noClips, &err))
      return fail(s.name + "_low");
    avatarList << s.name << ".glb\n";
  }
  std::ofstream hatList(out / "Hats" / "list.txt");
  for (const HatDef& h : Hats()) {
    Mesh m;
    MeshBuilder b(&m);
    h.build(b);
    if (!WriteStaticGlb((out / "Hats" / (h.name + ".glb")).string(), h.name, m, &err)) return fail(h.name);
    hatList << h.name << ".glb\n";
  }
  if (!WriteStaticGlb((out / "Cars" / "BumperCar.glb").string(), BumperCarParts(), &err)) return fail("BumperCar");
  if (!avatarList || !hatList) return fail("lists");
  PrintBombOffset();
  return 0;
}
