// A panel whose children all fill it and of which only one is shown: the forms shown in it
// form a stack, the top one visible and holding the focus, the ones it covers hidden, so
// that no covered form can take a keystroke. Hiding the top form uncovers the one beneath.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace velmora::widgets {

class HostPanel : public QWidget {
    Q_OBJECT
public:
    explicit HostPanel(QWidget* parent = nullptr);

    // Takes the widget in (it becomes a child, so the panel frees it) and shows it on top,
    // covering the others. A widget already on the stack comes back to the top and the ones
    // above it leave the stack. With focus, it takes the keyboard focus.
    void embed(QWidget* widget, bool focus = true);
    // Shows the widget as the only one on the stack: the first of a new way down.
    void embed_root(QWidget* widget, bool focus = true);
    // Takes the widget in without showing it.
    void adopt(QWidget* widget);
    // Hides the widget and takes it off the stack; when it was on top, the one beneath is
    // shown again and takes the focus. Hiding an embedded widget does the same.
    void dismiss(QWidget* widget);

    // The shown widget, or null.
    QWidget* top() const;
    // The stack from the bottom up.
    QList<QWidget*> stack() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take_in(QWidget* widget);
    void reveal_top(bool focus);
    void forget_gone();

    QList<QPointer<QWidget>> stack_;
    // Set while the panel itself hides covered widgets, so that their hiding is not taken
    // for closing them.
    bool covering_ = false;
};

}  // namespace velmora::widgets
