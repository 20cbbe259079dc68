// The colour sets of the dialog kit, with the values they have until a program sets its own.
#pragma once

#include "ui/terminal/screen_image.h"

namespace gorvan {

struct WindowColours {
  Colour ActiveFrameColour = 31;  // also the area of a box
  Colour InactiveFrameColour = 31;
  Colour TitleColour = 15;
  Colour HighlightColour = 15;  // the current item
  Colour ItemColour = 30;
  Colour FieldColour = 31;
  Colour KeyLineColour = 31;
  Colour KeyLineHighlight = 30;
  Colour PickerColour = 14;
};

struct MessageBoxColours {
  Colour MsgBoxColour = 31;
  Colour MsgButtonHighlight = 79;
  Colour MsgButtonColour = 64;
  Colour MsgTextColour = 31;
};

// The background and the banner of the setup program.
struct ExtraColours {
  char BackgroundChar = '\xB1';  // ▒
  Colour BackgroundColour = 7;
  Colour HeaderFrameColour = 113;
  Colour HeaderTextColour = 112;
  Colour StatusLineColour = 1;
};

struct EditColours {
  Colour EditColour = 15;
  Colour EditDoneColour = 31;
};

struct ViewerColours {
  Colour Frame = 0x1E;
  Colour Title = 0x1E;
  Colour Text = 0x1F;
  Colour FoundLine = 0x71;
};

struct KitColours {
  WindowColours Window;
  MessageBoxColours Message;
  ExtraColours Extra;
  EditColours Edit;
  ViewerColours Viewer;
  Colour CurrentLineColour = 112;  // of a list
  Colour FieldValueColour = 15;
};

// What both programs use on a screen without colours.
inline constexpr WindowColours kMonochromeWindows{15, 7, 15, 112, 7, 15, 7, 15, 15};
inline constexpr MessageBoxColours kMonochromeMessageBoxes{112, 15, 7, 112};

}  // namespace gorvan
