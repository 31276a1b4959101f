#pragma once

// CInput::Update as it was before it read keys, text and the wheel: only the
// quit request, the left and right buttons and the position. Kept to time
// today's Update against, on an empty queue. Its own translation unit, as
// Update's is.
void UpdateBeforeKeys();
