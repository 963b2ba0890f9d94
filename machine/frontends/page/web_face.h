// The game's face as the page reads it, apart by tabs: a line a key of play
// ("key", its key-script names, the name shown and what it does), then a
// line a pad button that sends a key ("pad", the button, the key's name).
#pragma once

const char* web_face_text();
