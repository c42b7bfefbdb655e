// Enabled and checked states of actions recomputed whenever the event loop is about to wait:
// each action has a rule, and a pass runs all rules of the owner, then its other passes.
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
    void add_checked(QAction* action, std::function<bool()> checked);
    // Something else to bring up to date in each pass (a status panel, say).
    void add_pass(std::function<void()> pass);
    // Runs every rule now.
    void update_now();

private:
    struct Rule {
        QPointer<QAction> action;
        std::function<bool()> holds;  // enabled, or checked
    };
    std::vector<Rule> rules_, checks_;
    std::vector<std::function<void()>> passes_;
};

}  // namespace velmora::widgets
