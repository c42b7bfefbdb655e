/*
 * Makes a fresh random UUID as upper-case text inside braces.
 */
#include "app/identifiers.h"

#include <QUuid>

namespace velmora::app {

QString NewGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().left(38); }

}  // namespace velmora::app
