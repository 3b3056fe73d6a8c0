/*
 * Finds the play screen by type and keeps its object alongside, so that get() can tell when the
 * screen is gone.
 */
#include "play/PlayScreenRef.h"

#include "play/PlayScript.h"

void PlayScreenRef::find(const eng::Engine& engine) {
    play_ = engine.findBehaviour<PlayScript>();
    object_ = play_ ? &play_->gameObject() : nullptr;
}
