// Registers the entity editor forms as the program's entity editors, so that other parts (the
// diagram) can show them.
#pragma once

namespace velmora::editors {

void register_entity_editors();

}  // namespace velmora::editors
