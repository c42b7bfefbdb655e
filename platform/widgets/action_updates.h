// Enabled states of actions recomputed whenever the event loop is about to wait: each
// action has a rule, and a pass runs all rules of the owner.
#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>

class QAction;

namespace velmora::widgets {

class ActionUpdates : public QObject {
    Q_OBJECT
public:
    explicit ActionUpdates(QObject* owner);
    void add(QAction* action, std::function<bool()> enabled);
    // Runs every rule now.
    void update_now();

private:
    struct Rule {
        QPointer<QAction> action;
        std::function<bool()> enabled;
    };
    std::vector<Rule> rules_;
};

}  // namespace velmora::widgets
