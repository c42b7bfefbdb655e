/*
 * Makes a form's toolbar fixed in place and named ToolBar, and pushes later items to its right end
 * with an expanding spacer widget.
 */
#include "platform/widgets/form_toolbar.h"

#include <QToolBar>

namespace velmora::widgets {

QToolBar* new_form_toolbar(QWidget* form) {
    auto* toolbar = new QToolBar(QStringLiteral("ToolBar"), form);
    toolbar->setObjectName(QStringLiteral("ToolBar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    return toolbar;
}

void push_to_right_end(QToolBar& toolbar) {
    auto* spacer = new QWidget(&toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar.addWidget(spacer);
}

}  // namespace velmora::widgets
