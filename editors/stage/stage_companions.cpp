/*
 * The hand-over's actor list starts empty and is freed along with the hand-over.
 */
#include "editors/stage/stage_companions.h"

#include "core/model/actor.h"

ActionHandOver::ActionHandOver()
{
    list_new(&actors);
}

ActionHandOver::~ActionHandOver()
{
    free_actor_list(&actors);
}
