#pragma once

namespace velmar {

// A syntax-tree node's place in the list of live nodes of its context, which the context walks on every syntax
// change: a node joins when it is made and leaves when it goes, without an allocation either way. The node is
// found from its link (TastNode::OfLiveNodeLink).
struct TacLiveNodeLink {
    TacLiveNodeLink* Prev = nullptr;
    TacLiveNodeLink* Next = nullptr;
};

} // namespace velmar
