// A panel whose children all fill it, stacked: the one shown last lies on top, and hiding
// it uncovers the one beneath.
#pragma once

#include <QWidget>

namespace velmora::widgets {

class HostPanel : public QWidget {
    Q_OBJECT
public:
    explicit HostPanel(QWidget* parent = nullptr);
    // Takes the widget in (it becomes a child, so the panel frees it) and shows it on top.
    void embed(QWidget* widget);
    // Takes the widget in without showing it.
    void adopt(QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace velmora::widgets
