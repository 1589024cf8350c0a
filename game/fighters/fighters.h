// The fighter kit: what every round's fighters are built of, so round one and every mini-game
// share one body, one dressing, one steering step and one duel, and no round copies another's.
// The library (sb_game_fighters) depends on the engine and game/shell only, never on a round.
//
//   avatar_kit.h      stock avatars (generated models or shaped stand-ins), hats, ClipsOf,
//                     FighterTuning, FloorBelow, BuildFighterBody and DressFighter (avatar
//                     holder, indicator ring, name tag, punch effect, close-up point, bot agent)
//   dressing.h        AvatarHolder, AvatarComponents, AnimHolder, HatManager, the name tag
//                     PlayerNameTextScript with its NameTagSource, WriteOwnNameTag for a round
//                     that names its fighters itself, and the lobby stand's RotateOnDrag
//   fighter_anim.h    FighterController, the animation controller every fighter wears
//   fighter_rules.h   the punch duel, bot names, the absence rule (the return from the
//                     background)
//   steering.h        the steering step: forward run, grounded test, stick to yaw with a dead
//                     zone, turn interpolation; the round passes in its bot step and turn rule
//   arena_camera.h    CameraController, the follow camera and its close-up glide
//   arena_theme.h     the theme look (ground material, scenery) and the shape builders
//   templates.h       effect templates and the ground-bomb look (the hazard script is the
//                     round's own)
//   built_in_player.h whether the runner's built-in player plays this run
//
// A new mini-game's fighter, in short (its component keeps its own rules: contacts, falls, the
// round's result):
//
//   fighters::FighterTuning t;
//   fighters::FighterBody body = fighters::BuildFighterBody(e, parent, name, isAi, pos, yaw, t);
//   auto* pc = body.object->Add<MyFighter>();            // the round's own component
//   pc->rb = body.rb;
//   fighters::FighterDressing d = fighters::DressFighter(e, body.object, isAi, t, stockAvatar, ring);
//   d.tag->roundTwo = true;                               // the fighter names itself at start:
//   // MyFighter::Start: fighters::WriteOwnNameTag(Obj(), isAi, camera, rnd, &name);
//   // MyFighter::Update, once play is on:
//   //   fighters::Steer(Obj(), {rb.Get(), moveSpeed, turnSpeed, isAi}, dt, [this] { SteerBot(); },
//   //                   [this] { return grounded_.Test(Obj()); },
//   //                   [gm] { return fighters::StickOf(gm->dynamicJoystickRoundTwo.Get()); });
//   // contacts: fighters::PunchDuel(self, them, !isAi, rnd); the background: fighters::AbsenceRule
//
// Scene builders (the rule for every folder, see game/scenes/scenes.h): a round's scene data lives
// in a *_scene file beside its components (arena_scene.h, punchall_scene.h); this kit gives them
// their pieces and game/scenes builds the game's scenes and shared panels from them.
#pragma once

#include "game/fighters/arena_camera.h"
#include "game/fighters/arena_theme.h"
#include "game/fighters/avatar_kit.h"
#include "game/fighters/built_in_player.h"
#include "game/fighters/dressing.h"
#include "game/fighters/fighter_anim.h"
#include "game/fighters/fighter_rules.h"
#include "game/fighters/steering.h"
#include "game/fighters/templates.h"
