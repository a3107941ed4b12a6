/*
 * Looks up the current player anew on each click instead of keeping a pointer, so a player that
 * was replaced between two clicks is still reached. The null test in each handler covers a scene
 * run without a player.
 */
#include "shell/MusicButtons.h"

#include "platform/assets/TypeRegistry.h"
#include "shell/BGMusic.h"

namespace tw {

void MusicButtons::Reflect(TypeRegistry& registry) {
    registry.AddBehaviour<MusicButtons>("MusicButtons")
        .Operation("NextMusic", &MusicButtons::NextMusic)
        .Operation("PrevMusic", &MusicButtons::PrevMusic)
        .Operation("MusicPause", &MusicButtons::MusicPause);
}

void MusicButtons::NextMusic() {
    if (BGMusic* player = BGMusic::Current()) {
        player->NextMusic();
    }
}

void MusicButtons::PrevMusic() {
    if (BGMusic* player = BGMusic::Current()) {
        player->PrevMusic();
    }
}

void MusicButtons::MusicPause() {
    if (BGMusic* player = BGMusic::Current()) {
        player->MusicPause();
    }
}

}  // namespace tw
