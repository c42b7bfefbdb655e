// A command of a form: an action owned by the form and added to it, so that its shortcut
// works while the form (or, with WidgetWithChildrenShortcut, the focus inside it) is active;
// its handler, when it has one, runs guarded.
#pragma once

#include <QAction>
#include <QKeySequence>

#include "app/command_guard.h"

namespace velmora::app {

template <class Form>
QAction* add_command(Form* form, const char* name, const QString& caption, const QKeySequence& shortcut,
                     void (Form::*execute)(), Qt::ShortcutContext context = Qt::WindowShortcut) {
    auto* action = new QAction(caption, form);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(context);
    form->addAction(action);
    if (execute) QObject::connect(action, &QAction::triggered, form, guarded([form, execute] { (form->*execute)(); }));
    return action;
}

}  // namespace velmora::app
