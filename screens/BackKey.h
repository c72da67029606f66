#pragma once
// The desktop's back key (Escape) for the screens that close on it: one key press closes one
// screen, even when the screen under it takes the focus in the same frame.
namespace BackKey {

// True once in the frame the back key went down; false for every later asker in that frame.
bool Take();

}  // namespace BackKey
