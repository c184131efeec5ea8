#pragma once

class QFileDialog;

namespace pelscan::ui {

// Gives the size, type and date columns of a file dialog's detail view the
// width their values need (the toolkit's widths are made for English texts:
// "128.88 GB" is narrower than "100 バイト") each time a folder is listed;
// the name column takes the rest of the view, so no column runs past it.
void fit_file_dialog_columns(QFileDialog& dialog);

}  // namespace pelscan::ui
