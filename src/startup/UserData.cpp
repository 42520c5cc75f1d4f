// UserData.cpp -- the player document's member list, in declaration order.
#include "startup/UserData.h"

#include "engine/scene/Fields.h"

namespace Game::User {

// Passes each member by reference with its JSON name, so the same calls fill or emit the record;
// changing a string drops that value from existing saves.
void UserData::VisitFields(Engine::FieldVisitor& visitor) {
    using Engine::Fields;
    visitor.Visit("Money", Money);
    // A missing list stays distinct from an empty one: CheckNullParameters refills only the
    // missing one.
    Fields::Nullable(visitor, "OwnedWatchIds", OwnedWatchIds);
    Fields::Nullable(visitor, "OwnedGloveIds", OwnedGloveIds);
    Fields::Nullable(visitor, "OwnedArrowIds", OwnedArrowIds);
    visitor.Visit("CurrentWatch", CurrentWatch);
    Fields::Nullable(visitor, "CurrentGlove", CurrentGlove);
    Fields::Nullable(visitor, "CurrentArrow", CurrentArrow);
    visitor.Visit("KeyCount", KeyCount);
    visitor.Visit("SoundState", SoundState);
    visitor.Visit("HapticState", HapticState);
}

}  // namespace Game::User
