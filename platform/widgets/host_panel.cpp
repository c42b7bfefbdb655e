#include "platform/widgets/host_panel.h"

namespace velmora::widgets {

HostPanel::HostPanel(QWidget* parent) : QWidget(parent) {}

void HostPanel::embed(QWidget* widget) {
    if (widget->parentWidget() != this) widget->setParent(this);
    widget->setGeometry(rect());
    widget->show();
    widget->raise();
}

void HostPanel::adopt(QWidget* widget) {
    widget->hide();
    widget->setParent(this);
    widget->setGeometry(rect());
}

void HostPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) w->setGeometry(rect());
}

}  // namespace velmora::widgets
