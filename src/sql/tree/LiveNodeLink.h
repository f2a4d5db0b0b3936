#pragma once

namespace velmar {

class TastNode;

// A syntax-tree node's place in the list of live nodes of its context, which the context walks on every syntax
// change: a node joins when it is made and leaves when it goes, without an allocation either way.
struct TacLiveNodeLink {
    TastNode* Node = nullptr;
    TacLiveNodeLink* Prev = nullptr;
    TacLiveNodeLink* Next = nullptr;
};

} // namespace velmar
