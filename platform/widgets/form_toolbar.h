// The toolbar at the top of a form: fixed in place, named "ToolBar", and a way to push the
// buttons that follow to its right end.
#pragma once

class QToolBar;
class QWidget;

namespace velmora::widgets {

QToolBar* new_form_toolbar(QWidget* form);
void push_to_right_end(QToolBar& toolbar);

}  // namespace velmora::widgets
