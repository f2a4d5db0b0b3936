#pragma once

#include <cstddef>

namespace velmar {

// The memory of syntax-tree nodes and their lists. Nodes are cut in order from chunks that the thread making
// them fills, and a chunk goes back when the last node cut from it is freed, on whatever thread. A long
// statement's tree is made and freed by the million nodes: taking a node is then a step of a pointer and freeing
// one a count, where the general heap would keep and sort every block back. A node outliving the rest of its
// tree keeps its chunk, no more. Node classes are aligned to at most kNodeAlign.
inline constexpr std::size_t kNodeAlign = 8;
void* TakeNodeRoom(std::size_t size);
// The size is the one the room was taken with. A chunk may stay until the thread settles what it freed.
void GiveNodeRoom(void* room, std::size_t size) noexcept;
// Counts what the thread freed lately off its chunks, so that a chunk whose nodes are all gone goes back.
void SettleNodeRoom() noexcept;

} // namespace velmar
