#include "game/fighters/avatar_kit.h"

#include "engine/assets/assets.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile.h"

namespace sb::game::fighters {

namespace {

struct AvatarStyle {
  Color skin, shirt, trousers, hair;
};

const AvatarStyle kStyles[8] = {
    {Color::Hex(0xf1c7a3), Color::Hex(0xff5a5f), Color::Hex(0x2d3a8c), Color::Hex(0x3b2314)},
    {Color::Hex(0x8d5a3b), Color::Hex(0x2ec4b6), Color::Hex(0x22223b), Color::Hex(0x111111)},
    {Color::Hex(0xffdbb5), Color::Hex(0xffbe0b), Color::Hex(0x3a86ff), Color::Hex(0xd9a441)},
    {Color::Hex(0xc68642), Color::Hex(0x8338ec), Color::Hex(0x1b263b), Color::Hex(0x2b1b10)},
    {Color::Hex(0xf5d0b0), Color::Hex(0x06d6a0), Color::Hex(0x495057), Color::Hex(0xb5651d)},
    {Color::Hex(0x6b4226), Color::Hex(0xf72585), Color::Hex(0x14213d), Color::Hex(0x0b0b0b)},
    {Color::Hex(0xe0ac69), Color::Hex(0xfb8500), Color::Hex(0x023047), Color::Hex(0x5c3a21)},
    {Color::Hex(0xffe0bd), Color::Hex(0x4cc9f0), Color::Hex(0x7209b7), Color::Hex(0xe9c46a)},
};

Object* Fx(Object* parent, const std::string& name, void (*preset)(ParticleSystem&), bool loop) {
  Object* o = Create(name, parent);
  auto* ps = o->Add<ParticleSystem>();
  preset(*ps);
  ps->loop = loop;
  return o;
}

}  // namespace

Object* BuildShapedAvatar(Engine& e, Object* parent, int style) {
  const AvatarStyle& s = kStyles[((style % 8) + 8) % 8];
  Object* root = e.Create("StockAvatar" + std::to_string(style), parent);
  auto* ac = root->Add<AvatarComponents>();
  Object* avatar = Create("AVATAR", root);
  avatar->Add<Animator>(FighterController(nullptr));
  ShapeCylinder(avatar, "Legs", {0, 0.35f, 0}, 0.22f, 0.7f, s.trousers, false);
  ShapeCylinder(avatar, "Body", {0, 0.95f, 0}, 0.3f, 0.6f, s.shirt, false);
  Object* head = ShapeSphere(avatar, "Head", {0, 1.45f, 0}, 0.27f, s.skin);
  ShapeSphere(head, "Hair", {0, 0.18f, -0.05f}, 0.42f, s.hair);
  ShapeSphere(head, "EyeL", {-0.17f, 0.05f, 0.43f}, 0.08f, Color::Black());
  ShapeSphere(head, "EyeR", {0.17f, 0.05f, 0.43f}, 0.08f, Color::Black());
  Object* hat = Create("HatHolder", avatar);
  hat->SetLocalPosition({0, 1.7f, 0.02f});
  Object* hand = ShapeSphere(avatar, "R_Hand", {0.38f, 0.95f, 0.12f}, 0.1f, s.skin);
  ShapeSphere(avatar, "L_Hand", {-0.38f, 0.95f, 0.12f}, 0.1f, s.skin);

  // The carried bomb, held over the head.
  Object* bomb = Create("Bomb", root);
  bomb->SetLocalPosition({0, 2.05f, 0.05f});
  ShapeSphere(bomb, "Shell", {}, 0.26f, Color::Hex(0x222222));
  ShapeCylinder(bomb, "Fuse", {0, 0.3f, 0}, 0.04f, 0.14f, Color::Hex(0xc9a66b), false);
  Object* spark = Fx(bomb, "Spark", ParticlePresets::Sparkles, true);
  spark->SetLocalPosition({0, 0.4f, 0});

  Object* mega = Fx(root, "MegaPunch", ParticlePresets::Sparkles, true);
  mega->SetLocalPosition(hand->LocalPosition());
  mega->SetActive(false);

  ac->bombGO = bomb;
  ac->hatGO = hat;
  ac->megaPunchParticlesGO = mega;
  return root;
}

const std::vector<ClipPtr>& ClipsOf(Object* model) {
  static const std::vector<ClipPtr> none;
  ModelClips* clips = model ? model->GetInChildren<ModelClips>(true) : nullptr;
  return clips ? clips->clips : none;
}

namespace {

ModelCache& AvatarModels() {
  static ModelCache cache([](const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes, std::string* err) {
    auto data = Files::ReadAll(path, maxBytes);
    if (!data) {
      *err = "cannot read " + path;
      return false;
    }
    bytes->assign(data->begin(), data->end());
    return true;
  });
  return cache;
}

// A stock avatar from the generated model: the model (with its animator on "AVATAR"), the bomb
// held over the head and the punch effect on the right hand; the hat sits on the head bone.
Object* BuildModelAvatar(Engine& e, Object* parent, int index) {
  std::string err;
  std::string stem = Paths::Assets() + "/Models/Avatars/Avatar" + std::to_string(index);
  std::string path = stem + ".glb";
  if (!Files::Exists(path)) return nullptr;
  // Far fighters wear the low-detail twin the build writes beside the model.
  ModelPtr model = AvatarModels().LoadWithLowDetail(path, stem + "_low.glb", kLowDetailTriangles, &err);
  if (!model) {
    LogWarn("arena", "stock avatar ", index, " unreadable (", err, "); a shaped one stands in");
    return nullptr;
  }
  Object* root = e.Create("StockAvatar" + std::to_string(index), parent);
  Object* inst = InstantiateModel(e, *model, root, &err);
  Object* rig = inst ? inst->Find("RootNode/AVATAR") : nullptr;
  if (!rig) {
    LogWarn("arena", "stock avatar ", index, " has no AVATAR node (", err, "); a shaped one stands in");
    e.DestroyImmediate(root);
    return nullptr;
  }
  rig->Add<Animator>(FighterController(&ClipsOf(inst)));
  auto* ac = root->Add<AvatarComponents>();
  Object* bomb = Create("Bomb", root);
  bomb->SetLocalPosition({0, 2.0f, 0.05f});
  ShapeSphere(bomb, "Shell", {}, 0.24f, Color::Hex(0x222222));
  ShapeCylinder(bomb, "Fuse", {0, 0.28f, 0}, 0.04f, 0.14f, Color::Hex(0xc9a66b), false);
  Object* spark = Fx(bomb, "Spark", ParticlePresets::Sparkles, true);
  spark->SetLocalPosition({0, 0.38f, 0});
  // The root's children run model, bomb, punch effect: the bomb is the second-to-last child,
  // which the downloaded avatar copies.
  Object* mega = Fx(root, "MegaPunch", ParticlePresets::Sparkles, true);
  mega->SetLocalPosition({0.4f, 0.95f, 0.15f});
  mega->SetActive(false);
  Object* hat = Create("HatHolder", rig->FindDeep("C_Head") ? rig->FindDeep("C_Head") : rig);
  hat->SetLocalPosition({0, 0.25f, 0.02f});
  ac->bombGO = bomb;
  ac->hatGO = hat;
  ac->megaPunchParticlesGO = mega;
  return root;
}

}  // namespace

Object* BuildHatManager(Engine& e) {
  Object* holder = e.CreateTemplate("HatManager");
  auto* hm = holder->Add<HatManager>();
  for (const char* name : {"Cap", "Crown", "PartyHat", "Beanie", "TopHat"}) {
    std::string path = Paths::Assets() + "/Models/Hats/" + name + ".glb";
    if (!Files::Exists(path)) continue;
    std::string err;
    ModelPtr model = AvatarModels().Load(path, &err);
    Object* hat = model ? InstantiateModel(e, *model, holder, &err) : nullptr;
    if (!hat) {
      LogWarn("arena", "hat ", name, " unreadable: ", err);
      continue;
    }
    hat->SetName(name);
    hm->hats.push_back(hat);
  }
  return holder;
}

namespace {

// A stock avatar from its generated model, or a shaped one where the model cannot be read.
Object* BuildStockAvatar(Engine& e, Object* holder, int index) {
  Object* a = BuildModelAvatar(e, holder, index);
  return a ? a : BuildShapedAvatar(e, holder, index);
}

// Makes the holder's remaining stock avatars one a frame once the scene's first frame is past,
// so the models are read while the menu stands rather than before it shows or when the bots
// are dressed.
class AvatarHolderWarmUp final : public ComponentOf<AvatarHolderWarmUp> {
 public:
  ObjRef holder;

  void Update() override {
    if (++updates_ < 2) return;  // the first frame is the menu's: nothing extra in it
    AvatarHolder* h = holder ? holder->Get<AvatarHolder>() : nullptr;
    if (!h || !h->MakeNext()) SetEnabled(false);
  }

 private:
  int updates_ = 0;
};

}  // namespace

Object* BuildAvatarHolder(Engine& e, int count, bool useModels) {
  Object* holderObj = e.CreateTemplate("AvatarHolder");
  auto* holder = holderObj->Add<AvatarHolder>();
  holder->avatarPrefabs.resize(size_t(std::max(count, 0)));
  if (!useModels) {
    holder->makePrefab = &BuildShapedAvatar;
    holder->All();  // shaped ones cost next to nothing
    return holderObj;
  }
  // The player's stock avatar is made with the scene; the bots' by the warm-up over the menu's
  // next frames, or all at once when a bot is dressed before it is done.
  holder->makePrefab = &BuildStockAvatar;
  holder->Prefab(0);
  if (count > 1) e.Create("AvatarHolderWarmUp")->Add<AvatarHolderWarmUp>()->holder = holderObj;
  return holderObj;
}

FighterBody BuildFighterBody(Engine& e, Object* parent, const std::string& name, bool isAi, Vec3 pos, float yaw,
                             const FighterTuning& t) {
  Object* f = e.Create(name, parent);
  f->SetTag(isAi ? "Bot" : "Player");
  f->SetLocalPosition(pos);
  f->SetLocalEuler({0, yaw, 0});
  auto* rb = f->Add<RigidBody>();
  rb->SetMass(t.mass);
  rb->SetDrag(t.drag);
  rb->SetFriction(0.2f);
  rb->SetFreezeRotation(true, false, true);
  auto* cap = f->Add<CapsuleCollider>();
  cap->SetRadius(t.radius);
  cap->SetHeight(t.height);
  cap->SetCenter({0, t.height * 0.5f, 0});
  return {f, rb};
}

FighterDressing DressFighter(Engine& e, Object* f, bool isAi, const FighterTuning& t, Object* stockAvatar,
                             Color ringColor) {
  FighterDressing d;
  d.avatars = Create("Avatars", f);
  if (!isAi && stockAvatar) {
    d.plane = e.CloneUnder(stockAvatar, d.avatars, true);
    d.plane->SetActive(true);
  }

  // The indicator: a ring on the ground whose first child is the coloured marker. Its second
  // child, bomb marks around the ring, shows while the fighter carries the bomb, so bombed and
  // safe rings differ in shape as well as colour. The player's ring and tag draw over everyone
  // else's (sort order 1), so the player never loses their own fighter in a crowd.
  int order = isAi ? 0 : 1;
  d.indicator = Create("Indicator", f);
  d.indicator->SetLocalPosition({0, 0.05f, 0});
  auto* ws = Create("Ring", d.indicator)->Add<WorldSprite>();
  ws->texture = BuiltinTextures::Ring().id;
  ws->size = {1.4f, 1.4f};
  ws->color = ringColor;
  ws->facing = SpriteFacing::Flat;
  ws->sortOrder = order;
  Object* marks = Create("BombMarks", d.indicator);
  const Sprite& bomb = Sprites::Get("bomb");
  for (int k = 0; k < 4; ++k) {
    Object* mark = Create("BombMark", marks);
    float a = float(k) * 90.0f * kDeg2Rad;
    mark->SetLocalPosition({0.72f * std::sin(a), 0.01f, 0.72f * std::cos(a)});
    auto* icon = mark->Add<WorldSprite>();
    icon->texture = bomb.texture.id;
    icon->size = {0.5f, 0.5f};
    icon->color = Color{0.12f, 0.1f, 0.14f, 1};
    icon->facing = SpriteFacing::Flat;
    icon->sortOrder = order;
  }
  marks->SetActive(false);

  // The name tag: tag -> holder -> text; the tag object already stands over the head.
  Object* tag = Create("NameTag", f);
  tag->SetLocalPosition({0, 2.5f, 0});
  d.tag = tag->Add<PlayerNameTextScript>();
  d.tag->isPlayer = !isAi;
  Object* holder = Create("Holder", tag);
  d.nameText = Create("Text", holder);
  auto* wt = d.nameText->Add<WorldText>();
  wt->offset = {0, 0, 0};
  wt->style.fontSize = isAi ? 30 : 36;
  wt->style.color = isAi ? Color::White() : Color::Hex(0xffe14d);
  wt->sortOrder = order;
  wt->keepClear = true;  // bunched fighters' names stack instead of printing over each other
  d.tag->nameTxt = d.nameText;

  d.punchFx = Fx(f, "PunchFx", ParticlePresets::Explosion, false);
  d.punchFx->SetLocalPosition({0, 1.0f, 0.7f});
  d.punchFx->SetLocalScale({0.4f, 0.4f, 0.4f});
  d.punchFx->SetActive(false);

  d.closeUp = Create(CameraController::kCloseUpPointName, f);
  // The winner turns to face the camera (yaw 180); the close-up point then sits 5 units back
  // along the arena camera's 50-degree view from the fighter's chest, so the glide ends framing it.
  d.closeUp->SetLocalPosition({0, 4.8f, 3.2f});

  if (isAi) {
    d.agent = f->Add<NavAgent>();
    d.agent->speed = t.botAgentSpeed;
    d.agent->radius = t.radius;
    d.agent->height = t.height;
    d.agent->acceleration = 20;
    d.agent->angularSpeed = 360;
  }
  return d;
}

bool FloorBelow(PhysicsWorld* world, Vec3 at, float depth) {
  return world && world->Raycast(at + Vec3{0, 2, 0}, Vec3::Down(), depth + 2.0f, LayerBit(kWalkableLayer), nullptr,
                                 false);
}

namespace {

WornAvatar TakeParts(Object* model, WornAvatar w) {
  w.model = model;
  if (auto* ac = model->Get<AvatarComponents>()) {
    w.hat = ac->hatGO.Get();
    w.megaPunch = ac->megaPunchParticlesGO.Get();
    if (ac->bombGO) ac->bombGO->SetActive(false);
  }
  if (w.megaPunch) w.megaPunch->SetActive(false);
  return w;
}

}  // namespace

WornAvatar WearRandomStockAvatar(Engine& e, Object* holderObj, Object* avatars, const std::string& who) {
  AvatarHolder* holder = holderObj ? holderObj->Get<AvatarHolder>() : nullptr;
  if (!holder || holder->avatarPrefabs.empty() || !avatars) {
    LogWarn(who, "no stock avatar to wear");
    return {};
  }
  WornAvatar w;
  w.index = e.Rand().Range(0, int(holder->avatarPrefabs.size()));
  for (Object* c : std::vector<Object*>(avatars->Children())) e.DestroyImmediate(c);
  holder->All();  // every template made, in order, before the first is worn (see AvatarHolder)
  Object* tmpl = holder->Prefab(w.index);
  if (!tmpl) return w;
  Object* model = e.CloneUnder(tmpl, avatars, true);
  model->SetActive(true);
  w.anim = model->GetInChildren<Animator>(true);
  if (w.anim && !w.anim->HasState("Run")) w.anim->SetController(FighterController(&ClipsOf(tmpl)));
  return TakeParts(model, w);
}

WornAvatar WearPlayerStockAvatar(Object* plane, Animator* own) {
  if (own) own->SetEnabled(false);
  if (!plane) return {};
  WornAvatar w;
  w.anim = plane->GetInChildren<Animator>(true);
  if (w.anim) w.anim->SetEnabled(true);
  return TakeParts(plane, w);
}


// ---- the downloaded avatar swap-in ----

namespace {

// The last child of `o` that has children of its own (active ones only when asked).
Object* LastWithChildren(Object* o, bool activeOnly) {
  if (!o) return nullptr;
  Object* found = nullptr;
  for (Object* c : o->Children())
    if (c->ChildCount() > 0 && (!activeOnly || c->ActiveSelf())) found = c;
  return found;
}

Object* LastStartingWith(Object* o, char letter) {
  if (!o) return nullptr;
  Object* found = nullptr;
  for (Object* c : o->Children())
    if (!c->Name().empty() && c->Name()[0] == letter) found = c;
  return found;
}

Object* BonePath(Object* o, std::initializer_list<size_t> steps) {
  for (size_t s : steps) o = o ? o->Child(s) : nullptr;
  return o;
}

Task SwapInWhenReadyCr(ObjRef holder, SwapInParts parts, std::function<void(const SwappedAvatar&)> done) {
  while (holder && holder->ChildCount() == 0) co_await Wait{3.0f};
  if (!holder) co_return;
  SwappedAvatar s = SwapInDownloadedAvatar(holder->GetEngine(), holder.Get(), parts);
  if (done) done(s);
}

}  // namespace

SwappedAvatar SwapInDownloadedAvatar(Engine& e, Object* holder, const SwapInParts& p) {
  SwappedAvatar s;
  if (!holder || holder->ChildCount() == 0) return s;
  if (p.own) p.own->SetEnabled(false);
  if (p.plane) p.plane->SetActive(false);
  Object* under = p.avatars ? p.avatars.Get() : holder;
  Object* model = e.CloneUnder(holder->Child(0), under, true);
  model->SetActive(true);
  s.model = model;
  Object* animObj = model;
  if (auto* ah = model->Get<AnimHolder>(); ah && ah->animGO) animObj = ah->animGO.Get();
  Animator* a = animObj->GetOrAdd<Animator>();
  // The downloaded models share the stock avatars' skeleton and clip names, so the fighters'
  // controller drives them.
  a->SetController(FighterController(&ClipsOf(model)));
  a->SetEnabled(true);
  s.anim = a;
  if (p.avatars) {
    p.avatars->SetLocalPosition({});
    if (Object* first = p.avatars->Child(0)) first->SetLocalPosition({});
  }
  Object* skeleton = LastWithChildren(animObj, true);
  // Bomb (round one): a copy of the stock avatar's bomb (its second-to-last child) on the bomb bone.
  if (p.bombOnBone) {
    Object* bombBone = BonePath(LastStartingWith(LastStartingWith(skeleton, 'C'), 'L'), {0, 0, 0});
    if (!bombBone) {
      LogWarn("avatars", "the downloaded avatar has no bomb bone; the bomb stays off it");
    } else if (p.plane && p.plane->ChildCount() >= 2) {
      Object* plainBomb = p.plane->Child(p.plane->ChildCount() - 2);
      Object* nb = e.CloneUnder(plainBomb, bombBone, false);
      plainBomb->SetActive(false);
      nb->SetLocalPosition(p.bombPos);
      nb->SetLocalEuler(p.bombAngles);
      nb->SetLocalScale(p.bombScale);
      s.bomb = nb;
    }
  }
  // Hat: an empty anchor on the head bone.
  if (Object* head = BonePath(skeleton, {0, 1, 0})) {
    Object* anchor = e.Create("HatHolder", head);
    anchor->SetLocalPose(p.hatPos, Quat::Identity(), Vec3::One());
    s.hatAnchor = anchor;
    if (p.hat) {
      p.hat->SetParent(anchor, false);
      p.hat->SetLocalPosition({});
    }
  } else {
    LogWarn("avatars", "the downloaded avatar has no head bone; the hat stays where it was");
  }
  // Punch effect on the hand bone.
  if (p.punchTemplate) {
    if (Object* hand = BonePath(LastWithChildren(animObj, false), {0, 2, 0, 0, 0})) {
      Object* tmpl = p.punchTemplate.Get();
      Object* fx = e.CloneUnder(tmpl, hand, false);
      fx->SetLocalPose(tmpl->LocalPosition(), tmpl->LocalRotation(), tmpl->LocalScale());
      fx->SetActive(p.megaPunchOn);
      s.punchFx = fx;
    } else {
      LogWarn("avatars", "the downloaded avatar has no hand bone; no punch effect on it");
    }
  }
  return s;
}

bool StartAvatarSwapIn(Component& fighter, Object* holder, SwapInParts parts,
                       std::function<void(const SwappedAvatar&)> done) {
  if (!holder || !Profile().IsAvatarLinked()) return false;
  fighter.StartTask(SwapInWhenReadyCr(ObjRef(holder), std::move(parts), std::move(done)));
  return true;
}

bool SwapInPlayerAvatar(Component& fighter, ObjRef& bitmoji, Object* avatars, Object* plane, Object* hat,
                        bool handEffect, std::function<void(const SwappedAvatar&)> done) {
  if (!Profile().IsAvatarLinked()) return false;
  GameManager* gm = GameManager::Instance();
  if (!bitmoji && gm) bitmoji = gm->BitmojiGO;
  if (!bitmoji) {
    LogWarn("avatars", "the player has no avatar holder; keeping the stock avatar");
    return false;
  }
  SwapInParts parts;
  parts.avatars = avatars;
  parts.plane = plane;
  parts.own = fighter.Get<Animator>();
  parts.hat = hat;
  if (gm) {
    parts.hatPos = gm->hatPosCharNew;
    if (handEffect) parts.punchTemplate = gm->punchAvatarPrefab;
  }
  return StartAvatarSwapIn(fighter, bitmoji.Get(), std::move(parts), std::move(done));
}

}  // namespace sb::game::fighters
