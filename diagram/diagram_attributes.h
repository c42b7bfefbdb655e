// The drawing attributes a SysObject keeps for its node and a SysForeign for its link
// (Diagram_Left and its kin), applied to the graph object and stored back, one table for both.
#pragma once

#include "app/kinds/kind_access.h"
#include "platform/graph/graph_scene.h"

namespace velmora::diagram {

using velmora::app::Entity;

// The object's position, size, name, shape and style on the node. A node of another shape is
// replaced by the graph: the node that stands there afterwards is returned. A value that cannot
// be read or applied leaves the rest of the object's values unapplied; the node is drawn with
// what was applied so far.
velmora::graph::GraphNode* ApplyObjectAttributes(IDispatch* object, velmora::graph::GraphNode* node,
                                                 velmora::graph::GraphScene& graph);
// The foreign's fill, line and font on the link, likewise.
void ApplyForeignAttributes(IDispatch* foreign, velmora::graph::GraphLink* link);

// The node's position, size, text, shape and style into the object; the link's fill, line
// and font into the foreign. A failing write throws (ComError) and stops the store there.
void StoreNodeAttributes(IDispatch* object, const velmora::graph::GraphNode* node);
void StoreLinkAttributes(IDispatch* foreign, const velmora::graph::GraphLink* link);
// One style attribute (named after "Diagram_": "Font_Name", "Align") of the node or link into
// its object or foreign.
void StoreStyleAttribute(IDispatch* entity, const velmora::graph::GraphObject& object, const char* attribute);
// The node's position and size into its object.
void StoreNodePlace(IDispatch* object, const velmora::graph::GraphNode* node);

}  // namespace velmora::diagram
