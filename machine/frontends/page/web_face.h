// The game's face as the page reads it: one line a key of play, its
// key-script names, the name shown and what it does, apart by tabs.
#pragma once

const char* web_face_text();
