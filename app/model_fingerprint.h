// What a model holds, in a few bytes: a hash of every top-level list with its children as the
// storage component writes them. Two models with the same fingerprint hold the same values,
// so a model is changed exactly when its fingerprint is not the one it had when it was
// opened, made or saved (an edit undone by hand reads as no change).
#pragma once

#include <QByteArray>

#include "store/tabulon.h"

namespace velmora::app {

QByteArray model_fingerprint(ITabulonManager* manager);

}  // namespace velmora::app
