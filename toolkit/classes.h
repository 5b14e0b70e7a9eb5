#pragma once
// Every element class of the binding; the binding's class table lists each once.
#include "toolkit/internal.h"

namespace tarvolin::toolkit {

extern const ElementClass dialog_class;
extern const ElementClass vbox_class;
extern const ElementClass hbox_class;
extern const ElementClass frame_class;
extern const ElementClass fill_class;
extern const ElementClass zbox_class;
extern const ElementClass label_class;
extern const ElementClass button_class;
extern const ElementClass text_class;
extern const ElementClass multiline_class;
extern const ElementClass list_class;
extern const ElementClass progressbar_class;
extern const ElementClass filedlg_class;

}  // namespace tarvolin::toolkit
