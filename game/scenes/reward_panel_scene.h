// The reward panel as scene data: the panel the director shows after the round-two result (a
// title, a turning light, the film of the gift, the offered dance's name, the open, claim and
// "no thanks" buttons and the "CLAIMED!" stamp) and the off-screen stage it films: a gift box on
// a pedestal that pops its lid on the trigger "Open", confetti, and one reward figure per offer
// (a stock avatar doing that shop item's dance), kept as hidden templates.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "game/shell/shop_items.h"

namespace sb::game {

class RewardSceneController;

struct RewardPanelConfig {
  // Stock avatar templates; the first one dances on the figures. Empty: a shaped one is built.
  std::vector<Object*> avatarTemplates;
  // The offers in list order (shop item ids; the last one is the fallback).
  std::vector<int32_t> itemIds = RewardSceneItemIds();
  // Where the stage stands: far from every arena, so no game camera sees it.
  Vec3 stagePosition{1000, 20, 0};
};

struct RewardPanel {
  Object* panel = nullptr;  // "rewardPanel", hidden
  Object* stage = nullptr;  // the filmed stage, shown only with the panel
  RewardSceneController* controller = nullptr;
};

// The turning light behind a showcased item ("reward_rays"): soft rays fading out from the centre,
// drawn white so a panel tints it. Made once.
void EnsureRewardRaysSprite();

RewardPanel BuildRewardPanel(Engine& e, Object* canvas, const RewardPanelConfig& config = {});

}  // namespace sb::game
