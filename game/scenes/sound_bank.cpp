/*
 * Hands out integer handles for sounds and plays them by name: a handle is an index into rows_,
 * and the name found there is the key into the sound table. Rows are only appended, so a handle
 * keeps its meaning.
 */
#include "game/scenes/sound_bank.h"

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/platform/platform.h"

namespace sb::game {
namespace {

class TableSoundBank final : public SoundBank {
 public:
  int CreateSource(const Sound& row) override {
    std::string clip = row.clip;
    // Keeps what follows the last slash: "a/hit" becomes "hit".
    if (auto slash = clip.rfind('/'); slash != std::string::npos) clip = clip.substr(slash + 1);
    SoundDef def;
    def.name = row.name;
    def.clip = Paths::Assets() + "/sounds/" + clip + ".wav";
    def.volume = row.volume;
    def.pitch = row.pitch;
    def.loop = row.loop;
    def.group = row.loop ? SoundGroup::Music : SoundGroup::Effects;
    // A repeated name keeps its first definition yet still gets a new handle; both handles then
    // play and stop the same table entry.
    if (!table_.Has(row.name)) table_.Add(def);
    rows_.push_back(row.name);
    return int(rows_.size()) - 1;
  }
  void Play(int s) override {
    if (Valid(s)) table_.Play(rows_[size_t(s)]);
  }
  void Stop(int s) override {
    if (IsPlaying(s)) table_.Stop(rows_[size_t(s)]);
  }
  bool IsPlaying(int s) const override { return Valid(s) && table_.IsPlaying(rows_[size_t(s)]); }
  bool TracesItself() const override { return true; }

 private:
  bool Valid(int s) const { return s >= 0 && size_t(s) < rows_.size(); }
  SoundTable table_;
  std::vector<std::string> rows_;
};

}  // namespace

std::shared_ptr<SoundBank> MakeGameSoundBank() { return std::make_shared<TableSoundBank>(); }

}  // namespace sb::game
