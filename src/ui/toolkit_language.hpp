#pragma once

namespace pelscan::ui {

// Makes the toolkit's own texts Japanese like the window, whatever the
// system's locale: its translations (the Open and Save As dialogs, the
// buttons of message boxes) and its formats (file sizes and dates in the
// file dialogs). Call once, after the application object exists.
void use_japanese_toolkit_texts();

}  // namespace pelscan::ui
