#include "platform/widgets/action_updates.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QThread>

namespace velmora::widgets {

ActionUpdates::ActionUpdates(QObject* owner) : QObject(owner) {
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &ActionUpdates::update_now);
}

void ActionUpdates::add(QAction* action, std::function<bool()> enabled) {
    rules_.push_back({action, std::move(enabled)});
    action->setEnabled(rules_.back().enabled());
}

void ActionUpdates::update_now() {
    for (const Rule& r : rules_)
        if (r.action) r.action->setEnabled(r.enabled());
}

}  // namespace velmora::widgets
