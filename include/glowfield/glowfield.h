#pragma once

// Everything a program on Glowfield uses, in one include:
//
//   #include <glowfield/glowfield.h>
//
//   int main(int, char*[])
//   {
//       g_screen.Init("Hello", 320, 240);
//       g_screen.CreateBuffer();
//       while (!g_input.QuitRequested()) {
//           g_screen.Clear(CColor(0, 0, 0, 255));
//           FillRect(10, 10, 60, 40, CColor(255, 200, 0, 255));
//           FillCircle(160, 120, 30, CColor(0, 160, 255, 255));
//           DrawText(10, 200, "Hello", CColor(255, 255, 255, 255));
//           g_screen.Present();
//           g_input.WaitForNextFrame(60);
//           g_input.Update();
//       }
//       g_screen.Shutdown();
//       return 0;
//   }
//
// Link Glowfield::framework and Glowfield::main. The headers can also be
// included one by one: <glowfield/screen.h>, <glowfield/raster.h>,
// <glowfield/circle.h>, <glowfield/triangle.h>, <glowfield/text.h>,
// <glowfield/image.h>, ...

#include <glowfield/audio.h>
#include <glowfield/circle.h>
#include <glowfield/clip.h>
#include <glowfield/color.h>
#include <glowfield/font.h>
#include <glowfield/frame_meter.h>
#include <glowfield/gamepad.h>
#include <glowfield/image.h>
#include <glowfield/input.h>
#include <glowfield/random.h>
#include <glowfield/raster.h>
#include <glowfield/screen.h>
#include <glowfield/sprite.h>
#include <glowfield/text.h>
#include <glowfield/triangle.h>
#include <glowfield/vector2.h>

// Where SDL2 has an entry library (Windows), main must be renamed for it to
// call; this does that for the file that includes this header.
#include <SDL_main.h>
