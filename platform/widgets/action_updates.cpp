/*
 * Keeps actions' enabled and checked states current. add and add_checked store one predicate per
 * action and apply it at once. update_now reapplies every enabled rule, then every checked rule,
 * then the extra passes, each time the main thread is about to wait.
 */
#include "platform/widgets/action_updates.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QThread>

namespace velmora::widgets {

ActionUpdates::ActionUpdates(QObject* owner) : QObject(owner) {
    // If the main thread has no event dispatcher, states change only through explicit update_now
    // calls.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ActionUpdates::update_now);
}

void ActionUpdates::add(QAction* action, std::function<bool()> enabled) {
    rules_.push_back({action, std::move(enabled)});
    action->setEnabled(rules_.back().holds());
}

void ActionUpdates::add_checked(QAction* action, std::function<bool()> checked) {
    action->setCheckable(true);
    checks_.push_back({action, std::move(checked)});
    action->setChecked(checks_.back().holds());
}

void ActionUpdates::add_pass(std::function<void()> pass) { passes_.push_back(std::move(pass)); }

void ActionUpdates::update_now() {
    // An action destroyed since it was added leaves a null pointer and is skipped.
    for (const Rule& r : rules_)
        if (r.action) r.action->setEnabled(r.holds());
    for (const Rule& r : checks_)
        if (r.action) r.action->setChecked(r.holds());
    for (const auto& pass : passes_) pass();
}

}  // namespace velmora::widgets
