/*
 * Manages the panel's stack of child forms. embed, embed_root and dismiss change stack_, then
 * reveal_top hides every other non-window child and sizes, shows, raises and optionally focuses
 * the top. stack_ holds guarded pointers, so destroyed widgets are skipped by top and stack and
 * pruned by forget_gone before each change. covering_ marks hides the panel causes itself, so the
 * event filter treats only other non-spontaneous hides of a stacked child as closes that dismiss
 * it.
 */
#include "platform/widgets/host_panel.h"

#include <QEvent>
#include <QScopedValueRollback>

namespace velmora::widgets {

HostPanel::HostPanel(QWidget* parent) : QWidget(parent) {}

void HostPanel::take_in(QWidget* widget) {
    if (widget->parentWidget() != this) widget->setParent(this);
    widget->setGeometry(rect());
    // Removing the filter first means the panel filters a widget only once, however often it is
    // taken in.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
}

void HostPanel::forget_gone() {
    stack_.removeIf([](const QPointer<QWidget>& w) { return w.isNull(); });
}

void HostPanel::embed(QWidget* widget, bool focus) {
    forget_gone();
    take_in(widget);
    const qsizetype at = stack_.indexOf(widget);
    if (at >= 0) {
        // For example, with stack A, B, C and B embedded again, resizing to 1 leaves A, then B is
        // appended to give A, B; C leaves the stack and reveal_top hides it.
        stack_.resize(at);
    }
    stack_.append(widget);
    reveal_top(focus);
}

void HostPanel::embed_root(QWidget* widget, bool focus) {
    forget_gone();
    take_in(widget);
    stack_.clear();
    stack_.append(widget);
    reveal_top(focus);
}

void HostPanel::adopt(QWidget* widget) {
    widget->hide();
    take_in(widget);
}

void HostPanel::dismiss(QWidget* widget) {
    forget_gone();
    const qsizetype at = stack_.indexOf(widget);
    // Whether the widget was on top is decided before it is removed; dismissing a covered widget
    // changes only the stack.
    const bool was_top = at >= 0 && at == stack_.size() - 1;
    if (at >= 0) stack_.removeAt(at);
    {
        // Marking this hide as covering keeps the event filter from dismissing the widget a second
        // time.
        const QScopedValueRollback<bool> covering(covering_, true);
        widget->hide();
    }
    if (was_top) reveal_top(true);
}

void HostPanel::reveal_top(bool focus) {
    QWidget* shown = top();
    {
        // Hides every other child, on the stack or not: nothing but the top may show through.
        const QScopedValueRollback<bool> covering(covering_, true);
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w != shown && !w->isWindow() && !w->isHidden()) w->hide();
    }
    // With an empty stack, every child stays hidden.
    if (!shown) return;
    shown->setGeometry(rect());
    shown->show();
    shown->raise();
    if (focus) shown->setFocus(Qt::OtherFocusReason);
}

QWidget* HostPanel::top() const {
    // Null entries are passed over from the top down.
    for (qsizetype i = stack_.size() - 1; i >= 0; --i)
        if (stack_[i]) return stack_[i];
    return nullptr;
}

QList<QWidget*> HostPanel::stack() const {
    QList<QWidget*> widgets;
    for (const auto& w : stack_)
        if (w) widgets.append(w);
    return widgets;
}

bool HostPanel::eventFilter(QObject* watched, QEvent* event) {
    // A form that hides itself (its close command) is closed: it leaves the stack. Hide
    // events of a hidden window, or of widgets the panel covers, are not that.
    if (event->type() == QEvent::Hide && !covering_ && !event->spontaneous()) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Only a hide that leaves one of the panel's own stacked children hidden counts as a
        // close.
        if (w && w->parentWidget() == this && w->isHidden() && stack_.contains(w)) dismiss(w);
    }
    return QWidget::eventFilter(watched, event);
}

void HostPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every child, shown or hidden, is kept at the panel's size, so a hidden form already fits
    // when it is revealed.
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) w->setGeometry(rect());
}

}  // namespace velmora::widgets
